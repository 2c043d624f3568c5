/*
 * Playback here is only bookkeeping: Play, Pause and Stop switch two flags and a position, and
 * Update moves the position by the frame's unscaled time while playing.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/audio/AudioOutput.h"

namespace diceboard::platform::audio {

void AudioSource::Play() {
    time_ = 0;
    paused_ = false;
    playing_ = clip != nullptr && !clip->empty();
    if (playing_) {
        ++playCount_;
        AudioOutput::Record({clip->name(), volume, loop});
    }
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (paused_) {
        paused_ = false;
        playing_ = true;
    }
}

void AudioSource::Update() {
    if (!playing_ || clip == nullptr) {
        return;
    }
    time_ += app::Application::Instance().unscaledDeltaTime();
    if (time_ < clip->length()) {
        return;
    }
    if (loop) {
        // The overshoot is kept, so a loop does not drift: 2.3 s into a 2 s clip becomes 0.3 s.
        time_ = std::fmod(time_, clip->length());
    } else {
        Stop();
    }
}

}  // namespace diceboard::platform::audio
