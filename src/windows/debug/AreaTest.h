#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "windows/debug/DebugGui.h"

namespace diceboard {

// A marker a scene can carry: an empty draggable window at startRect, drawn in `color`.
// It counts frames like the frame-rate overlay but shows no reading.
class AreaTest : public platform::scene::Component {
  public:
    AreaTest() = default;

    GuiRect startRect{375, 100, 112, 112};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 0;
    double accum = 0.0;
    int frames = 0;
    GuiColor color = GuiColor::green();
    std::optional<GuiStyle> style;

    // Moves the window to (x, y), keeping its size of 112 by 112.
    void SetPos(float x, float y);
    // One drawing pass; the engine runs it after each frame's updates.
    void OnGUI();

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override { OnGUI(); }

  private:
    platform::scene::Routine Count();
    void WindowFunction(int id);
};

}  // namespace diceboard
