/*
 * Draws bounded integers and raw 64-bit values from one generator, created on first use and shared
 * by all the draws here.
 */
#include "shell/RandomHelper.h"

#include <array>

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace diceboard {

std::mt19937_64& RandomHelper::random() {
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(platform::app::Application::Instance().TickCount()));
    return generator;
}

int RandomHelper::RandomNumber(int lower, int upper) {
    if (upper <= lower) {
        if (upper < lower) {
            platform::Log::Errorf("RandomNumber: upper bound {} is below lower bound {}", upper,
                                  lower);
        }
        return lower;
    }
    // The distribution includes both its ends, hence upper - 1: bounds 1 and 7 give 1 to 6.
    std::uniform_int_distribution<int> pick(lower, upper - 1);
    return pick(random());
}

std::uint64_t RandomHelper::RandUInt64() {
    std::array<std::uint8_t, 8> bytes{};
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(random()));
    }
    std::uint64_t value = 0;
    // Starts at the last byte so that bytes[0] ends up lowest: 1, 2 and six zeros give 0x0201, or
    // 513.
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | bytes[static_cast<std::size_t>(i)];
    }
    return value;
}

std::int64_t RandomHelper::RandInt64() {
    return static_cast<std::int64_t>(RandUInt64());
}

}  // namespace diceboard
