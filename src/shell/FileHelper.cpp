/*
 * Wraps std::filesystem and binary file streams into folder listings, whole-file reads and writes,
 * and copies and deletes of folder trees. Listings and tree walks start from one sorted scan of a
 * folder, so their order does not depend on the file system. Writes first create the parent folder
 * and add owner permissions, then replace the whole content; reads share one helper that turns a
 * missing file into an empty optional. The internal helpers throw, and the Safe methods catch, log
 * the path with the reason and return a failure value. No state is kept between calls.
 */
#include "shell/FileHelper.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/Log.h"
#include "shell/TextFormat.h"
#include "shell/TypeNames.h"

namespace diceboard {
namespace {

namespace fs = std::filesystem;

void Fail(std::string_view message, std::initializer_list<FormatArg> args) {
    platform::Log::Error(FormatText(message, args));
}

// Entries of one folder, by name.
std::vector<fs::path> Entries(const fs::path& folder, bool directories) {
    std::vector<fs::path> out;
    // Throws when the folder is missing or cannot be opened. Whatever is not a directory counts as
    // a file here.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory() == directories) {
            out.push_back(entry.path());
        }
    }
    // directory_iterator promises no order, so the names are sorted. The list is complete before
    // it is returned, which lets callers delete entries while looping over it.
    std::sort(out.begin(), out.end());
    return out;
}

// With b.txt and a/c.txt in the folder, b.txt comes first: files at one level go before anything
// deeper. Results are appended, so earlier content of the list stays.
void CollectFiles(const fs::path& folder, std::vector<std::string>& out) {
    for (const auto& file : Entries(folder, false)) {
        out.push_back(file.string());
    }
    for (const auto& sub : Entries(folder, true)) {
        CollectFiles(sub, out);
    }
}

// A parent comes before its children: a, a/x, then b.
void CollectDirs(const fs::path& folder, std::vector<std::string>& out) {
    for (const auto& sub : Entries(folder, true)) {
        out.push_back(sub.string());
        CollectDirs(sub, out);
    }
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// A file may have been made read-only; writes and deletes need it writable again.
void ResetAttributes(const fs::path& file) {
    // The add option keeps the permission bits already set. The call throws on a missing path, so
    // callers check existence first or take the path from a listing.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
}

// Walks both strings once and remembers only the latest '*' for going back; letter case counts.
// For "abcb" and "a*b", the star is at 1 and 'b' matches, but the pattern ends with "cb" left
// over. The star then takes "b", then "bc", and the last 'b' completes the match.
bool Matches(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            // The star starts by covering nothing; mark is where the name resumes after it.
            mark = n;
        } else if (star != std::string_view::npos) {
            // Mismatch after a star: let the star take one more character and retry the pattern
            // just behind it.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end can stand for nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Whether `inner` is `outer` or lies below it, letter case ignored.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Makes both paths absolute and resolves "." and ".." by text alone, so that different
    // spellings of one place compare equal.
    auto a = fs::absolute(inner).lexically_normal();
    auto b = fs::absolute(outer).lexically_normal();
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi) {
        if (bi->empty()) {
            continue;  // the trailing separator of "dir/"
        }
        // Compares whole path components, so "/data/ab" is not taken as lying inside "/data/a".
        // Running out of inner components means inner is higher up than outer.
        if (ai == a.end() || Lower(ai->string()) != Lower(bi->string())) {
            return false;
        }
        ++ai;
    }
    return true;
}

void CopyTree(const fs::path& from, const fs::path& to) {
    // Creating the target first gives copy_file a folder to write into, and also carries over
    // empty folders.
    fs::create_directories(to);
    for (const auto& file : Entries(from, false)) {
        fs::copy_file(file, to / file.filename(), fs::copy_options::overwrite_existing);
    }
    for (const auto& sub : Entries(from, true)) {
        CopyTree(sub, to / sub.filename());
    }
}

// Accepts "\n", "\r\n" and a lone "\r". "a\r\nb\n\nc" gives "a", "b", "" and "c".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            line.clear();
            // Skips the "\n" of a "\r\n" pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    // Only a last line without a line break is still pending here; "a\n" gives one line, not two.
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

void PrepareWrite(const std::string& file) {
    FileHelper::CheckFileAndCreateDirWhenNeeded(file);
    if (fs::exists(file)) {
        ResetAttributes(file);
    }
}

void WriteFile(const std::string& file, std::string_view bytes) {
    // Binary mode keeps line breaks as given; trunc drops the old content at once, so a write that
    // fails later does not bring it back.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot open the file for writing");
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error such as a full disk may show only now; the stream is
    // tested again afterwards.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the file");
    }
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open the file for reading");
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("cannot read the file");
    }
    return bytes;
}

// Nothing for an empty path or a missing file; otherwise the readable file's bytes.
std::optional<std::string> SafeRead(const std::string& file, std::string_view message) {
    if (file.empty() || !fs::exists(file)) {
        return std::nullopt;
    }
    try {
        // Adds owner read permission before opening; the changed permissions remain after the
        // read.
        ResetAttributes(file);
        return ReadFile(file);
    } catch (const std::exception& e) {
        Fail(message, {file, e.what()});
        return std::nullopt;
    }
}

}  // namespace

void FileHelper::GetAllFiles(std::vector<std::string>& list, const std::string& folder) {
    CollectFiles(folder, list);
}

void FileHelper::CleanDirectory(const std::string& folder) {
    for (const auto& sub : Entries(folder, true)) {
        fs::remove_all(sub);
    }
    for (const auto& file : Entries(folder, false)) {
        fs::remove(file);
    }
}

void FileHelper::CopyDirectory(const std::string& from, const std::string& to) {
    // CopyTree creates the target before it lists the source's subfolders, so a target inside the
    // source would be copied into itself over and over. The check comes before the existence test
    // and therefore throws for a missing source too.
    if (IsWithin(to, from)) {
        throw std::invalid_argument("父目录不能拷贝到子目录！");
    }
    if (!fs::exists(from)) {
        return;
    }
    CopyTree(from, to);
}

void FileHelper::CheckDirAndCreateWhenNeeded(const std::string& folder) {
    if (!folder.empty() && !fs::exists(folder)) {
        fs::create_directories(folder);
    }
}

bool FileHelper::CheckFileAndCreateDirWhenNeeded(const std::string& file) {
    if (file.empty()) {
        return false;
    }
    fs::path folder = fs::path(file).parent_path();
    // A bare name such as "save.dat" has no parent path and needs no folder.
    if (folder.empty() || fs::exists(folder)) {
        return false;
    }
    fs::create_directories(folder);
    return true;
}

std::string FileHelper::ToForwardSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string FileHelper::FormatToSysFilePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string FileHelper::GetFileExtension(std::string_view path) {
    size_t dot = path.find_last_of('.');
    size_t separator = path.find_last_of("/\\");
    // The dot must belong to the last component: in "v1.2/readme" the dot at 2 precedes the
    // separator at 4, so there is no extension. "name." has none either, while "pics/A.PNG" gives
    // ".png".
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator) ||
        dot + 1 == path.size()) {
        return {};
    }
    return Lower(std::string(path.substr(dot)));
}

std::optional<std::vector<std::string>> FileHelper::GetSpecifyFilesInFolder(
    const std::string& folder, const std::optional<std::vector<std::string>>& extensions,
    bool exclude) {
    if (folder.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> files = GetAllFilesInFolder(folder);
    // Without a list, exclude has no effect.
    if (!extensions) {
        return files;
    }
    std::vector<std::string> out;
    for (auto& file : files) {
        std::string extension = GetFileExtension(file);
        // The comparison is exact and the file's extension is already lower case, so list entries
        // must look like ".png". A file without an extension is looked up as an empty string.
        bool listed =
            std::find(extensions->begin(), extensions->end(), extension) != extensions->end();
        // With ".png" listed, a.png is kept when exclude is false and dropped when it is true;
        // b.txt goes the other way.
        if (listed != exclude) {
            out.push_back(std::move(file));
        }
    }
    return out;
}

std::optional<std::vector<std::string>> FileHelper::GetSpecifyFilesInFolder(
    const std::string& folder, std::string_view pattern) {
    if (folder.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (auto& file : GetAllFilesInFolder(folder)) {
        // Only the file name is matched, not the folders leading to it.
        if (Matches(fs::path(file).filename().string(), pattern)) {
            out.push_back(std::move(file));
        }
    }
    return out;
}

std::vector<std::string> FileHelper::GetAllFilesInFolder(const std::string& folder) {
    std::vector<std::string> out;
    CollectFiles(folder, out);
    return out;
}

std::vector<std::string> FileHelper::GetAllDirsInFolder(const std::string& folder) {
    std::vector<std::string> out;
    CollectDirs(folder, out);
    return out;
}

bool FileHelper::SafeWriteAllBytes(const std::string& file, std::span<const std::uint8_t> bytes) {
    if (file.empty()) {
        return false;
    }
    try {
        PrepareWrite(file);
        WriteFile(file,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    } catch (const std::exception& e) {
        Fail("SafeWriteAllBytes failed! path = {0} with err = {1}", {file, e.what()});
        return false;
    }
}

bool FileHelper::SafeWriteAllLines(const std::string& file, std::span<const std::string> lines) {
    if (file.empty()) {
        return false;
    }
    try {
        PrepareWrite(file);
        std::string text;
        // The text is built in full before the file is opened. The last line gets a line break
        // too, and no lines at all produce an empty file.
        for (const auto& line : lines) {
            text += line;
            text += '\n';
        }
        WriteFile(file, text);
        return true;
    } catch (const std::exception& e) {
        Fail("SafeWriteAllLines failed! path = {0} with err = {1}", {file, e.what()});
        return false;
    }
}

bool FileHelper::SafeWriteAllText(const std::string& file, std::string_view text) {
    if (file.empty()) {
        return false;
    }
    try {
        PrepareWrite(file);
        WriteFile(file, text);
        return true;
    } catch (const std::exception& e) {
        Fail("SafeWriteAllText failed! path = {0} with err = {1}", {file, e.what()});
        return false;
    }
}

void FileHelper::SafeWriteAllLinesEx(const std::string& file, std::span<const std::string> texts) {
    // A failed delete is logged, and the write is still tried.
    SafeDeleteFile(file);
    SafeWriteAllLines(file, texts);
}

void FileHelper::SafeWriteAllLinesEx(const std::string& file,
                                     std::span<const std::type_info* const> types) {
    std::vector<std::string> names;
    for (const std::type_info* type : types) {
        // Null entries are skipped and leave no blank line.
        if (type != nullptr) {
            names.push_back(DemangleTypeName(*type));
        }
    }
    // A vector of strings selects the overload for text lines, so this does not call itself.
    SafeWriteAllLinesEx(file, names);
}

std::optional<std::vector<std::uint8_t>> FileHelper::SafeReadAllBytes(const std::string& file) {
    auto bytes = SafeRead(file, "SafeReadAllBytes failed! path = {0} with err = {1}");
    if (!bytes) {
        return std::nullopt;
    }
    // An existing empty file gives an empty vector, which callers can tell apart from no value.
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::string>> FileHelper::SafeReadAllLines(const std::string& file) {
    auto text = SafeRead(file, "SafeReadAllLines failed! path = {0} with err = {1}");
    if (!text) {
        return std::nullopt;
    }
    return SplitLines(*text);
}

std::optional<std::string> FileHelper::SafeReadAllText(const std::string& file) {
    return SafeRead(file, "SafeReadAllText failed! path = {0} with err = {1}");
}

bool FileHelper::SafeDeleteFile(const std::string& file) {
    try {
        if (!file.empty() && fs::exists(file)) {
            ResetAttributes(file);
            fs::remove(file);
        }
        return true;
    } catch (const std::exception& e) {
        Fail("SafeDeleteFile failed! path = {0} with err: {1}", {file, e.what()});
        return false;
    }
}

// Errors reach the caller, and what was deleted before one stays deleted.
void FileHelper::DeleteDirectory(const std::string& folder) {
    for (const auto& file : Entries(folder, false)) {
        ResetAttributes(file);
        fs::remove(file);
    }
    for (const auto& sub : Entries(folder, true)) {
        DeleteDirectory(sub.string());
    }
    // fs::remove takes only an empty directory, so this must come after the files and subfolders
    // are gone.
    fs::remove(folder);
}

bool FileHelper::SafeClearDir(const std::string& folder) {
    try {
        // An empty path counts as success and touches nothing.
        if (folder.empty()) {
            return true;
        }
        if (fs::exists(folder)) {
            DeleteDirectory(folder);
        }
        // Also creates missing parents, so a folder that did not exist is made here.
        fs::create_directories(folder);
        return true;
    } catch (const std::exception& e) {
        Fail("SafeClearDir failed! path = {0} with err = {1}", {folder, e.what()});
        return false;
    }
}

bool FileHelper::SafeDeleteDir(const std::string& folder) {
    try {
        if (!folder.empty() && fs::exists(folder)) {
            DeleteDirectory(folder);
        }
        return true;
    } catch (const std::exception& e) {
        Fail("SafeDeleteDir failed! path = {0} with err: {1}", {folder, e.what()});
        return false;
    }
}

bool FileHelper::SafeRenameFile(const std::string& from, const std::string& to) {
    if (from.empty()) {
        return false;
    }
    try {
        if (fs::exists(from)) {
            ResetAttributes(from);
            // The target's folder is not created here; if it is missing, rename throws and the
            // result is false.
            fs::rename(from, to);
        }
        return true;
    } catch (const std::exception& e) {
        Fail("SafeRenameFile failed! path = {0} with err: {1}", {from, e.what()});
        return false;
    }
}

bool FileHelper::SafeCopyFile(const std::string& from, const std::string& to) {
    if (from.empty() || !fs::exists(from)) {
        return false;
    }
    try {
        CheckFileAndCreateDirWhenNeeded(to);
        // An existing target must be writable before it can be overwritten; the source's
        // permissions are left alone.
        if (fs::exists(to)) {
            ResetAttributes(to);
        }
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return true;
    } catch (const std::exception& e) {
        Fail("SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}",
             {from, to, e.what()});
        return false;
    }
}

}  // namespace diceboard
