#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace diceboard::platform::http {

// An absolute http, https, ws or wss URL split into what a connection needs.
class Url {
  public:
    // nullopt for another scheme, a missing host, a host name with a byte no host name
    // holds (only letters, digits, '-', '.' and '_'), a bad port, user info, or a
    // control byte or space anywhere.
    static std::optional<Url> Parse(std::string_view text);

    std::string scheme;  // lower case: "http", "https", "ws" or "wss"
    std::string host;    // IPv6 literals without their brackets
    std::uint16_t port = 0;
    std::string target = "/";  // path and query; the fragment is dropped

    // https and wss run over TLS.
    bool Secure() const { return scheme == "https" || scheme == "wss"; }
    // The Host header: host, plus ":port" when it is not the scheme's default.
    std::string HostHeader() const;
    // True when `host` is an IPv4 or IPv6 literal.
    bool HostIsAddress() const;
};

}  // namespace diceboard::platform::http
