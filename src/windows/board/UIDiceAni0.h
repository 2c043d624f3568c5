#pragma once

#include "views/DiceAni/FUIDiceAni0.h"
#include "windows/board/DiceRoll.h"

namespace diceboard {

// The dice-roll animation of the view "DiceAni0" (window "DiceAni0").
class UIDiceAni0 : public DiceRoll<DiceAni::FUIDiceAni0> {};

}  // namespace diceboard
