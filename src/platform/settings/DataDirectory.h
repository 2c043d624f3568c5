#pragma once

#include <filesystem>
#include <string>

namespace diceboard::platform::settings {

// The folder of the stored settings, the analytics records and the downloads, held by
// one client at a time: an exclusive lock (flock) on a file in it, kept for the whole
// life of the object, so that two clients never write the same files. The kernel
// drops the lock when the process ends, however it ends.
class DataDirectory {
  public:
    static constexpr const char* kLockFile = "diceboard.lock";

    // $XDG_DATA_HOME/diceboard when that variable holds an absolute path, else
    // ~/.local/share/diceboard; empty when no home directory is known.
    static std::filesystem::path Default();

    DataDirectory() = default;
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // Creates `dir` when missing (readable by its owner only) and takes its lock.
    // False when it cannot be created, another process holds it, or it is not safe to
    // keep the user's files in (unsafe()); error() says why and names the directory.
    bool Claim(const std::filesystem::path& dir);
    const std::string& error() const { return error_; }
    // The last Claim refused a directory that another user owns or that group or others
    // may write.
    bool unsafe() const { return unsafe_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    bool CheckOwnerOnly(const std::filesystem::path& dir);

    std::filesystem::path path_;
    std::string error_;
    int fd_ = -1;
    bool unsafe_ = false;
};

}  // namespace diceboard::platform::settings
