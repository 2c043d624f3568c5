/*
 * Makes and checks a random 32-digit hexadecimal identifier; LoadOrCreate hands both functions to
 * KeptValue, which does the file work and calls them when needed.
 */
#include "platform/app/InstallationId.h"

#include <random>

#include "platform/app/KeptValue.h"

namespace diceboard::platform::app {

bool InstallationId::IsWellFormed(const std::string& id) {
    if (id.size() != kDigits) {
        return false;
    }
    for (char c : id) {
        // Upper-case digits fail, so a stored "AB12..." counts as malformed and gets replaced.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string InstallationId::RandomHex(std::size_t digits) {
    // random_device reads the kernel's generator: fit for a secret.
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < digits; ++i) {
        // Each digit is drawn evenly from 16 and carries 4 bits: 32 digits give 128.
        id.push_back(kHex[digit(device)]);
    }
    return id;
}

std::optional<std::string> InstallationId::LoadOrCreate(const std::filesystem::path& dataDir) {
    static const KeptValue::Kind kKind{kFileName, "the device identifier", "[Device]",
                                       &IsWellFormed, [] { return RandomHex(kDigits); }};
    return KeptValue::LoadOrCreate(dataDir, kKind);
}

}  // namespace diceboard::platform::app
