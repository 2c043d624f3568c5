#pragma once

#include <functional>
#include <string>

namespace diceboard {

// A rectangle of the screen in pixels.
struct GuiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

// A drawing colour, channels from 0 to 1.
struct GuiColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const GuiColor&, const GuiColor&) = default;

    static constexpr GuiColor white() { return {1, 1, 1, 1}; }
    static constexpr GuiColor green() { return {0, 1, 0, 1}; }
    static constexpr GuiColor yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr GuiColor red() { return {1, 0, 0, 1}; }
};

enum class GuiAnchor { UpperLeft, MiddleCenter };

// How a label is drawn.
struct GuiStyle {
    GuiColor textColor = GuiColor::white();
    GuiAnchor alignment = GuiAnchor::UpperLeft;
};

// The engine's immediate-mode drawing for the debug overlays. A headless client has no
// screen, so a pass draws nothing: the calls keep the state a pass reads (the drawing
// colour, the skin's label style) and a window stays where it is.
class DebugGui {
  public:
    DebugGui() = delete;

    // The colour of what is drawn next.
    static inline GuiColor color = GuiColor::white();
    // The skin's label style.
    static GuiStyle SkinLabel() { return {}; }

    // A window with its contents; returns where the window is after the pass (moved
    // when dragged; never, headless).
    static GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& contents,
                          const std::string& title);
    static void Label(GuiRect rect, const std::string& richText, const GuiStyle& style);
    // Makes `area` of the current window its drag handle.
    static void DragWindow(GuiRect area);
    // The whole screen, as a drag area.
    static GuiRect Screen();
};

}  // namespace diceboard
