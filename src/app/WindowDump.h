#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIObject.h"

namespace diceboard::app {

// A text picture of what is on screen: every visible object under `root` (the UI
// root when none is given), one a line, indented by depth:
//   name kind [Pkg/Comp] "text" {controller=page}
// Hidden objects and everything below them are left out.
std::string DumpWindowTree(std::shared_ptr<platform::uikit::UIObject> root = nullptr);

}  // namespace diceboard::app
