#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "sproto/Layout.h"

namespace diceboard::sproto {

// Writes one sproto struct into room taken ahead (sized by Layout): header,
// field words, then the data parts behind them, each byte where it stays. Rows
// of a list are written in place behind their length, which is patched after.
// Fields go in ascending tag order, as Writer takes them, and come out as
// Writer's bytes. Writing past the room throws std::logic_error.
// The steps a record's encoder calls per field are forced inline, so that the
// writer stays in registers rather than in memory behind a call per field.
class InPlaceWriter {
  public:
    // `fieldWords` is the struct's field word count as Layout counts it.
    [[gnu::always_inline]] InPlaceWriter(std::span<std::uint8_t> room, std::size_t fieldWords)
        : begin_(room.data()), end_(room.data() + room.size()), data_(room.data()) {
        if (fieldWords > std::numeric_limits<std::uint16_t>::max()) {
            TooManyFields();
        }
        Put16(Take(2), static_cast<std::uint16_t>(fieldWords));
        word_ = Take(2 * fieldWords);
        wordsEnd_ = data_;
    }

    [[gnu::always_inline]] void WriteInteger(int tag, std::int64_t value) {
        Advance(tag);
        if (value >= 0 && value <= Layout::kMaxInlineInteger) {
            PutWord(static_cast<std::uint16_t>((value + 1) * 2));
            return;
        }
        PutWord(0);
        bool fits32 = value >= std::numeric_limits<std::int32_t>::min() &&
                      value <= std::numeric_limits<std::int32_t>::max();
        std::uint32_t length = fits32 ? 4 : 8;
        auto u = static_cast<std::uint64_t>(value);
        std::uint8_t* p = Take(4 + length);
        Put32(p, length);
        Put32(p + 4, static_cast<std::uint32_t>(u));
        if (!fits32) {
            Put32(p + 8, static_cast<std::uint32_t>(u >> 32));
        }
    }

    void WriteString(int tag, std::string_view value) {
        Advance(tag);
        PutWord(0);
        if (value.size() > std::numeric_limits<std::uint32_t>::max()) {
            TooLong();
        }
        std::uint8_t* p = Take(4 + value.size());
        Put32(p, static_cast<std::uint32_t>(value.size()));
        if (!value.empty()) {
            std::memcpy(p + 4, value.data(), value.size());
        }
    }

    // A list of structs: BeginList, then for each row EndRow(row written into
    // BeginRow()'s room), then EndList.
    void BeginList(int tag) {
        Advance(tag);
        PutWord(0);
        list_ = Take(4);
    }
    // The room left behind the row's length.
    [[gnu::always_inline]] std::span<std::uint8_t> BeginRow() {
        row_ = Take(4);
        return {data_, static_cast<std::size_t>(end_ - data_)};
    }
    // `rowSize`: the bytes the row wrote at the front of its room.
    [[gnu::always_inline]] void EndRow(std::size_t rowSize) {
        Take(rowSize);
        PutLength(row_, rowSize);
    }
    void EndList() { PutLength(list_, static_cast<std::size_t>(data_ - list_ - 4)); }

    // Checks that every announced field word was written; returns the struct's size.
    [[gnu::always_inline]] std::size_t Close() const {
        if (word_ != wordsEnd_) {
            TooFewWords();
        }
        return static_cast<std::size_t>(data_ - begin_);
    }

  private:
    static void Put16(std::uint8_t* p, std::uint16_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }
    static void Put32(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = static_cast<std::uint8_t>(v >> 24);
    }
    static void PutLength(std::uint8_t* p, std::size_t length) {
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            TooLong();
        }
        Put32(p, static_cast<std::uint32_t>(length));
    }

    // The next `n` bytes of the room.
    [[gnu::always_inline]] std::uint8_t* Take(std::size_t n) {
        if (static_cast<std::size_t>(end_ - data_) < n) {
            OutOfRoom();
        }
        std::uint8_t* p = data_;
        data_ += n;
        return p;
    }
    [[gnu::always_inline]] void PutWord(std::uint16_t word) {
        if (word_ == wordsEnd_) {
            TooManyWords();
        }
        Put16(word_, word);
        word_ += 2;
    }
    [[gnu::always_inline]] void Advance(int tag) {
        if (tag <= lastTag_) {
            OutOfOrder();
        }
        int skip = tag - lastTag_ - 1;
        if (skip > 0) {
            // One odd word stands for `skip` missing tags.
            PutWord(static_cast<std::uint16_t>((skip - 1) * 2 + 1));
        }
        lastTag_ = tag;
    }

    [[noreturn]] static void TooManyFields();
    [[noreturn]] static void OutOfRoom();
    [[noreturn]] static void TooManyWords();
    [[noreturn]] static void TooFewWords();
    [[noreturn]] static void TooLong();
    [[noreturn]] static void OutOfOrder();

    std::uint8_t* begin_;
    std::uint8_t* end_;
    std::uint8_t* data_;                // next free byte
    std::uint8_t* word_ = nullptr;      // next field word
    std::uint8_t* wordsEnd_ = nullptr;  // end of the field words, start of the data parts
    std::uint8_t* list_ = nullptr;      // the open list's length
    std::uint8_t* row_ = nullptr;       // the open row's length
    int lastTag_ = -1;
};

}  // namespace diceboard::sproto
