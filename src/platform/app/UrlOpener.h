#pragma once

#include <string>
#include <vector>

namespace diceboard::platform::app {

// Opens a web address or store page with the device. Headless there is nothing to open
// it with: the address is written to the log and remembered, so tests can read it.
class UrlOpener {
  public:
    static void OpenURL(const std::string& url);
    // Every address opened since the last Clear(), oldest first.
    static std::vector<std::string> opened();
    static void Clear();
};

}  // namespace diceboard::platform::app
