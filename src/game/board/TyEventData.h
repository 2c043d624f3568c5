#pragma once

#include <cstdint>

#include "game/board/KorvanEvent.h"

namespace diceboard {

// One cell event of a turn. What Value and addNum hold depends on the kind: a new
// total, the id of a random event or prop, a lap count or a voice key; the gain or a
// second id.
struct TyEventData {
    TyEventData() = default;
    TyEventData(KorvanEvent key, std::int32_t value, std::int32_t add)
        : Key(key), Value(value), addNum(add) {}

    KorvanEvent Key = KorvanEvent::GOLD;
    std::int32_t Value = 0;
    std::int32_t addNum = 0;
};

}  // namespace diceboard
