#pragma once

#include <string>
#include <string_view>

namespace diceboard {

// The game's web host and its three paths. The host is a setting (http:// or https://,
// no path); the paths are fixed. Until SetHost the URLs are empty and every request fails.
class ServerDefine {
  public:
    ServerDefine() = delete;

    // The server-key request of the login window.
    inline static std::string ServerList;
    // The server configuration.
    inline static std::string AreaList;
    // The activation steps.
    inline static std::string ActiveUrl;

    static constexpr std::string_view kServerListPath = "/api/jump_server";
    static constexpr std::string_view kAreaListPath = "/jump_version.json";
    static constexpr std::string_view kActiveUrlPath = "/api/jump_active";

    // Sets the three URLs from the host ("http://host:port" or "https://host"; a trailing
    // "/" is dropped). False (logged, URLs unchanged) for any other scheme.
    static bool SetHost(std::string_view host);
    static const std::string& Host() { return host_; }

    // Application identifier + "_v" + application version: the "User-Agent" of the web host.
    static std::string UserAgent();

  private:
    inline static std::string host_;
};

}  // namespace diceboard
