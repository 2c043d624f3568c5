#pragma once

#include <string_view>

namespace diceboard {

// The UI layers, drawn in this order (later ones above earlier ones).
enum class LayerEnum { None = 0, BackGround = 1, Panel = 2, Tips = 3, Top = 4, TopSlefDispose = 5 };

std::string_view ToString(LayerEnum layer);

}  // namespace diceboard
