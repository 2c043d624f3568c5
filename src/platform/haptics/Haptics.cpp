/*
 * Keeps the record of requested pulses in one static list shared by the whole program. Both play
 * calls go through Keep, which bounds the list, and played() hands out a reference to it, so later
 * calls change what a reader sees.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>

namespace diceboard::platform::haptics {

namespace {

// A long session vibrates without end: the record keeps the latest only.
constexpr std::size_t kKept = 256;

std::vector<Haptics::Pulse>& Played() {
    static std::vector<Haptics::Pulse> played;
    return played;
}

void Keep(Haptics::Pulse pulse) {
    auto& played = Played();
    // With 256 pulses held, the 257th pushes out the oldest, so the order of the rest is kept.
    if (played.size() >= kKept) {
        played.erase(played.begin());
    }
    played.push_back(pulse);
}

}  // namespace

void Haptics::Vibrate() {
    Keep(Pulse{true, 1, 1});
}

void Haptics::PlayTransient(float intensity, float sharpness) {
    Keep(Pulse{false, std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f)});
}

const std::vector<Haptics::Pulse>& Haptics::played() {
    return Played();
}

void Haptics::Clear() {
    Played().clear();
}

}  // namespace diceboard::platform::haptics
