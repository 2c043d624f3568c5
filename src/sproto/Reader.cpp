/*
 * Throws the reader's decode errors, and walks a list once to check and count its rows before the
 * caller walks it.
 */
#include "sproto/Reader.h"

#include "sproto/DecodeError.h"

namespace diceboard::sproto {

void Reader::Fail(const char* what) {
    throw DecodeError(what);
}

void Reader::FailIntegerSize(std::size_t size) {
    throw DecodeError("sproto: integer of " + std::to_string(size) + " bytes");
}

std::size_t Reader::BeginList() {
    if (inline_) {
        Fail("sproto: list field given as an inline value");
    }
    std::size_t rows = 0;
    std::span<const std::uint8_t> row;
    listOffset_ = 0;
    while (NextRow(row)) {
        ++rows;
    }
    // Rewound so that the caller's own NextRow loop starts at the first row.
    listOffset_ = 0;
    return rows;
}

}  // namespace diceboard::sproto
