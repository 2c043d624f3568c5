/*
 * Compares the window with the one recorded under its name, and uses RemoveSelf only for that one,
 * for panel type 1 and for a window without a name.
 */
#include "windows/common/CloseWindow.h"

#include <string>

#include "shell/EventManager.h"
#include "ui/PanelManager.h"

namespace diceboard {

void CloseWindow(const std::shared_ptr<FUI>& window) {
    if (window == nullptr) {
        return;
    }
    std::string name;
    if (window->NodeGO) {
        name = window->NodeGO->resourceName();
    }
    auto& panels = PanelManager::Instance();
    if (window->panelType == 1 || name.empty() || panels.GetFUI(name) == window) {
        window->RemoveSelf();
        return;
    }
    // The name was copied above, so it can still be announced after disposal.
    window->Dispose();
    EventManager::Instance().TriggerEvent(EventEnum::OnCloseView, name);
}

}  // namespace diceboard
