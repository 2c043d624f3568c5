#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "sproto/SprotoRecord.h"

namespace diceboard {

// The frame writer: a MsgHeader carrying the message's protocol id (0 for a
// class the table does not know), then the message, zero-packed as one array.
sproto::Bytes PackSproto(const sproto::SprotoRecord& message);

struct Frame {
    std::int64_t msgId = 0;
    // nullptr when no server-to-client class has that id.
    std::shared_ptr<sproto::SprotoRecord> message;
};

// The frame reader's decoding: unpack, header, then the body by its id.
// Bytes that do not form a frame throw sproto::DecodeError.
Frame ReadFrame(std::span<const std::uint8_t> bytes);

}  // namespace diceboard
