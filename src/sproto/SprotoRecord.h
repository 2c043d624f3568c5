#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "sproto/DecodeError.h"
#include "sproto/InPlaceWriter.h"
#include "sproto/Layout.h"
#include "sproto/Reader.h"
#include "sproto/Writer.h"

namespace diceboard::sproto {

// Base of every message, list row, frame header and table record. The record
// classes are generated from sproto schema files by sprotogen.
class SprotoRecord {
  public:
    virtual ~SprotoRecord() = default;

    // Writes the record's present fields onto the end of `stream`, which grows
    // once; returns the bytes written.
    std::size_t encode(Bytes& stream) const {
        std::size_t start = stream.size();
        std::size_t size = EncodedSize();
        stream.resize(start + size);
        if (EncodeInPlace(std::span<std::uint8_t>(stream).subspan(start)) != size) {
            throw std::logic_error("sproto: record wrote other than its encoded size");
        }
        return size;
    }
    Bytes encode() const {
        Bytes out;
        encode(out);
        return out;
    }

    // How many bytes the encoding takes.
    virtual std::size_t EncodedSize() const = 0;
    // Writes the encoding at the front of `room`, which holds at least
    // EncodedSize() bytes; returns the bytes written.
    virtual std::size_t EncodeInPlace(std::span<std::uint8_t> room) const = 0;
    // Reads the record from the bytes given at construction.
    virtual void decode() = 0;

    // The schema name of the record's class ("LOGIN_CS_PROTO").
    virtual std::string_view TypeName() const = 0;

    // After construction from bytes: how many bytes at their front the record took.
    std::size_t decodeSize() const { return decodeSize_; }

  protected:
    SprotoRecord() = default;
    explicit SprotoRecord(std::span<const std::uint8_t> bytes) : source_(bytes) {}
    SprotoRecord(const SprotoRecord&) = default;
    SprotoRecord& operator=(const SprotoRecord&) = default;

    // Decoding reads `source_` once; the record keeps no reference to it afterwards.
    std::span<const std::uint8_t> TakeSource() {
        auto s = source_;
        source_ = {};
        return s;
    }
    void SetDecodeSize(std::size_t n) { decodeSize_ = n; }

  private:
    std::span<const std::uint8_t> source_;
    std::size_t decodeSize_ = 0;
};

}  // namespace diceboard::sproto
