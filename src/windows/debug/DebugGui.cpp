/*
 * Stands in for immediate-mode drawing: Window runs its contents callback inside the call and
 * returns the rectangle it was given, while Label and DragWindow have no effect, so overlays still
 * go through their whole pass.
 */
#include "windows/debug/DebugGui.h"

#include "platform/scene/Screen.h"

namespace diceboard {

GuiRect DebugGui::Window(int id, GuiRect rect, const std::function<void(int)>& contents,
                         const std::string& /*title*/) {
    if (contents) {
        contents(id);
    }
    return rect;
}

void DebugGui::Label(GuiRect /*rect*/, const std::string& /*richText*/, const GuiStyle& /*style*/) {
}

void DebugGui::DragWindow(GuiRect /*area*/) {}

GuiRect DebugGui::Screen() {
    return {0, 0, static_cast<float>(platform::scene::Screen::width()),
            static_cast<float>(platform::scene::Screen::height())};
}

}  // namespace diceboard
