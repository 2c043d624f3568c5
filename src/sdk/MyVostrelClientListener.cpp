/*
 * Turns plug-in reports into game state: the switch goes to the live flag, if a setter is
 * installed, and to the stored settings, while the invite code is stored whole but logged masked.
 */
#include "sdk/MyVostrelClientListener.h"

#include "platform/core/Log.h"
#include "platform/settings/StoredSettings.h"
#include "sdk/VostrelSDK.h"

namespace diceboard {

using platform::Log;
using platform::settings::StoredSettings;

void MyVostrelClientListener::onStuffTurnChanged(bool isOpen) {
    Log::Infof("[SDK] isOpen: {0}", isOpen ? "True" : "False");
    int flag = isOpen ? 1 : 2;
    // Calling an empty std::function throws, so the setter is tested first; the stored flag is
    // written either way.
    if (setLoginFlag) {
        setLoginFlag(flag);
    }
    StoredSettings::Instance().SetInt("loginFlag", flag);
}

std::string MyVostrelClientListener::Masked(const std::string& inviteCode) {
    constexpr std::size_t kShown = 4;
    // A short code is not shown at all: four characters would be most of it.
    if (inviteCode.size() <= 2 * kShown) {
        return inviteCode.empty() ? std::string() : std::string("…");
    }
    // The cut moves past continuation bytes: with three-byte characters it goes from 4 to 6 and
    // shows two characters.
    std::size_t end = kShown;
    // Whole UTF-8 characters only, so the line stays valid text.
    while (end < inviteCode.size() && (static_cast<unsigned char>(inviteCode[end]) & 0xc0) == 0x80) {
        ++end;
    }
    return inviteCode.substr(0, end) + "…";
}

void MyVostrelClientListener::onInviteCode(const std::string& inviteCode) {
    Log::Info("[SDK] 邀请码: " + Masked(inviteCode));
    auto& settings = StoredSettings::Instance();
    settings.SetString("inviteCode", inviteCode);
    // Both codes are read afresh on each invite code report.
    std::string countryLang = VostrelSDK::getInstance().countryLanguageCode();
    std::string countryCode = VostrelSDK::getInstance().countryCode();
    settings.SetString("countryLang", countryLang);
    settings.SetString("countryCode", countryCode);
}

}  // namespace diceboard
