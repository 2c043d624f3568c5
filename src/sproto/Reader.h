#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace diceboard::sproto {

// Reads one sproto struct from the front of `bytes`. The header and every data
// length are checked against the input before use; bad input throws DecodeError.
// The per-field steps are forced inline: a record's decoder keeps the reader in
// registers rather than in memory behind a call per field.
class Reader {
  public:
    [[gnu::always_inline]] explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        if (bytes_.size() < 2) {
            Fail("sproto: truncated struct header");
        }
        fieldCount_ = Word(bytes_.data());
        dataOffset_ = 2 + fieldCount_ * 2;
        if (dataOffset_ > bytes_.size()) {
            Fail("sproto: field words run past the end");
        }
    }

    // The next field's tag, or -1 at the end of the struct.
    [[gnu::always_inline]] int NextTag() {
        while (fieldIndex_ < fieldCount_) {
            std::uint16_t word = Word(bytes_.data() + 2 + fieldIndex_ * 2);
            ++fieldIndex_;
            ++tag_;
            if (word & 1) {
                tag_ += word / 2;
                continue;
            }
            if (word != 0) {
                inline_ = true;
                inlineValue_ = word / 2 - 1;
                data_ = {};
                return tag_;
            }
            if (bytes_.size() - dataOffset_ < 4) {
                Fail("sproto: truncated data length");
            }
            std::uint32_t length = DWord(bytes_.data() + dataOffset_);
            if (length > bytes_.size() - dataOffset_ - 4) {
                Fail("sproto: data part runs past the end");
            }
            inline_ = false;
            data_ = bytes_.subspan(dataOffset_ + 4, length);
            dataOffset_ += 4 + length;
            return tag_;
        }
        return -1;
    }

    // The value of the field NextTag() returned.
    [[gnu::always_inline]] std::int64_t ReadInteger() const {
        if (inline_) {
            return inlineValue_;
        }
        if (data_.size() == 4) {
            return static_cast<std::int32_t>(DWord(data_.data()));
        }
        if (data_.size() == 8) {
            std::uint64_t low = DWord(data_.data());
            std::uint64_t high = DWord(data_.data() + 4);
            return static_cast<std::int64_t>(low | (high << 32));
        }
        FailIntegerSize(data_.size());
    }
    // A text replaces what `into` held: a record reads it straight into its member.
    [[gnu::always_inline]] void ReadString(std::string& into) const {
        if (inline_) {
            Fail("sproto: text field given as an inline value");
        }
        into.assign(reinterpret_cast<const char*>(data_.data()), data_.size());
    }
    std::string ReadString() const {
        std::string text;
        ReadString(text);
        return text;
    }

    // For a list of structs: each row's bytes in turn. Call BeginList once, then
    // NextRow until it returns false. BeginList checks every row's length and
    // returns how many rows the list holds.
    std::size_t BeginList();
    [[gnu::always_inline]] bool NextRow(std::span<const std::uint8_t>& row) {
        if (listOffset_ == data_.size()) {
            return false;
        }
        if (data_.size() - listOffset_ < 4) {
            Fail("sproto: truncated list row length");
        }
        std::uint32_t length = DWord(data_.data() + listOffset_);
        if (length > data_.size() - listOffset_ - 4) {
            Fail("sproto: list row runs past the end of its list");
        }
        row = data_.subspan(listOffset_ + 4, length);
        listOffset_ += 4 + length;
        return true;
    }

    // The rows of the list field NextTag() returned, each built from its bytes, onto
    // `rows`. Room is taken ahead for no more rows than the list's bytes would fill in
    // memory: a row's encoding can be four bytes while the record is hundreds, so a
    // reservation from the row count alone would let a small message take a large
    // block before its first row fails to decode.
    template <class Row>
    void ReadList(std::vector<Row>& rows) {
        std::size_t count = BeginList();
        std::size_t fits = data_.size() / sizeof(Row);
        rows.reserve(rows.size() + (count < fits ? count : fits));
        std::span<const std::uint8_t> row;
        while (NextRow(row)) {
            rows.emplace_back(row);
        }
    }

    // How many bytes at the front of the input the struct occupies: its header,
    // field words and the data parts read so far.
    std::size_t Size() const { return dataOffset_; }

  private:
    static std::uint16_t Word(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static std::uint32_t DWord(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    [[noreturn]] static void Fail(const char* what);
    [[noreturn]] static void FailIntegerSize(std::size_t size);

    std::span<const std::uint8_t> bytes_;
    std::size_t fieldCount_ = 0;
    std::size_t fieldIndex_ = 0;
    std::size_t dataOffset_ = 0;  // next unread data part
    int tag_ = -1;
    // The current field: inline value, or its data part.
    bool inline_ = false;
    std::int64_t inlineValue_ = 0;
    std::span<const std::uint8_t> data_;
    std::size_t listOffset_ = 0;
};

}  // namespace diceboard::sproto
