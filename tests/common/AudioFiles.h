#pragma once

#include <cstdint>
#include <vector>

namespace diceboard::testing {

// A PCM WAVE file of the given length: 8 kHz, mono, 8 bits, so one byte per sample.
inline std::vector<std::uint8_t> WaveFile(double seconds) {
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + samples);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);  // samples per second
    u32(rate);  // bytes per second
    u16(1);     // block align
    u16(8);     // bits per sample
    text("data");
    u32(samples);
    out.insert(out.end(), samples, 0x80);
    return out;
}

// An MP3 file of `frames` frames (MPEG-1 layer III, 128 kbit/s, 44.1 kHz) after an
// empty ID3v2 tag; each frame is 1152 samples long.
inline std::vector<std::uint8_t> Mp3File(int frames) {
    std::vector<std::uint8_t> out = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> frame(417, 0);
        frame[0] = 0xff;
        frame[1] = 0xfb;
        frame[2] = 0x90;
        frame[3] = 0x00;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

}  // namespace diceboard::testing
