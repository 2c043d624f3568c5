#include "sproto/Reader.h"

#include "sproto/DecodeError.h"

namespace diceboard::sproto {
namespace {

std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t DWord(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

Reader::Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    if (bytes_.size() < 2) {
        throw DecodeError("sproto: truncated struct header");
    }
    fieldCount_ = Word(bytes_, 0);
    dataOffset_ = 2 + fieldCount_ * 2;
    if (dataOffset_ > bytes_.size()) {
        throw DecodeError("sproto: field words run past the end");
    }
    size_ = dataOffset_;
}

int Reader::NextTag() {
    while (fieldIndex_ < fieldCount_) {
        std::uint16_t word = Word(bytes_, 2 + fieldIndex_ * 2);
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
            throw DecodeError("sproto: truncated data length");
        }
        std::uint32_t length = DWord(bytes_, dataOffset_);
        if (length > bytes_.size() - dataOffset_ - 4) {
            throw DecodeError("sproto: data part runs past the end");
        }
        inline_ = false;
        data_ = bytes_.subspan(dataOffset_ + 4, length);
        dataOffset_ += 4 + length;
        size_ = dataOffset_;
        return tag_;
    }
    return -1;
}

std::int64_t Reader::ReadInteger() const {
    if (inline_) {
        return inlineValue_;
    }
    if (data_.size() == 4) {
        return static_cast<std::int32_t>(DWord(data_, 0));
    }
    if (data_.size() == 8) {
        std::uint64_t low = DWord(data_, 0);
        std::uint64_t high = DWord(data_, 4);
        return static_cast<std::int64_t>(low | (high << 32));
    }
    throw DecodeError("sproto: integer of " + std::to_string(data_.size()) + " bytes");
}

std::string Reader::ReadString() const {
    if (inline_) {
        throw DecodeError("sproto: text field given as an inline value");
    }
    return std::string(data_.begin(), data_.end());
}

void Reader::BeginList() {
    if (inline_) {
        throw DecodeError("sproto: list field given as an inline value");
    }
    listOffset_ = 0;
}

bool Reader::NextRow(std::span<const std::uint8_t>& row) {
    if (listOffset_ == data_.size()) {
        return false;
    }
    if (data_.size() - listOffset_ < 4) {
        throw DecodeError("sproto: truncated list row length");
    }
    std::uint32_t length = DWord(data_, listOffset_);
    if (length > data_.size() - listOffset_ - 4) {
        throw DecodeError("sproto: list row runs past the end of its list");
    }
    row = data_.subspan(listOffset_ + 4, length);
    listOffset_ += 4 + length;
    return true;
}

}  // namespace diceboard::sproto
