#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace diceboard::sproto {

// Reads one sproto struct from the front of `bytes`. The header and every data
// length are checked against the input before use; bad input throws DecodeError.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes);

    // The next field's tag, or -1 at the end of the struct.
    int NextTag();

    // The value of the field NextTag() returned.
    std::int64_t ReadInteger() const;
    std::string ReadString() const;

    // For a list of structs: each row's bytes in turn. Call BeginList once, then
    // NextRow until it returns false.
    void BeginList();
    bool NextRow(std::span<const std::uint8_t>& row);

    // How many bytes at the front of the input the struct occupies.
    std::size_t Size() const { return size_; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t fieldCount_ = 0;
    std::size_t fieldIndex_ = 0;
    std::size_t dataOffset_ = 0;  // next unread data part
    std::size_t size_ = 0;
    int tag_ = -1;
    // The current field: inline value, or its data part.
    bool inline_ = false;
    std::int64_t inlineValue_ = 0;
    std::span<const std::uint8_t> data_;
    std::size_t listOffset_ = 0;
};

}  // namespace diceboard::sproto
