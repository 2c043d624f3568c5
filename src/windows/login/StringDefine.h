#pragma once

#include <string_view>

namespace diceboard {

// Fixed texts of the login window.
class StringDefine {
  public:
    StringDefine() = delete;
    // The server list's title while no server is chosen.
    static constexpr std::string_view selectServ = "请选择服务器";
};

}  // namespace diceboard
