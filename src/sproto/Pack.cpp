#include "sproto/Pack.h"

#include <algorithm>
#include <array>

#include "sproto/DecodeError.h"

namespace diceboard::sproto {
namespace {

constexpr std::size_t kGroup = 8;
constexpr std::size_t kMaxRun = 256;  // groups in one 0xff run: the count byte holds run - 1

}  // namespace

std::vector<std::uint8_t> Pack(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> out;
    out.reserve(input.size() + input.size() / kGroup + 2);

    // An open 0xff run: where its header sits in `out`, where its raw bytes start in
    // the input, and how many groups it holds so far.
    std::size_t runHeader = 0;
    std::size_t runSource = 0;
    std::size_t runGroups = 0;

    auto closeRun = [&](std::size_t sourceEnd) {
        // Raw bytes of the run, padded with zeros to whole groups.
        std::size_t length = sourceEnd - runSource;
        std::size_t padded = (length + kGroup - 1) / kGroup * kGroup;
        out.resize(runHeader);
        out.push_back(0xff);
        out.push_back(static_cast<std::uint8_t>(padded / kGroup - 1));
        out.insert(out.end(), input.begin() + static_cast<std::ptrdiff_t>(runSource),
                   input.begin() + static_cast<std::ptrdiff_t>(sourceEnd));
        out.resize(out.size() + (padded - length), 0);
        runGroups = 0;
    };

    for (std::size_t at = 0; at < input.size(); at += kGroup) {
        std::array<std::uint8_t, kGroup> group{};
        std::size_t n = std::min(kGroup, input.size() - at);
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(at), n, group.begin());

        int nonZero = 0;
        for (std::uint8_t b : group) {
            nonZero += b != 0;
        }
        // Inside a run, a group with six or seven non-zero bytes costs no more raw.
        bool dense = nonZero == 8 || (runGroups > 0 && nonZero >= 6);
        if (dense) {
            if (runGroups == 0) {
                runHeader = out.size();
                runSource = at;
            }
            ++runGroups;
            out.resize(runHeader + 2);  // the run's bytes are written when it closes
            if (runGroups == kMaxRun) {
                closeRun(std::min(at + kGroup, input.size()));  // the last group may be short
            }
            continue;
        }
        if (runGroups > 0) {
            closeRun(at);
        }
        std::uint8_t mask = 0;
        std::size_t maskAt = out.size();
        out.push_back(0);
        for (std::size_t i = 0; i < kGroup; ++i) {
            if (group[i] != 0) {
                mask |= static_cast<std::uint8_t>(1u << i);
                out.push_back(group[i]);
            }
        }
        out[maskAt] = mask;
    }
    if (runGroups > 0) {
        closeRun(input.size());
    }
    return out;
}

std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> out;
    out.reserve(input.size() * 2);
    std::size_t at = 0;
    while (at < input.size()) {
        std::uint8_t header = input[at++];
        if (header == 0xff) {
            if (at >= input.size()) {
                throw DecodeError("sproto unpack: run without its count");
            }
            std::size_t length = (static_cast<std::size_t>(input[at]) + 1) * kGroup;
            ++at;
            if (input.size() - at < length) {
                throw DecodeError("sproto unpack: run ends before its bytes");
            }
            out.insert(out.end(), input.begin() + static_cast<std::ptrdiff_t>(at),
                       input.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            continue;
        }
        for (std::size_t i = 0; i < kGroup; ++i) {
            if (header & (1u << i)) {
                if (at >= input.size()) {
                    throw DecodeError("sproto unpack: stream ends inside a group");
                }
                out.push_back(input[at++]);
            } else {
                out.push_back(0);
            }
        }
    }
    return out;
}

}  // namespace diceboard::sproto
