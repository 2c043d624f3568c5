/*
 * Reads a one-value file through PrivateFile and sorts the outcome three ways: a well-formed value
 * is returned as it is, a file that cannot be read ends the call with no value, and the rest lead
 * to a new value being written. The Kind supplies the check and the maker, so the same steps serve
 * different values.
 */
#include "platform/app/KeptValue.h"

#include "platform/app/PrivateFile.h"
#include "platform/core/Log.h"

namespace diceboard::platform::app {

std::optional<std::string> KeptValue::LoadOrCreate(const std::filesystem::path& dataDir,
                                                   const Kind& kind, const std::string& first) {
    const std::filesystem::path file = dataDir / kind.fileName;
    auto read = PrivateFile::Read(file, kMaxFileBytes);
    switch (read.status) {
        case PrivateFile::Status::Ok: {
            std::string stored = read.text;
            // Replace below writes one newline after the value; just that one is taken off, so
            // "abc\n\n" is checked as "abc\n".
            if (stored.ends_with('\n')) {
                stored.pop_back();
            }
            if (kind.wellFormed(stored)) {
                return stored;
            }
            [[fallthrough]];
        }
        case PrivateFile::Status::TooLarge: {
            // Kept for whoever wants to look, as a corrupt settings file is.
            std::filesystem::path aside = file;
            aside += ".corrupt";
            // A failure here does not stop the call; Replace is still tried on the same path.
            if (std::string error = PrivateFile::SetAside(file, aside); error.empty()) {
                Log::Warningf("{} {} does not hold {}; kept as {}, and a new one is made", kind.tag,
                              file.string(), kind.what, aside.string());
            } else {
                Log::Warningf("{} {} does not hold {} and cannot be set aside ({}); a new one "
                              "is made",
                              kind.tag, file.string(), kind.what, error);
            }
            break;
        }
        case PrivateFile::Status::Unreadable:
            Log::Errorf("{} {} cannot be read ({}); it is kept, and the client does not start "
                        "without {}",
                        kind.tag, file.string(), read.error, kind.what);
            return std::nullopt;
        case PrivateFile::Status::Missing:
            break;
    }
    // `first` must pass the same check, or the next run would reject the file just written.
    std::string value = !first.empty() && kind.wellFormed(first) ? first : kind.make();
    if (std::string error = PrivateFile::Replace(file, value + '\n'); !error.empty()) {
        Log::Warningf("{} {} cannot be kept in {} ({}); this run uses one of its own", kind.tag,
                      kind.what, dataDir.string(), error);
    }
    return value;
}

}  // namespace diceboard::platform::app
