#include "platform/app/InstallationId.h"

#include <array>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

constexpr std::size_t kDigits = 32;

std::string MakeId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < kDigits; ++i) {
        id.push_back(kHex[digit(device)]);
    }
    return id;
}

}  // namespace

bool InstallationId::IsWellFormed(const std::string& id) {
    if (id.size() != kDigits) {
        return false;
    }
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string InstallationId::LoadOrCreate(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    {
        std::ifstream in(file);
        std::string stored;
        if (in && std::getline(in, stored) && IsWellFormed(stored)) {
            return stored;
        }
    }
    std::string id = MakeId();
    // Written beside and renamed over, so that a run cut short leaves no half identifier.
    const std::filesystem::path temporary = dataDir / (std::string(kFileName) + ".new");
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (out) {
            out << id << '\n';
            written = static_cast<bool>(out.flush());
        }
    }
    std::error_code ec;
    if (written) {
        std::filesystem::permissions(
            temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace, ec);
        std::filesystem::rename(temporary, file, ec);
        written = !ec;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        Log::Warning("[Device] the device identifier cannot be kept in " + dataDir.string() +
                     "; this run uses one of its own");
    }
    return id;
}

}  // namespace diceboard::platform::app
