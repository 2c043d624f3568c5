#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace diceboard::platform::settings {

// The phone's stored settings: integers and texts by key, all in one file.
// Every change is written at once by replacing the file atomically (a
// temporary file of a unique name, fsync, rename), so a process killed at any
// moment leaves the earlier or the new contents, never a torn file. The file
// is readable by its owner only: it holds the login cookie; it is never read or
// written through a symbolic link (PrivateFile). Keys are opaque
// texts (a player's name is part of one); they never become paths. A file that
// cannot be read (corrupt, past kMaxFileBytes, or refused) is kept beside as "<file>.corrupt", the
// latest only, logged with that name, and the store starts empty. One process
// at a time uses a data directory (DataDirectory). Main thread only.
class StoredSettings {
  public:
    // The settings file "settings.dat" in the application's data directory,
    // opened on first use.
    static StoredSettings& Instance();

    // A larger file is refused as a corrupt one is, and never written: the game keeps a
    // few short values, and every save rewrites the whole file.
    static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

    // Reads `file` (a missing file is an empty store).
    explicit StoredSettings(std::filesystem::path file);

    // Switches to another file and reads it.
    void Open(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    // The value, or `defaultValue` when the key is missing or holds a text.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    // The value, or `defaultValue` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Store the value and save; true when saved. A value that would take the file past
    // kMaxFileBytes is refused (logged): the key keeps its earlier value, and later saves
    // go on. When the save fails otherwise (logged), the value stays for this run.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store; false (and an error in the log) when the file could
    // not be replaced or would be past kMaxFileBytes, in which case the file keeps
    // its earlier contents.
    bool Save();

    // The file format, exposed for tests.
    static std::string Serialize(
        const std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>& values);
    // std::nullopt when `text` is not a well-formed settings file.
    static std::optional<
        std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>>
    Parse(std::string_view text);

  private:
    using Value = std::variant<std::int32_t, std::string>;

    enum class WriteResult { Saved, TooLarge, Failed };

    void Load();
    bool Store(std::string_view key, Value value);
    WriteResult Write();
    // Moves a file that cannot be read to "<file>.corrupt" (replacing an older one).
    void KeepUnreadable(std::string_view why);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace diceboard::platform::settings
