#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace diceboard::sproto {

// Counts a struct's field words and bytes before it is written, by the writers'
// rules, so its buffer can be sized once. Fields go in ascending tag order.
class Layout {
  public:
    static constexpr std::int64_t kMaxInlineInteger = 0x7ffe;

    void Field(int tag) {
        words_ += tag - lastTag_ > 1 ? 2 : 1;  // a gap costs one skip word
        lastTag_ = tag;
    }
    void Integer(int tag, std::int64_t value) {
        Field(tag);
        if (value < 0 || value > kMaxInlineInteger) {
            bool fits32 = value >= std::numeric_limits<std::int32_t>::min() &&
                          value <= std::numeric_limits<std::int32_t>::max();
            data_ += 4 + (fits32 ? 4 : 8);
        }
    }
    void String(int tag, std::size_t length) {
        Field(tag);
        data_ += 4 + length;
    }
    void List(int tag) {
        Field(tag);
        data_ += 4;
    }
    void Row(std::size_t rowSize) { data_ += 4 + rowSize; }

    // Field words, skip words included.
    std::size_t FieldWords() const { return words_; }
    // The whole struct: header, field words and data parts.
    std::size_t Size() const { return 2 + 2 * words_ + data_; }

  private:
    int lastTag_ = -1;
    std::size_t words_ = 0;
    std::size_t data_ = 0;
};

}  // namespace diceboard::sproto
