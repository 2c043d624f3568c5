/*
 * Derives the request URLs from one configured host and builds the User-Agent text. SetHost checks
 * the scheme before it changes anything, so a refused host leaves the earlier one in force.
 */
#include "shell/ServerDefine.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace diceboard {

bool ServerDefine::SetHost(std::string_view host) {
    if (!host.starts_with("http://") && !host.starts_with("https://")) {
        platform::Log::Errorf("[ServerDefine] the web host must be an http:// or https:// URL: {}",
                              host);
        return false;
    }
    // Each path begins with a slash, so every trailing one is dropped from the host.
    while (host.ends_with('/')) {
        host.remove_suffix(1);
    }
    host_ = std::string(host);
    ServerList = host_ + std::string(kServerListPath);
    AreaList = host_ + std::string(kAreaListPath);
    ActiveUrl = host_ + std::string(kActiveUrlPath);
    return true;
}

std::string ServerDefine::UserAgent() {
    const auto& app = platform::app::Application::Instance();
    return app.identifier() + "_v" + app.version();
}

}  // namespace diceboard
