/*
 * Redraws an untitled window every frame and, beside it, sums the time scale over real frame time
 * for each update. The Count coroutine only clears that sum and the frame count, once per
 * `frequency` seconds.
 */
#include "windows/debug/AreaTest.h"

#include "platform/app/Application.h"

namespace diceboard {

using platform::app::Application;

void AreaTest::SetPos(float x, float y) {
    startRect = GuiRect{x, y, 112, 112};
}

void AreaTest::Start() {
    StartCoroutine(Count());
}

void AreaTest::Update() {
    const auto& app = Application::Instance();
    frames += 1;
    accum += app.timeScale() / app.unscaledDeltaTime();
}

platform::scene::Routine AreaTest::Count() {
    while (true) {
        accum = 0.0;
        frames = 0;
        co_await platform::scene::WaitSeconds(frequency);
    }
}

void AreaTest::OnGUI() {
    DebugGui::color = color;
    // The rectangle returned is stored again, so a move reported by one pass is where the next
    // pass starts.
    startRect = DebugGui::Window(
        0, startRect, [this](int id) { WindowFunction(id); }, "");
}

void AreaTest::WindowFunction(int /*id*/) {
    if (allowDrag) {
        DebugGui::DragWindow(DebugGui::Screen());
    }
}

}  // namespace diceboard
