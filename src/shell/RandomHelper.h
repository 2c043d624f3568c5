#pragma once

#include <cstdint>
#include <random>

namespace diceboard {

// The one shared random generator, seeded from the millisecond tick counter
// when first used. Main thread only.
class RandomHelper {
  public:
    RandomHelper() = delete;

    static std::mt19937_64& random();

    // An integer from lower to upper - 1, each equally likely; lower when both
    // are equal (and, logged as an error, when upper is below lower).
    static int RandomNumber(int lower, int upper);
    // Eight random bytes read as a little-endian 64-bit integer.
    static std::uint64_t RandUInt64();
    static std::int64_t RandInt64();
};

}  // namespace diceboard
