#pragma once

#include <filesystem>
#include <string>

namespace diceboard::platform::app {

// The device identifier of an installation that was given none: made once at random and
// kept in the data directory, so each installation answers with its own identifier, the
// same on every run, as a phone does.
class InstallationId {
  public:
    // The identifier kept in `dataDir`, made and written (owner-only) when there is none
    // or what is there is not one; when it cannot be written the new one serves this run
    // alone (logged).
    static std::string LoadOrCreate(const std::filesystem::path& dataDir);

    // The file in the data directory.
    static constexpr const char* kFileName = "device-id";
    // 32 lower-case hexadecimal digits.
    static bool IsWellFormed(const std::string& id);
};

}  // namespace diceboard::platform::app
