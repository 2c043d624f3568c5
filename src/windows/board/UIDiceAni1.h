#pragma once

#include "views/DiceAni/FUIDiceAni1.h"
#include "windows/board/DiceRoll.h"

namespace diceboard {

// The dice-roll animation of the view "DiceAni1" (window "DiceAni1").
class UIDiceAni1 : public DiceRoll<DiceAni::FUIDiceAni1> {};

}  // namespace diceboard
