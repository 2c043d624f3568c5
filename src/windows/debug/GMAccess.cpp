/*
 * Looks the entry up on each call; a null entry gives false.
 */
#include "windows/debug/GMAccess.h"

#include "game/GameManager.h"

namespace diceboard {

bool GMAccess::IsGm() {
    auto entry = GameManager::Instance().ServerInfo(false);
    return entry != nullptr && entry->Int("is_gm").value_or(0) == 1;
}

}  // namespace diceboard
