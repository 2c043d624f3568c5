#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace diceboard::platform::app {

// Opens a web address or store page with the device. Headless there is nothing to open
// it with: the address is written to the log and remembered, so tests can read it.
// Addresses come from the web host and the server configuration, so only web links are
// opened (the store's page is one too): http and https with a host; anything else, a
// file or another application's scheme, is refused with a log line.
class UrlOpener {
  public:
    // False when the address was refused.
    static bool OpenURL(const std::string& url);
    // Whether OpenURL would open it.
    static bool Opens(std::string_view url);
    // Every address opened since the last Clear(), oldest first.
    static std::vector<std::string> opened();
    static void Clear();
};

}  // namespace diceboard::platform::app
