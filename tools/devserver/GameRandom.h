#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace diceboard::devserver {

// The seeded generator of one player's game. Its draws depend only on the
// server's seed, the account and the draws before, and come out the same on
// every platform (the standard's distributions may not, so none is used).
class GameRandom {
  public:
    GameRandom(std::uint32_t seed, std::string_view openid);

    // A whole number from `low` to `high`, both included; `low` when high < low.
    int Between(int low, int high);
    // True in `percent` out of a hundred draws.
    bool Percent(int percent);
    // An index below `weights.size()`, each with the odds of its weight; weights of
    // 0 or less never come out, and with no positive weight the draw is uniform.
    template <class Weights>
    std::size_t Weighted(const Weights& weights);

  private:
    std::uint32_t Below(std::uint32_t bound);  // 0 <= result < bound, bound > 0

    std::mt19937 engine_;
};

template <class Weights>
std::size_t GameRandom::Weighted(const Weights& weights) {
    std::uint32_t total = 0;
    for (const auto& weight : weights) {
        total += weight > 0 ? static_cast<std::uint32_t>(weight) : 0;
    }
    if (total == 0) {
        return weights.empty() ? 0 : Below(static_cast<std::uint32_t>(weights.size()));
    }
    std::uint32_t draw = Below(total);
    std::size_t index = 0;
    for (const auto& weight : weights) {
        std::uint32_t w = weight > 0 ? static_cast<std::uint32_t>(weight) : 0;
        if (draw < w) {
            return index;
        }
        draw -= w;
        ++index;
    }
    return weights.size() - 1;
}

}  // namespace diceboard::devserver
