#pragma once

namespace diceboard {

// What the window manager needs of the main window ("MainUI"), which lives in a higher
// layer: the page of its bottom bar's controller (page 1 means the main screen is not
// the one in front).
class IMainWindow {
  public:
    virtual ~IMainWindow() = default;
    virtual int MainBottomPage() const = 0;
};

}  // namespace diceboard
