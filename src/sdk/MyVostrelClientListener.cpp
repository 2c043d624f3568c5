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
    if (setLoginFlag) {
        setLoginFlag(flag);
    }
    StoredSettings::Instance().SetInt("loginFlag", flag);
}

void MyVostrelClientListener::onInviteCode(const std::string& inviteCode) {
    Log::Info("[SDK] 邀请码: " + inviteCode);
    auto& settings = StoredSettings::Instance();
    settings.SetString("inviteCode", inviteCode);
    std::string countryLang = VostrelSDK::getInstance().countryLanguageCode();
    std::string countryCode = VostrelSDK::getInstance().countryCode();
    settings.SetString("countryLang", countryLang);
    settings.SetString("countryCode", countryCode);
}

}  // namespace diceboard
