#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace diceboard::sproto {

using Bytes = std::vector<std::uint8_t>;

// Serializes one sproto struct onto the end of `out`. Fields must be written in
// ascending tag order; gaps become skip words. Nothing reaches `out` before Close().
class Writer {
  public:
    explicit Writer(Bytes& out) : out_(out) {}

    void WriteInteger(int tag, std::int64_t value);
    void WriteString(int tag, std::string_view value);

    // A list of structs: call BeginList, then for each row BeginRow / (encode the
    // row onto RowStream()) / EndRow, then EndList.
    void BeginList(int tag);
    Bytes& RowStream() { return data_; }
    std::size_t BeginRow();
    void EndRow(std::size_t mark);
    void EndList();

    // Writes header, field words and data to `out`; returns the bytes written.
    std::size_t Close();

  private:
    void Advance(int tag);
    void PutLength(std::size_t at, std::size_t length);

    Bytes& out_;
    std::vector<std::uint16_t> words_;
    Bytes data_;
    int lastTag_ = -1;
    std::size_t listMark_ = 0;
};

}  // namespace diceboard::sproto
