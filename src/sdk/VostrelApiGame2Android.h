/*
 * Declares the typed C++ face of the plug-in's Java class. Callers take the shared instance and
 * use one method per operation; each ends in the private Call, which does the transfer. Structured
 * data must already be JSON text here, because only strings, integers and booleans are passed as
 * arguments. The only state is the class name, so calls do not depend on one another within this
 * class.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/plugin/JavaValue.h"

namespace diceboard {

// Turns each bridge operation into one static call on the plug-in's Java
// class, through the installed plug-in transport. A failed call throws
// platform::plugin::PluginCallError. Safe from any thread.
class VostrelApiGame2Android {
  public:
    // Created on first use and kept until the process ends, so a returned reference never dangles.
    static VostrelApiGame2Android& getInstance();

    // A separately built instance behaves like the shared one, since it holds nothing but the same
    // class name.
    VostrelApiGame2Android();

    // Read by every Call and by VostrelAndroid::init. It is not locked, so it must not be changed
    // while other threads may be calling.
    std::string ANDROID_CLASS_NAME;

    void init(const std::string& sdkVersion);
    void showBannerAd(std::int32_t position);
    void dismissBannerAd();
    // False means the plug-in said no; a failed call throws instead.
    bool hasInterstitialAd(const std::string& gameEntry);
    void showInterstitialAd(const std::string& gameEntry);
    bool hasRewardedVideoAd(const std::string& gameEntry);
    void showRewardedVideoAd(const std::string& gameEntry);
    void logEvent(const std::string& name, bool important);
    void logEventStatus(const std::string& name, const std::string& value, bool important);
    // dataJson is the text of a JSON object, as VostrelJson::MapObject makes it.
    void logEventNormal(const std::string& name, const std::string& dataJson, bool important);
    void reportError(const std::string& msg);
    void onEvent(const std::string& eventName);
    void onEvent(const std::string& eventName, const std::string& value);
    void onEventMap(const std::string& eventName, const std::string& dataJson);
    void onEventValue(const std::string& eventName, const std::string& dataJson,
                      std::int32_t value);
    std::string countryLanguageCode();
    std::string countryCode();
    // A Java long of milliseconds: a float would round today's times to
    // multiples of 131,072 ms.
    std::int64_t serverTimeMillis();
    bool isNetworkAvailable();
    void showMediationDebugger();
    std::string ipCountryCode();
    void vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude);
    // patternJson is made by VostrelJson::Pattern from a list of integers.
    void vibrateWaveform(const std::string& patternJson, std::int32_t repeat);
    void vibrateCancel();
    void pMaxGetConfig(const std::string& confIdsJson);
    void pMaxCreate(std::int32_t configId, const std::string& account, const std::string& name);
    void stuffCreate(std::int32_t configId, const std::string& email);
    void orderHistory(const std::string& conditionJson);
    void updateOrderState(const std::string& statusListJson);
    void openAppInPlay(const std::string& pg);
    bool getEnableFunc(const std::string& func);
    void adFlyShowIconAd(const std::string& placementId, std::int32_t width, std::int32_t height,
                         std::int32_t left, std::int32_t top, bool isMoveType);
    void adFlyHideIconAd(const std::string& placementId);
    void okSpinLoadIconAd(const std::string& placementId);
    bool okSpinIsIconReady(const std::string& placementId);
    void okSpinShowIconAd(const std::string& placementId, std::int32_t width, std::int32_t height,
                          std::int32_t left, std::int32_t top);
    void okSpinHideIconAd(const std::string& placementId);
    bool okSpinIsInteractiveReady(const std::string& placementId);
    void okSpinOpenInteractive(const std::string& placementId);

  private:
    // The result type must match what the caller then unpacks. For JavaType::Void the callers
    // ignore the returned value.
    platform::plugin::JavaResult Call(std::string_view method, platform::plugin::JavaType result,
                                      std::initializer_list<platform::plugin::JavaArg> args) const;
};

}  // namespace diceboard
