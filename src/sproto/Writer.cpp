/*
 * Builds one struct in two buffers, field words in `words_` and data parts in `data_`, and joins
 * them behind the word count only in Close, when that count is final. Each field write first
 * passes through Advance, which keeps the tags ascending and fills gaps. List and row lengths go
 * in as zeros and are patched once their contents have been appended behind them.
 */
#include "sproto/Writer.h"

#include <limits>
#include <stdexcept>

namespace diceboard::sproto {
namespace {

// The largest value whose field word, (value + 1) * 2, still fits 16 bits: 0x7ffe gives 0xfffe.
constexpr std::int64_t kMaxInlineInteger = 0x7ffe;

void PutU32(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 24));
}

std::uint32_t CheckedLength(std::size_t n) {
    if (n > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("sproto: data part longer than 4 GiB");
    }
    return static_cast<std::uint32_t>(n);
}

}  // namespace

void Writer::Advance(int tag) {
    if (tag <= lastTag_) {
        throw std::logic_error("sproto: fields must be written in ascending tag order");
    }
    // From tag 1 to tag 5, `skip` is 3 and the word is 5. The reader steps one tag for the word
    // and 5 / 2 = 2 more, which puts it at tag 4, ready for 5.
    int skip = tag - lastTag_ - 1;
    if (skip > 0) {
        // One odd word stands for `skip` missing tags.
        words_.push_back(static_cast<std::uint16_t>((skip - 1) * 2 + 1));
    }
    lastTag_ = tag;
}

void Writer::WriteInteger(int tag, std::int64_t value) {
    Advance(tag);
    if (value >= 0 && value <= kMaxInlineInteger) {
        // The + 1 keeps word 0 free as the mark of a data part: value 0 is written as 2.
        words_.push_back(static_cast<std::uint16_t>((value + 1) * 2));
        return;
    }
    words_.push_back(0);
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        PutU32(data_, 4);
        PutU32(data_, static_cast<std::uint32_t>(value));
    } else {
        auto u = static_cast<std::uint64_t>(value);
        PutU32(data_, 8);
        PutU32(data_, static_cast<std::uint32_t>(u));
        PutU32(data_, static_cast<std::uint32_t>(u >> 32));
    }
}

void Writer::WriteString(int tag, std::string_view value) {
    Advance(tag);
    words_.push_back(0);
    PutU32(data_, CheckedLength(value.size()));
    data_.insert(data_.end(), value.begin(), value.end());
}

void Writer::PutLength(std::size_t at, std::size_t length) {
    std::uint32_t n = CheckedLength(length);
    data_[at] = static_cast<std::uint8_t>(n);
    data_[at + 1] = static_cast<std::uint8_t>(n >> 8);
    data_[at + 2] = static_cast<std::uint8_t>(n >> 16);
    data_[at + 3] = static_cast<std::uint8_t>(n >> 24);
}

void Writer::BeginList(int tag) {
    Advance(tag);
    words_.push_back(0);
    // There is one mark per writer, so a list must be ended before the next begins; rows hand
    // their marks to the caller instead.
    listMark_ = data_.size();
    PutU32(data_, 0);  // total length, filled in by EndList
}

std::size_t Writer::BeginRow() {
    std::size_t mark = data_.size();
    PutU32(data_, 0);  // row length, filled in by EndRow
    return mark;
}

void Writer::EndRow(std::size_t mark) {
    // A length does not count its own four bytes.
    PutLength(mark, data_.size() - mark - 4);
}

void Writer::EndList() {
    PutLength(listMark_, data_.size() - listMark_ - 4);
}

std::size_t Writer::Close() {
    // The header holds the count in 16 bits, and skip words count too.
    if (words_.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::length_error("sproto: too many field words");
    }
    std::size_t start = out_.size();
    auto count = static_cast<std::uint16_t>(words_.size());
    out_.push_back(static_cast<std::uint8_t>(count));
    out_.push_back(static_cast<std::uint8_t>(count >> 8));
    for (std::uint16_t w : words_) {
        out_.push_back(static_cast<std::uint8_t>(w));
        out_.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    out_.insert(out_.end(), data_.begin(), data_.end());
    return out_.size() - start;
}

}  // namespace diceboard::sproto
