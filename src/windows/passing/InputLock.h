#pragma once

namespace diceboard {

// The curtains' way to the global input lock (GameManager::set_IsOpen): false makes the
// whole UI root untouchable until it is switched on again.
void SetInputOpen(bool open);

}  // namespace diceboard
