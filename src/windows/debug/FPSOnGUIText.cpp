/*
 * Measures and shows the frame rate. Update adds one sample per frame, the FPS coroutine turns the
 * samples into text and a colour and starts over, and OnGUI draws the latest result. At time scale
 * 1, ten frames of 0.02 seconds add 50 each, so 500 / 10 reads 50.
 */
#include "windows/debug/FPSOnGUIText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"

namespace diceboard {

using platform::app::Application;

void FPSOnGUIText::Start() {
    StartCoroutine(FPS());
}

void FPSOnGUIText::Update() {
    const auto& app = Application::Instance();
    frames += 1;
    accum += app.timeScale() / app.unscaledDeltaTime();
}

platform::scene::Routine FPSOnGUIText::FPS() {
    while (true) {
        // The first reading comes before any frame is counted: 0 / 0.
        const double fps = accum / frames;
        sFPS = FormatRate(fps, nbDecimal);
        color = RateColor(fps);
        accum = 0.0;
        frames = 0;
        co_await platform::scene::WaitSeconds(frequency);
    }
}

std::string FPSOnGUIText::FormatRate(double fps, int decimals) {
    // Handled here because fmt would write "nan" and "inf".
    if (std::isnan(fps)) {
        return "NaN";
    }
    if (std::isinf(fps)) {
        return fps > 0 ? "Infinity" : "-Infinity";
    }
    // A rate of 59.96 gives "60" with 0 decimals and "59.96" with 2.
    return fmt::format("{:.{}f}", fps, std::clamp(decimals, 0, 10));
}

GuiColor FPSOnGUIText::RateColor(double fps) {
    // Comparisons with NaN are false, so an undefined rate falls through to red. 30 is green, 29.9
    // yellow and exactly 10 red.
    if (fps >= 30) {
        return GuiColor::green();
    }
    if (fps > 10) {
        return GuiColor::yellow();
    }
    return GuiColor::red();
}

std::string FPSOnGUIText::LabelText() const {
    return "<color=#00ff00><size=30> " + sFPS + " </size></color>";
}

void FPSOnGUIText::OnGUI() {
    DebugGui::color = updateColor ? color : GuiColor::white();
    // Must come before the Window call, whose contents callback dereferences style during that
    // call.
    if (!style) {
        GuiStyle label = DebugGui::SkinLabel();
        label.textColor = GuiColor::white();
        label.alignment = GuiAnchor::MiddleCenter;
        style = label;
    }
    startRect = DebugGui::Window(
        0, startRect, [this](int id) { WindowFunction(id); }, "");
}

void FPSOnGUIText::WindowFunction(int /*id*/) {
    DebugGui::Label(GuiRect{0, 0, startRect.width, startRect.height}, LabelText(), *style);
    if (allowDrag) {
        DebugGui::DragWindow(DebugGui::Screen());
    }
}

}  // namespace diceboard
