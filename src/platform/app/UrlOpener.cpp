#include "platform/app/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool UrlOpener::Opens(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (StartsWithNoCase(url, scheme)) {
            rest = url.substr(scheme.size());
            break;
        }
    }
    // A host must follow; a control byte or a blank has no place in a link, and one
    // handed on to the device's opener could split the address it sees.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

bool UrlOpener::OpenURL(const std::string& url) {
    if (!Opens(url)) {
        Log::Warningf("[app] refused to open {}: only http and https links are opened", url);
        return false;
    }
    Log::Infof("[app] open url {}", url);
    Opened().push_back(url);
    return true;
}

std::vector<std::string> UrlOpener::opened() {
    return Opened();
}

void UrlOpener::Clear() {
    Opened().clear();
}

}  // namespace diceboard::platform::app
