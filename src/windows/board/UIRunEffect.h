#pragma once

#include <memory>

#include "platform/scene/Node.h"
#include "shell/I_Pool.h"
#include "views/Main/FUIRunEffect.h"

namespace diceboard {

// The "+N" label that jumps over a cell the pawn passes where it gains gold or diamonds.
// Labels live in the object pool: once its jump has played a label hides, parks left of
// the screen and goes back to the pool.
class UIRunEffect : public Main::FUIRunEffect, public I_Pool {
  public:
    // Shows the label centred above the scene point with "+{0}" of the amount.
    void ShowAni(platform::scene::Vector3 pos, int addNum);

    void Dispose() override { Main::FUIRunEffect::Dispose(); }

  private:
    void JumpEnd();
};

}  // namespace diceboard
