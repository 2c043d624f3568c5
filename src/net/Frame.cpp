#include "net/Frame.h"

#include <stdexcept>

#include "messages/MsgHeader.h"
#include "messages/Protocols.h"
#include "sproto/Pack.h"

namespace diceboard {

sproto::Bytes PackSproto(const sproto::SprotoRecord& message) {
    MsgHeader header;
    header.set_msgId(static_cast<std::int32_t>(Protocols::Instance().GetProtoId(message)));
    // Header and body are written into one buffer of their exact size, which is
    // packed into the frame's. The plain buffer is kept for the next frame: the
    // frame's own is the only one taken per call.
    thread_local sproto::Bytes plain;
    std::size_t headerSize = header.EncodedSize();
    std::size_t bodySize = message.EncodedSize();
    plain.resize(headerSize + bodySize);
    std::span<std::uint8_t> room(plain);
    if (header.EncodeInPlace(room) != headerSize ||
        message.EncodeInPlace(room.subspan(headerSize)) != bodySize) {
        throw std::logic_error("sproto: record wrote other than its encoded size");
    }
    sproto::Bytes frame;
    sproto::Pack(plain, frame);
    return frame;
}

Frame ReadFrame(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    MsgHeader header{std::span<const std::uint8_t>(plain)};
    // The body runs to the end; the packing's trailing zeros are ignored by its decoder.
    std::span<const std::uint8_t> body =
        std::span<const std::uint8_t>(plain).subspan(header.decodeSize());
    Frame frame;
    frame.msgId = header.msgId();
    frame.message = Protocols::Instance().decode(frame.msgId, body);
    return frame;
}

}  // namespace diceboard
