/*
 * Builds both reply bodies as JSON text through nlohmann::json, which escapes the strings put into
 * them, such as the host that prefixes the picture's address.
 */
#include "WebHostReplies.h"

#include <nlohmann/json.hpp>

namespace diceboard::devserver {

std::string WebHostReplies::IconAdFlag() {
    return nlohmann::json{{"data", {{"first_order", 1}, {"video_limit", 20}}}}.dump();
}

std::string WebHostReplies::LogoPage(const std::string& host) {
    return nlohmann::json{{"logo",
                           {{"logo", host + "/promo.png"},
                            {"link", "https://play.example.com/store/apps/details?id=dev.promo"},
                            {"id", "1"}}}}
        .dump();
}

}  // namespace diceboard::devserver
