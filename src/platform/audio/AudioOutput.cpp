#include "platform/audio/AudioOutput.h"

namespace diceboard::platform::audio {
namespace {

// A long session plays sounds without end: the record keeps the latest only.
constexpr std::size_t kKept = 256;

std::vector<AudioOutput::Played>& Log() {
    static std::vector<AudioOutput::Played> played;
    return played;
}

}  // namespace

void AudioOutput::Record(Played played) {
    auto& log = Log();
    if (log.size() >= kKept) {
        log.erase(log.begin());
    }
    log.push_back(std::move(played));
}

const std::vector<AudioOutput::Played>& AudioOutput::played() {
    return Log();
}

void AudioOutput::Clear() {
    Log().clear();
}

}  // namespace diceboard::platform::audio
