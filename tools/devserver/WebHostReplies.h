#pragma once

#include <string>

namespace diceboard::devserver {

// The dev web host's answers to the player's requests besides the server list: the
// icon-advert flag and the cross-promotion page.
class WebHostReplies {
  public:
    WebHostReplies() = delete;

    // Every player may see icon adverts once it has watched more than 20 videos.
    static std::string IconAdFlag();
    // One promotion, its picture on the web host itself (`host`: "http://127.0.0.1:PORT").
    static std::string LogoPage(const std::string& host);
};

}  // namespace diceboard::devserver
