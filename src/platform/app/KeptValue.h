#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace diceboard::platform::app {

// A short value an installation keeps for good in a file of its data directory (its
// device identifier, its login identity): read when there, made and written owner-only
// when not. What another program may have left there is treated as it deserves: a file
// that does not hold such a value is set aside as "<file>.corrupt" (logged) and a new
// value made; a file that is there but cannot be read (a link, a folder, an I/O error)
// is refused and kept, so that the installation's identity never changes silently. The
// value itself is never logged.
class KeptValue {
  public:
    struct Kind {
        // The file in the data directory.
        std::string fileName;
        // What the value is, for the log ("the device identifier").
        std::string what;
        // The log tag ("[Device]").
        std::string tag;
        std::function<bool(const std::string&)> wellFormed;
        std::function<std::string()> make;
    };

    // The value kept in `dataDir`. When there is none (or the one there is malformed),
    // `first` when it is given and well formed, else a new one, written beside and
    // renamed into place; when it cannot be written it serves this run alone (logged).
    // std::nullopt (logged as an error naming the file) when the file is there but
    // cannot be read.
    static std::optional<std::string> LoadOrCreate(const std::filesystem::path& dataDir,
                                                   const Kind& kind,
                                                   const std::string& first = {});

    // Bytes a kept file may hold; the values are far shorter.
    static constexpr std::size_t kMaxFileBytes = 4096;
};

}  // namespace diceboard::platform::app
