#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace diceboard {

// File and folder operations on the device's paths. The Safe operations catch every
// failure, write it to the error log with the path and the failure's text, and answer
// false or nothing; the others let failures reach the caller (std::filesystem errors).
// Listings go folder by folder, names in order within a folder.
class FileHelper {
  public:
    FileHelper() = delete;

    // Appends the folder's files, then those of each subfolder at all depths.
    static void GetAllFiles(std::vector<std::string>& list, const std::string& folder);
    // Deletes every subfolder with its contents, then every file; the folder stays.
    static void CleanDirectory(const std::string& folder);
    // Copies the folder's files, replacing, then its subfolders, at all depths; nothing
    // when `from` does not exist. Throws std::invalid_argument "父目录不能拷贝到子目录！"
    // before copying anything when `to` is `from` or lies inside it.
    static void CopyDirectory(const std::string& from, const std::string& to);
    static void CheckDirAndCreateWhenNeeded(const std::string& folder);
    // True when it had to create the file's folder.
    static bool CheckFileAndCreateDirWhenNeeded(const std::string& file);
    // Every "\" becomes "/".
    static std::string ToForwardSlashes(std::string_view path);
    // Every "/" becomes "\".
    static std::string FormatToSysFilePath(std::string_view path);
    // ".png": the extension, dot included, in lower case; empty when there is none.
    static std::string GetFileExtension(std::string_view path);
    // Nothing for an empty path; the files below the folder, all of them or (with
    // extensions) those whose extension is in the list (exclude false) or is not.
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(
        const std::string& folder, const std::optional<std::vector<std::string>>& extensions,
        bool exclude = false);
    // Nothing for an empty path; the files below the folder whose names match the
    // pattern ("*" any run, "?" one character).
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(
        const std::string& folder, std::string_view pattern);
    static std::vector<std::string> GetAllFilesInFolder(const std::string& folder);
    static std::vector<std::string> GetAllDirsInFolder(const std::string& folder);

    static bool SafeWriteAllBytes(const std::string& file, std::span<const std::uint8_t> bytes);
    static bool SafeWriteAllLines(const std::string& file, std::span<const std::string> lines);
    static bool SafeWriteAllText(const std::string& file, std::string_view text);
    // Deletes the file, then writes the lines.
    static void SafeWriteAllLinesEx(const std::string& file, std::span<const std::string> texts);
    // The same with the full name of each type as one line.
    static void SafeWriteAllLinesEx(const std::string& file,
                                    std::span<const std::type_info* const> types);
    static std::optional<std::vector<std::uint8_t>> SafeReadAllBytes(const std::string& file);
    static std::optional<std::vector<std::string>> SafeReadAllLines(const std::string& file);
    static std::optional<std::string> SafeReadAllText(const std::string& file);
    // True also when there was nothing to delete.
    static bool SafeDeleteFile(const std::string& file);
    // Deletes the files, the subfolders and the folder itself.
    static void DeleteDirectory(const std::string& folder);
    // Deletes the folder when it exists and creates it empty.
    static bool SafeClearDir(const std::string& folder);
    static bool SafeDeleteDir(const std::string& folder);
    // False for an empty `from`; true also when `from` does not exist.
    static bool SafeRenameFile(const std::string& from, const std::string& to);
    // False for an empty or missing `from`.
    static bool SafeCopyFile(const std::string& from, const std::string& to);
};

}  // namespace diceboard
