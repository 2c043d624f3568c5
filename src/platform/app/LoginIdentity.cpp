/*
 * Defines which login identities are acceptable and how a new one is made, then leaves storing to
 * KeptValue, passing `earlier` as the value to prefer over a new one.
 */
#include "platform/app/LoginIdentity.h"

#include "platform/app/InstallationId.h"
#include "platform/app/KeptValue.h"

namespace diceboard::platform::app {

bool LoginIdentity::IsWellFormed(const std::string& identity) {
    if (identity.empty() || identity.size() > kMaxLength) {
        return false;
    }
    for (char ch : identity) {
        // As a signed char, bytes from 0x80 up would be negative and fail the 0x20 test; here
        // UTF-8 text passes.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> LoginIdentity::LoadOrCreate(const std::filesystem::path& dataDir,
                                                       const std::string& earlier) {
    static const KeptValue::Kind kKind{
        kFileName, "the login identity", "[Login]", &IsWellFormed,
        [] { return kPrefix + InstallationId::RandomHex(kRandomDigits); }};
    return KeptValue::LoadOrCreate(dataDir, kKind, earlier);
}

}  // namespace diceboard::platform::app
