/*
 * Hands the flag straight to GameManager and keeps no count, so the last call decides.
 */
#include "windows/passing/InputLock.h"

#include "shell/GameManager.h"

namespace diceboard {

void SetInputOpen(bool open) {
    GameManager::Instance().set_IsOpen(open);
}

}  // namespace diceboard
