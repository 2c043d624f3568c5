#include "platform/haptics/Haptics.h"

#include <algorithm>

namespace diceboard::platform::haptics {

namespace {

std::vector<Haptics::Pulse>& Played() {
    static std::vector<Haptics::Pulse> played;
    return played;
}

}  // namespace

void Haptics::Vibrate() {
    Played().push_back(Pulse{true, 1, 1});
}

void Haptics::PlayTransient(float intensity, float sharpness) {
    Played().push_back(
        Pulse{false, std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f)});
}

const std::vector<Haptics::Pulse>& Haptics::played() {
    return Played();
}

void Haptics::Clear() {
    Played().clear();
}

}  // namespace diceboard::platform::haptics
