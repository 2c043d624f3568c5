#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace diceboard::platform::app {

// The account an installation logs in with when no account id is typed: a secret of its
// own, made at random once and kept owner-only in the data directory beside the device
// identifier. Unlike the device identifier (sent to the web host, the game server and
// the plug-in, and shown in logs), it goes nowhere but into the login, so that seeing
// the device identifier is no way to log in as its player.
class LoginIdentity {
  public:
    // The identity kept in `dataDir`; when there is none, `earlier` (the account this
    // installation already logged in with, when it had one) or a new random one, written
    // owner-only. Malformed and unreadable files are handled as KeptValue says.
    static std::optional<std::string> LoadOrCreate(const std::filesystem::path& dataDir,
                                                   const std::string& earlier = {});

    static constexpr const char* kFileName = "login-id";
    // The account form of a nameless login, followed by random hexadecimal digits.
    static constexpr const char* kPrefix = "KQZ";
    static constexpr std::size_t kRandomDigits = 32;
    static constexpr std::size_t kMaxLength = 256;

    // One line of 1 to kMaxLength bytes without control bytes: what the login sends as
    // its account id.
    static bool IsWellFormed(const std::string& identity);
};

}  // namespace diceboard::platform::app
