#pragma once

#include <memory>

#include "ui/FUI.h"

namespace diceboard {

// Closes this very window. The window manager records one window per name, so a second
// window of a name (a second confirm box, a second curtain) is not recorded and closing
// it by name would close the first one instead; such a window is disposed here and its
// name announced as closed, as the manager does for a recorded one.
void CloseWindow(const std::shared_ptr<FUI>& window);

}  // namespace diceboard
