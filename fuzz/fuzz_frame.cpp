// Feeds arbitrary bytes to the frame reader: the first two bytes choose a
// server-to-client class, whose id is then written into the input's header, so
// every class's decoder is reached; the raw input is also read as a frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "messages/Protocols.h"
#include "net/Frame.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"
#include "sproto/Writer.h"

namespace {

const std::vector<std::int64_t>& ServerIds() {
    static const std::vector<std::int64_t> ids = [] {
        std::vector<std::int64_t> out;
        for (const auto& [id, cls] : diceboard::Protocols::Instance().ProtoId_Dictionary) {
            out.push_back(id);
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return ids;
}

void Read(std::span<const std::uint8_t> frame) {
    try {
        diceboard::Frame f = diceboard::ReadFrame(frame);
        if (f.message) {
            // What decoded must encode again.
            f.message->encode();
        }
    } catch (const diceboard::sproto::DecodeError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    Read(input);
    if (size < 2 || ServerIds().empty()) {
        return 0;
    }
    // A chosen class: its header, then the rest of the input as the (unpacked) body.
    std::int64_t id = ServerIds()[(data[0] | (data[1] << 8)) % ServerIds().size()];
    diceboard::sproto::Bytes plain;
    diceboard::sproto::Writer header(plain);
    header.WriteInteger(0, id);
    header.Close();
    plain.insert(plain.end(), input.begin() + 2, input.end());
    Read(diceboard::sproto::Pack(plain));
    return 0;
}
