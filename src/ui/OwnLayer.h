#pragma once

#include "ui/FUI.h"
#include "ui/LayerEnum.h"

namespace diceboard {

// The layer for a window that a window opens over itself (a wait, a form): the opener's
// own, so the new one lands above it; Panel for a view on no layer.
inline LayerEnum OwnLayer(const FUI& opener) {
    return opener.layer == LayerEnum::None ? LayerEnum::Panel : opener.layer;
}

}  // namespace diceboard
