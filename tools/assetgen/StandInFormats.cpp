/*
 * Builds small, contentless asset files in memory and returns their bytes. Each public function
 * fills a local string from front to back in the order its format prescribes, so moving an append
 * changes the file's meaning. The integer helpers supply the byte order: big-endian for PNG, JPEG
 * and font fields, little-endian for RIFF and for deflate block lengths. PNG pixels pass through
 * ZlibStored and then PngChunk, each of which adds its own checksum, while skeletons are written
 * as XML text. No state is kept between calls apart from a constant CRC table.
 */
#include "StandInFormats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace diceboard::assetgen {
namespace {

void Be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

// Writes the low 16 bits and drops the rest, so callers must keep the value at 65535 or below.
void Be16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}

void Le32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

void Le16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

// The reflected CRC-32 that PNG prescribes: it starts from all ones and is inverted at the end.
// The table is built once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c = table[(c ^ b) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    // Bytes are taken as unsigned because a negative char would upset the sums. Reducing both sums
    // at each step keeps them below 65521, so each fits its 16-bit half: the single byte 97 gives
    // a = 98 and b = 98, hence 0x00620062.
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// The length counts the body alone, while the CRC covers type and body; that is why those two are
// joined before anything is checksummed. The type must be four characters long.
void PngChunk(std::string& out, const char* type, std::string_view body) {
    Be32(out, static_cast<std::uint32_t>(body.size()));
    std::string typed(type, 4);
    typed.append(body);
    out.append(typed);
    Be32(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed.
std::string ZlibStored(std::string_view data) {
    std::string out("\x78\x01", 2);
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    // Testing at the end lets empty data still produce one final block, which a deflate stream
    // must have. A block's length field has 16 bits, so 70000 bytes become a block of 65535 and a
    // last one of 4465.
    do {
        const std::size_t n = std::min(kBlock, data.size() - at);
        const bool last = at + n == data.size();
        out.push_back(last ? '\x01' : '\x00');
        Le16(out, static_cast<std::uint32_t>(n));
        // Deflate wants the length followed by its one's complement, and decoders reject a block
        // where the two disagree.
        Le16(out, static_cast<std::uint32_t>(~n & 0xffff));
        out.append(data.substr(at, n));
        at += n;
    } while (at < data.size());
    Be32(out, Adler32(data));
    return out;
}

// Gives the shortest text that reads back as the same double, whatever the locale, so 1.0 becomes
// "1".
std::string Number(double value) {
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// Covers text inside double-quoted attributes, where ">" and the apostrophe may stand as they are.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string EmptyPng(int width, int height) {
    const auto w = static_cast<std::uint32_t>(std::max(width, 1));
    const auto h = static_cast<std::uint32_t>(std::max(height, 1));
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Be32(header, w);
    Be32(header, h);
    header.push_back('\x01');  // one bit a pixel
    header.push_back('\x03');  // palette
    header.append(3, '\0');    // deflate, adaptive filters, no interlace
    PngChunk(out, "IHDR", header);
    PngChunk(out, "PLTE", std::string(3, '\0'));
    PngChunk(out, "tRNS", std::string(1, '\0'));  // the one colour is fully transparent
    // Each row: filter "none", then every pixel index 0.
    const std::size_t row = 1 + (w + 7) / 8;
    // For 10 x 3 pixels a row is 1 + 2 = 3 bytes, ten bits rounded up to two bytes after the
    // filter byte, so 9 zero bytes are stored.
    PngChunk(out, "IDAT", ZlibStored(std::string(row * h, '\0')));
    PngChunk(out, "IEND", {});
    return out;
}

std::string EmptyJpeg(int width, int height) {
    // JPEG keeps each side in 16 bits, hence the upper limit that the PNG version does not have.
    const auto w = static_cast<std::uint32_t>(std::clamp(width, 1, 65535));
    const auto h = static_cast<std::uint32_t>(std::clamp(height, 1, 65535));
    std::string out("\xff\xd8", 2);
    // JFIF header: version 1.1, no density unit, 1:1, no thumbnail.
    out.append("\xff\xe0", 2);
    // A JPEG segment length includes its own two bytes but not the marker: here 2 + 8 + 2 + 2 + 2
    // = 16. The lengths below are counted the same way and must change with their contents.
    Be16(out, 16);
    out.append("JFIF\0\x01\x01\x00", 8);
    Be16(out, 1);
    Be16(out, 1);
    out.append(2, '\0');
    // One quantisation table of ones.
    out.append("\xff\xdb", 2);
    Be16(out, 67);
    out.push_back('\0');
    out.append(64, '\x01');
    // Baseline frame, 8-bit samples, one grey component sampled 1x1 on table 0.
    out.append("\xff\xc0", 2);
    Be16(out, 11);
    out.push_back('\x08');
    // The frame header takes the height before the width.
    Be16(out, h);
    Be16(out, w);
    out.append("\x01\x01\x11\x00", 4);
    // DC and AC tables with one 1-bit code each: DC difference 0, end of block.
    for (char table : {'\x00', '\x10'}) {
        out.append("\xff\xc4", 2);
        // 20 is 2 for the length, 1 for the table id, 16 counts of codes by bit length and 1
        // symbol. The first count is 1 and the others 0, which leaves a single one-bit code for
        // symbol 0.
        Be16(out, 20);
        out.push_back(table);
        out.push_back('\x01');
        out.append(15, '\0');
        out.push_back('\0');
    }
    out.append("\xff\xda", 2);
    Be16(out, 8);
    out.append("\x01\x01\x00\x00\x3f\x00", 6);
    // Every 8x8 block is "DC 0, end of block": two zero bits; the last byte is padded
    // with ones.
    const std::uint64_t blocks = static_cast<std::uint64_t>((w + 7) / 8) * ((h + 7) / 8);
    // A 20 x 10 picture has 3 x 2 = 6 blocks and so 12 bits: one zero byte, then 4 bits left over,
    // written as 0xff >> 4 = 0x0f.
    const std::uint64_t bits = blocks * 2;
    out.append(static_cast<std::size_t>(bits / 8), '\0');
    if (const int rest = static_cast<int>(bits % 8); rest != 0) {
        out.push_back(static_cast<char>(0xff >> rest));
    }
    out.append("\xff\xd9", 2);
    return out;
}

std::string SilentWave(double seconds) {
    constexpr std::uint32_t kRate = 8000;
    // Negative lengths count as 0 and leave a file with headers only. 0.05 seconds gives 400
    // samples, or 800 bytes of data.
    const auto samples = static_cast<std::uint32_t>(std::max(seconds, 0.0) * kRate);
    const std::uint32_t data = samples * 2;
    std::string out("RIFF", 4);
    // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    Le32(out, 36 + data);
    out.append("WAVEfmt ", 8);
    Le32(out, 16);
    Le16(out, 1);  // PCM
    Le16(out, 1);  // mono
    Le32(out, kRate);
    Le32(out, kRate * 2);  // bytes a second
    Le16(out, 2);          // bytes a frame
    Le16(out, 16);         // bits a sample
    out.append("data", 4);
    Le32(out, data);
    out.append(data, '\0');
    return out;
}

std::string SilentMpeg() {
    // MPEG-1 Layer III, no CRC, 32 kbit/s, 32 kHz, no padding, mono: 144 bytes a frame.
    // Zero side information and no main data decode as silence.
    std::string out("\xff\xfb\x18\xc0", 4);
    out.append(140, '\0');
    return out;
}

std::string EmptyFont() {
    std::string out;
    Be32(out, 0x00010000);  // TrueType outlines
    // The table count is followed by three search fields derived from it, which complete the
    // 12-byte header.
    Be16(out, 0);           // no tables
    Be16(out, 0);
    Be16(out, 0);
    Be16(out, 0);
    return out;
}

std::string SkeletonFile(const platform::uikit::SkeletonDescription& skeleton) {
    std::string out = "<skeleton name=\"" + Escaped(skeleton.name) + "\">\n";
    for (const auto& animation : skeleton.animations) {
        out += "  <animation name=\"" + Escaped(animation.name) + "\" duration=\"" +
               Number(animation.duration) + "\"";
        if (animation.events.empty()) {
            out += "/>\n";
            continue;
        }
        out += ">\n";
        for (const auto& event : animation.events) {
            out += "    <event name=\"" + Escaped(event.name) + "\" time=\"" + Number(event.time) +
                   "\"/>\n";
        }
        out += "  </animation>\n";
    }
    out += "</skeleton>\n";
    return out;
}

}  // namespace diceboard::assetgen
