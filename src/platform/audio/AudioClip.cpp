/*
 * Finds how long a sound lasts from its headers, without decoding samples. FromBytes tries the
 * WAVE parser, then the MPEG one, and builds a clip only when one of them returns a length. Both
 * walk the bytes by offset and check what is left before reading a header, so short input ends in
 * no length or in a length for the part present.
 */
#include "platform/audio/AudioClip.h"

#include <optional>

#include "platform/assets/AssetManager.h"

namespace diceboard::platform::audio {
namespace {

// Checks no bounds itself: the caller must know that four bytes are there from `at` on.
std::uint32_t Le32(std::span<const std::uint8_t> b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool Tag(std::span<const std::uint8_t> b, size_t at, const char (&tag)[5]) {
    if (at + 4 > b.size()) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (b[at + i] != static_cast<std::uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

// Seconds of a RIFF/WAVE file; none when it is not one.
std::optional<double> WaveLength(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t size = Le32(b, at + 4);
        size_t body = at + 8;
        size_t available = b.size() - body;
        if (Tag(b, at, "fmt ")) {
            if (size < 16 || available < 16) {
                return std::nullopt;
            }
            // Bytes 8 to 11 of the format chunk hold the bytes per second. This chunk must come
            // before the data, or the rate is still 0 and no length results.
            byteRate = Le32(b, body + 8);
        } else if (Tag(b, at, "data")) {
            if (byteRate == 0) {
                return std::nullopt;
            }
            // A file cut short plays what it has.
            size_t bytes = size < available ? size : available;
            // For example, 352800 bytes at 176400 bytes per second give 2.0 seconds.
            return static_cast<double>(bytes) / byteRate;
        }
        if (size > available) {
            return std::nullopt;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 20 of
        // size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Seconds of an MPEG audio file (an ID3v2 tag first is skipped); none when no frame
// starts where one must.
std::optional<double> MpegLength(std::span<const std::uint8_t> b) {
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // V1 L1
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // V1 L2
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // V1 L3
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // V2 L1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // V2 L2, L3
    };
    static const int kRates[3][3] = {
        {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    size_t at = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // The tag's size holds seven bits per byte: 0, 0, 2, 1 gives 2 * 128 + 1 = 257. It leaves
        // out the 10-byte header and the footer that flag 0x10 announces.
        size_t size =
            (b[6] & 0x7fu) << 21 | (b[7] & 0x7fu) << 14 | (b[8] & 0x7fu) << 7 | (b[9] & 0x7fu);
        at = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        std::uint32_t h = static_cast<std::uint32_t>(b[at]) << 24 |
                          static_cast<std::uint32_t>(b[at + 1]) << 16 |
                          static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
        int version = (h >> 19) & 3;  // 0: 2.5, 2: 2, 3: 1
        int layer = (h >> 17) & 3;    // 1: III, 2: II, 3: I
        int bitrateIndex = (h >> 12) & 15;
        int rateIndex = (h >> 10) & 3;
        // Anything that is not a frame header ends the scan and keeps the frames counted so far.
        // Refusing bitrate index 0 also keeps `length` above 0, so the loop always advances;
        // indexes 15 and 3 lie outside the tables.
        if ((h & 0xffe00000u) != 0xffe00000u || version == 1 || layer == 0 || bitrateIndex == 0 ||
            bitrateIndex == 15 || rateIndex == 3) {
            break;
        }
        bool v1 = version == 3;
        int table = v1 ? 3 - layer : (layer == 3 ? 3 : 4);
        int bitrate = kBitrates[table][bitrateIndex] * 1000;
        int rate = kRates[v1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
        int padding = (h >> 9) & 1;
        int samples = layer == 3 ? 384 : (layer == 2 || v1 ? 1152 : 576);
        size_t length = layer == 3 ? static_cast<size_t>((12 * bitrate / rate + padding) * 4)
                                   : static_cast<size_t>(samples / 8 * bitrate / rate + padding);
        // Summed per frame, so a varying bitrate needs no average; a last frame cut short counts
        // in full.
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        at += length;
    }
    if (frames == 0) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
    auto bytes = AssetManager::Instance().LoadRaw(assetPath);
    if (!bytes) {
        return nullptr;
    }
    return FromBytes(std::string(assetPath), *bytes);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name,
                                                std::span<const std::uint8_t> bytes) {
    std::optional<double> length = WaveLength(bytes);
    if (!length) {
        length = MpegLength(bytes);
    }
    if (!length) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), *length);
}

std::shared_ptr<AudioClip> AudioClip::Empty(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), 0.0);
}

}  // namespace diceboard::platform::audio
