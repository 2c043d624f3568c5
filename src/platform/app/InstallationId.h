#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace diceboard::platform::app {

// The device identifier of an installation that was given none: made once at random and
// kept in the data directory, so each installation answers with its own identifier, the
// same on every run, as a phone does.
class InstallationId {
  public:
    // The identifier kept in `dataDir`, made and written (owner-only) when there is none;
    // what is there but is not one is set aside as "device-id.corrupt" (logged) and
    // replaced; when it cannot be written the new one serves this run alone (logged).
    // std::nullopt (logged) when the file is there but cannot be read: it is kept, and
    // the installation does not silently become another device.
    static std::optional<std::string> LoadOrCreate(const std::filesystem::path& dataDir);

    // The file in the data directory.
    static constexpr const char* kFileName = "device-id";
    static constexpr std::size_t kDigits = 32;
    // 32 lower-case hexadecimal digits.
    static bool IsWellFormed(const std::string& id);
    // `digits` lower-case hexadecimal digits from the system's random source.
    static std::string RandomHex(std::size_t digits);
};

}  // namespace diceboard::platform::app
