#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace diceboard::sproto {

// The sproto zero-packing: 8-byte groups behind a bit-mask byte of their
// non-zero bytes; runs of dense groups as 0xff, a count byte and raw bytes.
std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> input);
// The same, onto the end of `out`, which grows once.
void Pack(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out);

// Reverses Pack. The output is a whole number of 8-byte groups; a stream that
// ends inside a group throws DecodeError.
std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> input);

}  // namespace diceboard::sproto
