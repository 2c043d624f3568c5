/*
 * Keeps integer and text settings in memory and writes the whole set to one text file after each
 * change. Loading goes through Parse, which accepts a file whole or not at all; one that fails is
 * moved aside and the store starts empty. The setters share Store, which takes back a value that
 * would make the file too large. Keys and texts are escaped, so the format can be split on blanks
 * and newlines.
 */
#include "platform/settings/StoredSettings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/app/PrivateFile.h"
#include "platform/core/Log.h"

namespace diceboard::platform::settings {
namespace {

// The first line must match this exactly, number included, so changing it makes Parse reject
// existing files.
constexpr std::string_view kHeader = "diceboard-settings 1";

// Bytes outside printable ASCII, the blank and the backslash are written as
// \xHH, so any key or text fits on one line and round-trips.
std::string Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, byte 0xe9 would be negative and c >> 4 would index before the
        // start of kHex.
        auto c = static_cast<unsigned char>(ch);
        // The blank, 0x20, fails the first test, so "a b" is written as a\x20b.
        if (c > 0x20 && c < 0x7f && c != '\\') {
            out.push_back(ch);
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        }
    }
    return out;
}

// Takes only the lowercase digits that Escape writes; -1 stands for anything else.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // An escape takes four characters. A text ending in \x4 has only three left and is refused
        // before the digits are read.
        if (text.size() - i < 4 || text[i + 1] != 'x') {
            return std::nullopt;
        }
        int hi = HexDigit(text[i + 2]);
        int lo = HexDigit(text[i + 3]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // For \x41 this is 4 * 16 + 1 = 65, the letter A.
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Three here and one from the loop's ++i pass the whole escape.
        i += 3;
    }
    return out;
}

}  // namespace

StoredSettings& StoredSettings::Instance() {
    // The data path is read once, on the first call; a later change of it does not move the store.
    static StoredSettings* settings =  // lives for the whole process
        new StoredSettings(app::Application::Instance().persistentDataPath() / "settings.dat");
    return *settings;
}

StoredSettings::StoredSettings(std::filesystem::path file) {
    Open(std::move(file));
}

void StoredSettings::Open(std::filesystem::path file) {
    file_ = std::move(file);
    Load();
}

void StoredSettings::Load() {
    // Values in memory are dropped, not merged, also when the new file is missing or unreadable.
    values_.clear();
    auto read = app::PrivateFile::Read(file_, kMaxFileBytes);
    if (read.status == app::PrivateFile::Status::Missing) {
        return;  // no file yet: an empty store
    }
    if (read.status != app::PrivateFile::Status::Ok) {
        KeepUnreadable(read.error);
        return;
    }
    auto parsed = Parse(read.text);
    if (!parsed) {
        KeepUnreadable("corrupt");
        return;
    }
    values_ = std::move(*parsed);
}

void StoredSettings::KeepUnreadable(std::string_view why) {
    // Moved aside rather than overwritten by the next save: the saved account in it
    // may still be recovered by hand. Only the latest such file is kept, owner-only: it
    // may hold the login cookie.
    std::filesystem::path kept = file_;
    // += extends the file name where / would add a folder: settings.dat becomes
    // settings.dat.corrupt.
    kept += ".corrupt";
    if (std::string error = app::PrivateFile::SetAside(file_, kept); !error.empty()) {
        Log::Errorf(
            "[settings] {} cannot be read ({}) nor kept as {}: {}; starting with empty "
            "settings",
            file_.string(), why, kept.string(), error);
        return;
    }
    Log::Errorf("[settings] {} cannot be read ({}); kept as {}; starting with empty settings",
                file_.string(), why, kept.string());
}

std::int32_t StoredSettings::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    // A key that holds text counts as absent here, so the caller gets the default instead of a
    // std::bad_variant_access.
    if (it == values_.end() || !std::holds_alternative<std::int32_t>(it->second)) {
        return defaultValue;
    }
    return std::get<std::int32_t>(it->second);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(it->second);
}

bool StoredSettings::SetInt(std::string_view key, std::int32_t value) {
    return Store(key, Value(value));
}

bool StoredSettings::SetString(std::string_view key, std::string_view value) {
    return Store(key, Value(std::string(value)));
}

// Puts the value into the map first, because Write serialises the map, and undoes that when the
// result would be too large. True means saved; after a disk error the value stays in memory and
// goes out with the next save that works.
bool StoredSettings::Store(std::string_view key, Value value) {
    auto it = values_.find(key);
    std::optional<Value> earlier;
    if (it != values_.end()) {
        earlier = std::move(it->second);
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    // Write only reads the map, so the iterator is still valid for the undo below.
    const WriteResult result = Write();
    if (result != WriteResult::TooLarge) {
        return result == WriteResult::Saved;  // kept for the run when the disk failed
    }
    // A value that cannot be saved is refused, so that it does not make every later
    // save of the run fail as well.
    if (earlier) {
        it->second = std::move(*earlier);
    } else {
        values_.erase(it);
    }
    return false;
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing, so the file is not written.
    if (it != values_.end()) {
        values_.erase(it);
        Save();
    }
}

void StoredSettings::DeleteAll() {
    values_.clear();
    Save();
}

// With the text name = "a b" and the integer volume = 5, the lines after the header are "s name
// a\x20b", "i volume 5" and "end 2". The map's key order makes equal values give equal files.
std::string StoredSettings::Serialize(
    const std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out += "i " + Escape(key) + ' ' + std::to_string(*i) + '\n';
        } else {
            out += "s " + Escape(key) + ' ' + Escape(std::get<std::string>(value)) + '\n';
        }
    }
    // The count closes the file: a file cut short is recognised as corrupt.
    out += "end " + std::to_string(values.size()) + '\n';
    return out;
}

std::optional<std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>>
StoredSettings::Parse(std::string_view text) {
    std::map<std::string, Value, std::less<>> values;
    std::size_t pos = 0;
    auto nextLine = [&](std::string_view& line) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            return false;  // every line, the last included, ends with a newline
        }
        line = text.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kHeader) {
        return std::nullopt;
    }
    while (nextLine(line)) {
        if (line.starts_with("end ")) {
            std::string_view count = line.substr(4);
            std::size_t n = 0;
            auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
            // The count is compared with the map, not with the lines read, so a repeated key
            // shows: three lines with one key twice leave two values against "end 3". Nothing may
            // follow the closing line either.
            if (ec != std::errc() || p != count.data() + count.size() || n != values.size() ||
                pos != text.size()) {
                return std::nullopt;
            }
            return values;
        }
        // The length comes first because two characters are read after it; an empty line therefore
        // makes the file corrupt.
        if (line.size() < 2 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ') {
            return std::nullopt;
        }
        std::string_view rest = line.substr(2);
        // An escaped key holds no blank, so the first one ends it. An empty key puts that blank at
        // position 0 and an empty text leaves nothing after it; both are valid.
        std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            return std::nullopt;
        }
        auto key = Unescape(rest.substr(0, blank));
        std::string_view raw = rest.substr(blank + 1);
        if (!key) {
            return std::nullopt;
        }
        if (line[0] == 'i') {
            std::int32_t v = 0;
            auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            // from_chars stops at the first character that does not fit, so the end is compared to
            // refuse a tail as in "12x". A number beyond 32 bits sets ec and is refused, not
            // wrapped.
            if (ec != std::errc() || p != raw.data() + raw.size()) {
                return std::nullopt;
            }
            values.insert_or_assign(std::move(*key), Value(v));
        } else {
            auto v = Unescape(raw);
            if (!v) {
                return std::nullopt;
            }
            values.insert_or_assign(std::move(*key), Value(std::move(*v)));
        }
    }
    return std::nullopt;  // no closing line
}

bool StoredSettings::Save() {
    return Write() == WriteResult::Saved;
}

StoredSettings::WriteResult StoredSettings::Write() {
    std::error_code ec;
    std::filesystem::path dir = file_.parent_path();
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
    }
    std::string data = Serialize(values_);
    // This is the same limit that Load passes to Read. Nothing has been written at this point, so
    // the earlier file stays as it was.
    if (data.size() > kMaxFileBytes) {
        Log::Errorf("[settings] could not save {}: {} bytes, larger than {}", file_.string(),
                    data.size(), kMaxFileBytes);
        return WriteResult::TooLarge;
    }
    if (std::string error = app::PrivateFile::Replace(file_, data); !error.empty()) {
        Log::Errorf("[settings] could not save {}: {}", file_.string(), error);
        return WriteResult::Failed;
    }
    return WriteResult::Saved;
}

}  // namespace diceboard::platform::settings
