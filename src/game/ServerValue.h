#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "sproto/DecodeError.h"

namespace diceboard {

// A server integer that the client cannot use refuses its whole message before anything
// is stored: the listener throws the decoding error, which the event bus logs, so the
// message is dropped as one that does not decode.
inline void RequireRange(std::string_view message, std::string_view field, std::int64_t value,
                         std::int64_t low, std::int64_t high) {
    if (value < low || value > high) {
        throw sproto::DecodeError(std::string(message) + "." + std::string(field) + " " +
                                  std::to_string(value) + " is outside " + std::to_string(low) +
                                  ".." + std::to_string(high));
    }
}

// Sums and products of server amounts stop at the ends of the 32-bit range instead of
// wrapping (a whole amount shown in cents, a count stepped by one).
inline int Saturated(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
inline int SaturatingAdd(int a, int b) {
    return Saturated(static_cast<std::int64_t>(a) + b);
}
inline int SaturatingMul(int a, int b) {
    return Saturated(static_cast<std::int64_t>(a) * b);
}

}  // namespace diceboard
