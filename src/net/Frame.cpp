#include "net/Frame.h"

#include "messages/MsgHeader.h"
#include "messages/Protocols.h"
#include "sproto/Pack.h"

namespace diceboard {

sproto::Bytes PackSproto(const sproto::SprotoRecord& message) {
    MsgHeader header;
    header.set_msgId(static_cast<std::int32_t>(Protocols::Instance().GetProtoId(message)));
    sproto::Bytes plain;
    header.encode(plain);
    message.encode(plain);
    return sproto::Pack(plain);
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
