/*
 * Turns the text of an absolute URL into scheme, host, port and target, and answers what a
 * connection asks about them. Parse cuts from left to right: the scheme up to "://", the authority
 * up to the first '/', '?' or '#', and the remainder as the target. It gives up with nullopt at
 * the first part that breaks a rule, so a caller does not see a half-filled Url. Parse and
 * HostHeader share one table of default ports.
 */
#include "platform/http/Url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace diceboard::platform::http {

namespace {

std::uint16_t DefaultPort(std::string_view scheme) {
    return (scheme == "https" || scheme == "wss") ? 443 : 80;
}

// A URL never holds these as they are (they travel percent-encoded); a request line or
// header made from one would carry them.
bool HoldsControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and pass for a control byte.
        return byte <= 0x20 || byte == 0x7f;
    });
}

// Letters, digits, '-', '.' and the '_' some local names carry: what a host name holds.
bool IsHostName(std::string_view host) {
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_';
    });
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    std::size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0 || HoldsControlOrSpace(text)) {
        return std::nullopt;
    }
    Url url;
    url.scheme.assign(text.substr(0, colon));
    // Lower-casing comes first because the scheme test, DefaultPort and Secure all compare exact
    // lower-case text.
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" &&
        url.scheme != "wss") {
        return std::nullopt;
    }
    std::string_view rest = text.substr(colon + 3);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }

    std::string_view port_text;
    if (authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        url.host.assign(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port_text = after.substr(1);
        }
        in6_addr probe{};
        // Used purely as a syntax check; the parsed bytes are dropped. It refuses "[]" and
        // "[example.com]".
        if (inet_pton(AF_INET6, url.host.c_str(), &probe) != 1) {
            return std::nullopt;
        }
    } else {
        // "localhost:8080" splits at its last colon. An IPv6 address without brackets fails: "::1"
        // leaves the host ":", which IsHostName refuses.
        std::size_t port_colon = authority.rfind(':');
        if (port_colon != std::string_view::npos) {
            port_text = authority.substr(port_colon + 1);
            authority = authority.substr(0, port_colon);
        }
        url.host.assign(authority);
        if (!IsHostName(url.host)) {
            return std::nullopt;
        }
    }
    // IsHostName accepts an empty text, so ":80" gets this far and is turned down here.
    if (url.host.empty()) {
        return std::nullopt;
    }
    url.port = DefaultPort(url.scheme);
    if (!port_text.empty()) {
        unsigned value = 0;
        auto [ptr, ec] =
            std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
        // from_chars stops at the first byte that is not a digit, so "80a" leaves ptr short of the
        // end. 70000 parses but is over the port range, and an overflowing number sets ec.
        if (ec != std::errc() || ptr != port_text.data() + port_text.size() || value == 0 ||
            value > 65535) {
            return std::nullopt;
        }
        url.port = static_cast<std::uint16_t>(value);
    }

    std::size_t hash = tail.find('#');
    if (hash != std::string_view::npos) {
        tail = tail.substr(0, hash);
    }
    // An empty path is "/", which a bare query follows.
    if (tail.empty() || tail.front() == '?') {
        url.target.assign(1, '/').append(tail);
    } else {
        url.target.assign(tail);
    }
    return url;
}

std::string Url::HostHeader() const {
    std::string out;
    // A host name that passed Parse holds no colon, so one here marks an IPv6 literal, whose
    // brackets must come back to keep it apart from the port.
    if (host.find(':') != std::string::npos) {
        out.append(1, '[').append(host).append(1, ']');  // an IPv6 address
    } else {
        out = host;
    }
    if (port != DefaultPort(scheme)) {
        out += ':';
        out += std::to_string(port);
    }
    return out;
}

bool Url::HostIsAddress() const {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

}  // namespace diceboard::platform::http
