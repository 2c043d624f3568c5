#pragma once

#include <string>
#include <vector>

namespace diceboard::platform::audio {

// What the headless speaker has been asked to play, in order; tests read it.
class AudioOutput {
  public:
    struct Played {
        std::string clip;
        float volume = 1;
        bool loop = false;
    };

    AudioOutput() = delete;

    static void Record(Played played);
    static const std::vector<Played>& played();
    static void Clear();
};

}  // namespace diceboard::platform::audio
