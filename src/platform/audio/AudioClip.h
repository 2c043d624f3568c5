#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace diceboard::platform::audio {

// A loaded sound. Headless, a clip is its name and its length; the length comes from
// the file: a RIFF/WAVE file's header, or the frames of an MPEG audio (MP3) file.
class AudioClip {
  public:
    AudioClip(std::string name, double length) : name_(std::move(name)), length_(length) {}

    // The clip in the asset file at `assetPath` (through the asset manager); nullptr when
    // the file is missing or holds no audio.
    static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
    // The clip in the bytes; nullptr when they are neither WAVE nor MPEG audio.
    static std::shared_ptr<AudioClip> FromBytes(std::string name,
                                                std::span<const std::uint8_t> bytes);
    // A clip without sound: playing it plays nothing.
    static std::shared_ptr<AudioClip> Empty(std::string name = {});

    const std::string& name() const { return name_; }
    // Seconds.
    double length() const { return length_; }
    bool empty() const { return length_ <= 0; }

  private:
    std::string name_;
    double length_ = 0;
};

}  // namespace diceboard::platform::audio
