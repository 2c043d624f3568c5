/*
 * Asks the panel manager for the name first and removes only what it finds.
 */
#include "windows/common/RemoveRecorded.h"

#include "ui/PanelManager.h"

namespace diceboard {

void RemoveRecorded(const std::string& name) {
    auto& panels = PanelManager::Instance();
    if (panels.GetFUI(name) != nullptr) {
        panels.Remove(name);
    }
}

}  // namespace diceboard
