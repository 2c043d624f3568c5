#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace diceboard::platform::app {

// The files of the data directory: none is ever opened through a symbolic link, and each
// is readable by its owner only from the moment it exists, so that a link or a file
// planted in the folder never makes the client read, overwrite or re-mode another file.
class PrivateFile {
  public:
    enum class Status {
        Ok,
        // No such file.
        Missing,
        // There, but not readable as a file: a link, a folder, a device, or an I/O error.
        Unreadable,
        // Longer than the bound the caller gave.
        TooLarge,
    };

    struct ReadResult {
        Status status = Status::Missing;
        std::string text;
        // Why, when the status is not Ok.
        std::string error;
    };

    // The whole of a regular file, at most `maxBytes` of it held at any time.
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    // Replaces `file` with `data` atomically: a temporary file of a unique name beside it
    // (created exclusively, owner-only), written, synced and renamed over the file, then
    // the folder synced. Empty when done, else which step failed and why; the file then
    // keeps its earlier contents and no temporary file stays behind.
    static std::string Replace(const std::filesystem::path& file, std::string_view data);

    // A descriptor for appending to `file` (created owner-only when missing, made
    // owner-only when not), or -1 with `error` set when it is a link, not a regular
    // file, or cannot be opened.
    static int OpenForAppend(const std::filesystem::path& file, std::string& error);

    // Moves `file` to `aside` (replacing an older one) and makes what was moved
    // owner-only; a link is moved as it is, never followed. Empty when moved, else why.
    static std::string SetAside(const std::filesystem::path& file,
                                const std::filesystem::path& aside);

    static constexpr unsigned kMode = 0600;
};

}  // namespace diceboard::platform::app
