#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace diceboard::platform::audio {

// A sound channel on a node. Play starts the clip from its beginning; a clip that is
// not looping stops by itself at its end, one that loops starts again. Playback runs in
// real time (the time scale does not change it), advanced once a frame. Pause keeps the
// position for UnPause; Stop forgets it. Every start is recorded in AudioOutput.
class AudioSource : public scene::Component {
  public:
    AudioSource() = default;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;

    // From the beginning; a missing or empty clip plays nothing.
    void Play();
    void Stop();
    // Only a playing source pauses; only a paused one resumes.
    void Pause();
    void UnPause();

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    double time() const { return time_; }
    // How many times Play started a clip.
    int playCount() const { return playCount_; }

  protected:
    void Update() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    int playCount_ = 0;
};

}  // namespace diceboard::platform::audio
