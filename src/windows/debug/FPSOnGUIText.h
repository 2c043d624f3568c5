#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "windows/debug/DebugGui.h"

namespace diceboard {

// A frame-rate overlay a scene can carry: a small draggable window showing the frame
// rate, green from 30, yellow above 10, red below. The rate counts each frame as the
// time scale over the real frame time, so it reads the real rate times the time scale.
class FPSOnGUIText : public platform::scene::Component {
  public:
    FPSOnGUIText() = default;

    GuiRect startRect{375, 0, 75, 50};
    bool updateColor = true;
    bool allowDrag = true;
    // Seconds of game time between two readings.
    float frequency = 0.5f;
    int nbDecimal = 0;
    double accum = 0.0;
    int frames = 0;
    GuiColor color = GuiColor::white();
    std::string sFPS;
    // The label style; made on the first drawing pass.
    std::optional<GuiStyle> style;

    // One drawing pass; the engine runs it after each frame's updates.
    void OnGUI();
    // The label's rich text.
    std::string LabelText() const;

    // The rate written with `decimals` decimals (clamped to 0 ... 10), as the runtime
    // writes an undefined or endless number ("NaN", "Infinity").
    static std::string FormatRate(double fps, int decimals);
    // Green from 30, yellow above 10, red otherwise (an undefined rate is red).
    static GuiColor RateColor(double fps);

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override { OnGUI(); }

  private:
    platform::scene::Routine FPS();
    void WindowFunction(int id);
};

}  // namespace diceboard
