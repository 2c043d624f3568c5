#include "sproto/Pack.h"

#include <array>
#include <bit>
#include <cstring>

#include "sproto/DecodeError.h"

namespace diceboard::sproto {
namespace {

constexpr std::size_t kGroup = 8;
constexpr std::size_t kMaxRun = 256;  // groups in one 0xff run: the count byte holds run - 1

// The most Pack writes for `groups` groups. A sparse group takes at most its own
// eight bytes; a run takes two more, which the sparse group that ends it (five
// non-zero bytes at most) gives back, except for runs cut at 256 groups and the last one.
std::size_t MaxPackedSize(std::size_t groups) {
    return groups * kGroup + 2 * (groups / kMaxRun) + 2;
}

// How many bytes follow a group's mask: its set bits, looked up, as both the
// packer's and the unpacker's next position hang on it.
constexpr std::array<std::uint8_t, 256> kMaskBytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        for (unsigned i = 0; i < kGroup; ++i) {
            bytes[mask] = static_cast<std::uint8_t>(bytes[mask] + ((mask >> i) & 1u));
        }
    }
    return bytes;
}();

// Unpacking a group moves its j-th packed byte up to the place of its mask's
// j-th set bit. The bytes move in a register in three steps, by four, two and
// one places, each byte taking the steps that sum to its distance; no step lands
// on a byte that is yet to move. Per mask: the places each step writes, and the
// places the group keeps.
struct Spread {
    std::uint64_t step[3];  // by 4, 2 and 1 bytes
    std::uint64_t keep;
};

constexpr std::array<Spread, 256> kSpread = [] {
    std::array<Spread, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::size_t at[kGroup] = {};
        std::size_t to[kGroup] = {};
        std::size_t count = 0;
        for (std::size_t i = 0; i < kGroup; ++i) {
            if ((mask >> i) & 1u) {
                at[count] = count;
                to[count] = i;
                ++count;
                table[mask].keep |= std::uint64_t{0xff} << (8 * i);
            }
        }
        for (std::size_t s = 0; s < 3; ++s) {
            std::size_t by = std::size_t{4} >> s;
            for (std::size_t j = 0; j < count; ++j) {
                if ((to[j] - j) & by) {
                    at[j] += by;
                    table[mask].step[s] |= std::uint64_t{0xff} << (8 * at[j]);
                }
            }
        }
    }
    return table;
}();

// A group's eight bytes as one little-endian word: the pack works on it in a register.
std::uint64_t GroupWord(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, kGroup);
    } else {
        for (std::size_t i = 0; i < kGroup; ++i) {
            word |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        }
    }
    return word;
}

void PutGroupWord(std::uint8_t* bytes, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &word, kGroup);
    } else {
        for (std::size_t i = 0; i < kGroup; ++i) {
            bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
        }
    }
}

std::uint8_t GroupByte(std::uint64_t word, std::size_t i) {
    return static_cast<std::uint8_t>(word >> (8 * i));
}

// The group's non-zero bytes as a mask, bit i for byte i: adding 0x7f to a
// byte's low seven bits carries into its top bit unless they are all zero, the
// byte's own top bit is or-ed in, and the multiply gathers the eight top bits
// into the high byte.
unsigned NonZeroMask(std::uint64_t word) {
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
    std::uint64_t top = (((word & kLow7) + kLow7) | word) & ~kLow7;
    return static_cast<unsigned>(((top >> 7) * 0x0102040810204080u) >> 56);
}

// Doubles the unpacked output's room, and more if `need` asks it; returns the
// write position `o` in the moved buffer. Rare, so kept out of the loop.
[[gnu::noinline]] std::uint8_t* Grow(std::vector<std::uint8_t>& out, std::uint8_t* o,
                                     std::size_t need) {
    std::size_t written = static_cast<std::size_t>(o - out.data());
    out.resize(2 * out.size() + need);
    return out.data() + written;
}

}  // namespace

void Pack(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out) {
    const std::size_t groups = (input.size() + kGroup - 1) / kGroup;
    const std::size_t start = out.size();
    out.resize(start + MaxPackedSize(groups) + kGroup);  // slack for a sparse group's stores
    const std::uint8_t* in = input.data();
    std::uint8_t* o = out.data() + start;

    // The open 0xff run: where its header goes and how many groups it holds so
    // far. Its raw bytes are copied as its groups come; the header is written last.
    std::uint8_t* runHeader = nullptr;
    std::size_t runGroups = 0;
    auto closeRun = [&] {
        runHeader[0] = 0xff;
        runHeader[1] = static_cast<std::uint8_t>(runGroups - 1);
        runGroups = 0;
    };

    for (std::size_t at = 0; at < input.size(); at += kGroup) {
        std::uint64_t group = 0;
        if (input.size() - at >= kGroup) {
            group = GroupWord(in + at);
        } else {
            std::uint8_t tail[kGroup] = {};  // a short last group is padded with zeros
            std::memcpy(tail, in + at, input.size() - at);
            group = GroupWord(tail);
        }
        unsigned mask = NonZeroMask(group);
        std::size_t nonZero = kMaskBytes[mask];
        // Inside a run, a group with six or seven non-zero bytes costs no more raw.
        bool dense = mask == 0xff || (runGroups > 0 && nonZero >= 6);
        if (!dense) {
            if (runGroups > 0) {
                closeRun();
            }
            // Every byte is stored, the cursor stepping past the non-zero ones
            // only: no branch per byte, and the stores stay inside the slack.
            // The next group's place comes from the count, not from this cursor.
            o[0] = static_cast<std::uint8_t>(mask);
            std::uint8_t* next = o + 1;
            for (std::size_t i = 0; i < kGroup; ++i) {
                *next = GroupByte(group, i);
                next += (mask >> i) & 1u;
            }
            o += 1 + nonZero;
            continue;
        }
        if (runGroups == 0) {
            runHeader = o;
            o += 2;
        }
        for (std::size_t i = 0; i < kGroup; ++i) {
            o[i] = GroupByte(group, i);
        }
        o += kGroup;
        if (++runGroups == kMaxRun) {
            closeRun();
        }
    }
    if (runGroups > 0) {
        closeRun();
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> out;
    Pack(input, out);
    return out;
}

std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> input) {
    // Room for twice the input, which a frame or a table rarely outgrows: the
    // buffer is taken once, and doubles only for a stream that does. One pass:
    // a group's place hangs on the header before it, so a second walk over the
    // headers to size the buffer would cost as much as the unpacking itself.
    const std::uint8_t* in = input.data();
    const std::size_t size = input.size();
    std::vector<std::uint8_t> out(2 * size + kGroup);
    // The write position and the room's end live in locals: the byte stores
    // could alias the vector's own pointers, which would be reloaded per group.
    std::uint8_t* o = out.data();
    std::uint8_t* room = o + out.size();
    std::size_t at = 0;
    while (at < size) {
        std::uint8_t header = in[at++];
        if (header == 0xff) {
            if (at == size) {
                throw DecodeError("sproto unpack: run without its count");
            }
            std::size_t length = (static_cast<std::size_t>(in[at]) + 1) * kGroup;
            ++at;
            if (size - at < length) {
                throw DecodeError("sproto unpack: run ends before its bytes");
            }
            if (static_cast<std::size_t>(room - o) < length) {
                o = Grow(out, o, length);
                room = out.data() + out.size();
            }
            // Word by word: a run is a few groups long, too short to repay a
            // string move's start-up.
            for (std::size_t i = 0; i < length; i += kGroup) {
                PutGroupWord(o + i, GroupWord(in + at + i));
            }
            at += length;
            o += length;
            continue;
        }
        if (static_cast<std::size_t>(room - o) < kGroup) {
            o = Grow(out, o, kGroup);
            room = out.data() + out.size();
        }
        // The group's bytes come first in `word`, whatever follows them; the
        // spread puts them in their places and clears the rest.
        const std::size_t left = size - at;
        std::uint64_t word = 0;
        if (left >= kGroup) {
            word = GroupWord(in + at);
        } else {
            if (left < kMaskBytes[header]) {
                throw DecodeError("sproto unpack: stream ends inside a group");
            }
            if (left > 0 && size >= kGroup) {
                // Near the end: the input's last eight bytes, moved down.
                word = GroupWord(in + size - kGroup) >> (8 * (kGroup - left));
            } else {
                // A stream shorter than a group: what there is, byte by byte.
                for (std::size_t i = 0; i < left; ++i) {
                    word |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
                }
            }
        }
        const Spread& spread = kSpread[header];
        word ^= (word ^ (word << 32)) & spread.step[0];
        word ^= (word ^ (word << 16)) & spread.step[1];
        word ^= (word ^ (word << 8)) & spread.step[2];
        PutGroupWord(o, word & spread.keep);
        at += kMaskBytes[header];
        o += kGroup;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace diceboard::sproto
