#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/ServerTable.h"

namespace diceboard {

// A server configuration that cannot be read.
class ServerConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The server configuration read from the web host's JSON text.
struct ServerConfig {
    std::shared_ptr<const ServerTable> servers;
    // The release and the review server key (empty when the key is missing).
    std::string release;
    std::string review;
    // The "package" object; nullptr when there is none.
    std::shared_ptr<const ServerTable> package;

    // The largest configuration read, and so the largest reply its request accepts.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // Every scalar is taken through its text form: texts as they are, numbers in their
    // plain decimal form, true/false as "True"/"False", null as the empty text; objects
    // keep their table; arrays read as absent. The release key is "release_<version>"
    // when present, else "release"; the review key likewise. Throws ServerConfigError
    // for text that is not a JSON object, a missing "servers" object, neither a release
    // nor a review key, or a text of more than kMaxBytes, nested more than 32 levels
    // deep or holding more than 4096 values.
    static ServerConfig Parse(std::string_view text, std::string_view appVersion);
};

}  // namespace diceboard
