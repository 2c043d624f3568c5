#pragma once

#include <cstdint>
#include <string>

namespace diceboard {

// Constant answers in place of an iOS plug-in.
class VostrelIOSApi {
  public:
    static bool hasInterstitial(const std::string& gameEntry);
    static bool hasRewarded(const std::string& gameEntry);
    static bool isNetworkReady();
    static std::string languageId();
    static std::string countryId();
    static std::string ipCountryId();
    static std::int64_t serverTime();

    static void gameInit() {}
    static void showBanner(int /*position*/) {}
    static void hideBanner() {}
    static void showInterstitial(const std::string& /*gameEntry*/) {}
    static void showRewarded(const std::string& /*gameEntry*/) {}
    static void logEventSoon(const std::string& /*name*/, bool /*important*/) {}
    static void logEventStatusSoon(const std::string& /*name*/, const std::string& /*value*/,
                                   bool /*important*/) {}
    static void logEventNormalSoon(const std::string& /*name*/, const std::string& /*value*/,
                                   bool /*important*/) {}
    static void onUMError(const std::string& /*msg*/, const std::string& /*title*/) {}
    static void onUMK(const std::string& /*gameEntry*/) {}
    static void onUMKV(const std::string& /*key*/, const std::string& /*value*/) {}
    static void onUMMap(const std::string& /*key*/, const std::string& /*jsonData*/) {}
    static void onUMValue(const std::string& /*key*/, const std::string& /*jsonData*/,
                          int /*value*/) {}
    static void showAdDebugger() {}
    static void vibrateOneShot(std::int32_t /*milliseconds*/, std::int32_t /*amplitude*/) {}
    static void vibrateWaveform(const std::string& /*pattern*/, std::int32_t /*repeat*/) {}
    static void vibrateCancel() {}
};

}  // namespace diceboard
