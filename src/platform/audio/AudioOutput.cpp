#include "platform/audio/AudioOutput.h"

namespace diceboard::platform::audio {
namespace {

std::vector<AudioOutput::Played>& Log() {
    static std::vector<AudioOutput::Played> played;
    return played;
}

}  // namespace

void AudioOutput::Record(Played played) {
    Log().push_back(std::move(played));
}

const std::vector<AudioOutput::Played>& AudioOutput::played() {
    return Log();
}

void AudioOutput::Clear() {
    Log().clear();
}

}  // namespace diceboard::platform::audio
