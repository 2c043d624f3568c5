#include "platform/app/UrlOpener.h"

#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

}  // namespace

void UrlOpener::OpenURL(const std::string& url) {
    Log::Infof("[app] open url {}", url);
    Opened().push_back(url);
}

std::vector<std::string> UrlOpener::opened() {
    return Opened();
}

void UrlOpener::Clear() {
    Opened().clear();
}

}  // namespace diceboard::platform::app
