#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIObject.h"

namespace diceboard::app {

// A text picture of what is on screen: every visible object under `root` (the UI
// root when none is given), one a line, indented by depth:
//   name kind [Pkg/Comp] "text" {controller=page}
// Hidden objects and everything below them are left out. Names and texts are
// printed terminal-safe (TerminalText).
std::string DumpWindowTree(std::shared_ptr<platform::uikit::UIObject> root = nullptr);

// The window tree, then every shown box of the engine's own UI, its nodes one a
// line in the same form ("name button", "name text \"label\"", "name node"); the
// names give the paths ScreenObject::Find reads ("MessageBox,Buttons,Ok").
std::string DumpScreen();

}  // namespace diceboard::app
