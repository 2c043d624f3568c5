#pragma once

#include <string>

namespace diceboard {

// Closes the window recorded under `name`, if one is. The window manager's Remove(name)
// announces a close even when nothing of that name is recorded, so a window that has
// closed itself and then removes its name would announce its one close twice (and move
// on whatever waits for closes, such as the start-up pop-ups, by two).
void RemoveRecorded(const std::string& name);

}  // namespace diceboard
