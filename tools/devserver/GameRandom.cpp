/*
 * Seeds a Mersenne Twister from the server's seed and a hash of the account, then turns its raw
 * 32-bit output into bounded numbers by rejection and remainder, which may use up more than one
 * draw per result.
 */
#include "GameRandom.h"

namespace diceboard::devserver {
namespace {

std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

}  // namespace

GameRandom::GameRandom(std::uint32_t seed, std::string_view openid) {
    std::seed_seq sequence{seed, Fnv1a(openid)};
    engine_.seed(sequence);
}

std::uint32_t GameRandom::Below(std::uint32_t bound) {
    // Draws in the top incomplete block are thrown back, so every value is as likely.
    const std::uint32_t limit = std::uint32_t(0xFFFFFFFFu) - std::uint32_t(0xFFFFFFFFu) % bound;
    // With bound 100 the limit is 4294967200: draws from there up are repeated, and a draw of 250
    // gives 50.
    std::uint32_t draw = 0;
    do {
        draw = static_cast<std::uint32_t>(engine_());
    } while (draw >= limit);
    return draw % bound;
}

int GameRandom::Between(int low, int high) {
    if (high <= low) {
        return low;
    }
    // Widened to 64 bits so that the subtraction cannot overflow: -5 to 5 gives 11, and the full
    // int range gives 2^32, which wraps to 0.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    if (span == 0) {  // the whole range of int
        return static_cast<int>(static_cast<std::uint32_t>(engine_()));
    }
    return static_cast<int>(low + static_cast<std::int64_t>(Below(span)));
}

bool GameRandom::Percent(int percent) {
    return static_cast<int>(Below(100)) < percent;
}

}  // namespace diceboard::devserver
