/*
 * Defines the interface the game uses to reach the native SDK, plus the few parts common to all
 * implementations. Requests go out through the virtual methods, while results and ad events return
 * through the callbacks given to init and the listeners given to the setters. The shared code
 * starts the message receiver and reports versions, the latter by calling back into the virtual
 * logEventNormal. An implementation therefore has to be fully constructed before logVersion is
 * used.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/BannerADPosition.h"
#include "sdk/VostrelBannerAdListener.h"
#include "sdk/VostrelCallbacks.h"
#include "sdk/VostrelClientListener.h"
#include "sdk/VostrelInterstitialAdListener.h"
#include "sdk/VostrelPMaxListener.h"
#include "sdk/VostrelRewardedVideoAdListener.h"
#include "sdk/VostrelStringMap.h"

namespace diceboard {

// The bridge to the native SDK plug-in, as every implementation offers it.
class VostrelBase {
  public:
    // Used in two places: the Android implementation passes it to the plug-in's init, and
    // logVersion reports it. Changing it changes both.
    static inline const std::string PLUGIN_SDK_VERSION = "1.0.14";

    // Starts the callback side: the receiver the plug-in's messages go to.
    static void initCallbackManager();

    // Virtual so that an implementation can be deleted through a pointer to this class.
    virtual ~VostrelBase() = default;

    // The two "quendrix_lib_ver" events: the SDK layer's and the engine's version.
    void logVersion();

    // Hands over both callbacks at once. On Android they are stored before the plug-in is called,
    // and a failed plug-in call throws out of init without invoking the failure callback here.
    virtual void init(InitSuccessCallback success, InitFailedCallback failed) = 0;
    // Listeners are shared, so the bridge can keep one alive after the caller drops its own
    // pointer. On Android this holds for all five setters.
    virtual void setClientListener(std::shared_ptr<VostrelClientListener> listener) = 0;
    virtual void setPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) = 0;
    virtual void setBannerAdListener(std::shared_ptr<VostrelBannerAdListener> listener) = 0;
    virtual void showBannerAd(BannerADPosition position) = 0;
    virtual void dismissBannerAd() = 0;
    virtual void setInterstitialAdListener(
        std::shared_ptr<VostrelInterstitialAdListener> listener) = 0;
    // Only asks; it does not show anything. gameEntry is forwarded unchanged on Android, as it is
    // when showing the ad.
    virtual bool hasInterstitialAd(const std::string& gameEntry) = 0;
    virtual void showInterstitialAd(const std::string& gameEntry) = 0;
    virtual void setRewardedVideoAdListener(
        std::shared_ptr<VostrelRewardedVideoAdListener> listener) = 0;
    virtual bool hasRewardedVideoAd(const std::string& gameEntry) = 0;
    virtual void showRewardedVideoAd(const std::string& gameEntry) = 0;
    virtual void logEvent(const std::string& name, bool important) = 0;
    // Carries a single value, where logEventNormal takes a whole map.
    virtual void logEventStatus(const std::string& name, const std::string& value,
                                bool important) = 0;
    // logVersion relies on this method, so an implementation that drops these events also drops
    // the version report.
    virtual void logEventNormal(const std::string& name, const VostrelStringMap& data,
                                bool important) = 0;
    // May be called from any thread.
    virtual void reportError(const std::string& msg, const std::string& title) = 0;
    virtual void onEventK(const std::string& eventName) = 0;
    virtual void onEventKV(const std::string& eventName, const std::string& value) = 0;
    // The map is handed over as C++ data; turning it into JSON is the implementation's job.
    virtual void onEventKMap(const std::string& eventName, const VostrelStringMap& data) = 0;
    virtual void onEventKMapValue(const std::string& eventName, const VostrelStringMap& data,
                                  std::int32_t value) = 0;
    virtual std::string countryLanguageCode() = 0;
    virtual std::string countryCode() = 0;
    // Milliseconds since 1970-01-01 UTC.
    virtual std::int64_t serverTimeMillis() = 0;
    virtual bool isNetworkAvailable() = 0;
    virtual void showMediationDebugger() = 0;
    virtual std::string ipCountryCode() = 0;
    virtual void vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude) = 0;
    // Takes the raw integers; the Android implementation serializes them before the call.
    virtual void vibrateWaveform(const std::vector<std::int32_t>& pattern, std::int32_t repeat) = 0;
    virtual void vibrateCancel() = 0;
    // Nothing is sent for an empty list.
    virtual void pMaxGetConfig(const std::vector<std::int32_t>& configIs) = 0;
    virtual void pMaxCreate(std::int32_t configId, const std::string& account,
                            const std::string& name) = 0;
    // The Android implementation forwards this under another name, stuffCreate.
    virtual void awsCreate(std::int32_t configId, const std::string& email) = 0;
    // Unlike the map-based methods, this one and updateOrderState expect the caller to have built
    // the JSON text.
    virtual void orderHistory(const std::string& conditionJson) = 0;
    virtual void updateOrderState(const std::string& statusListJson) = 0;
    virtual void openAppInPlay(const std::string& pg) = 0;
    virtual bool getEnableFunc(const std::string& func) = 0;
    // Size comes before position: a 100 by 50 icon at left 10, top 20 is passed as 100, 50, 10,
    // 20.
    virtual void adFlyShowIconAd(const std::string& placementId, std::int32_t width,
                                 std::int32_t height, std::int32_t left, std::int32_t top,
                                 bool isMoveType) = 0;
    virtual void adFlyHideIconAd(const std::string& placementId) = 0;
    virtual void okSpinLoadIconAd(const std::string& placementId) = 0;
    virtual bool okSpinIsIconReady(const std::string& placementId) = 0;
    // Same argument order as adFlyShowIconAd, without the move flag.
    virtual void okSpinShowIconAd(const std::string& placementId, std::int32_t width,
                                  std::int32_t height, std::int32_t left, std::int32_t top) = 0;
    virtual void okSpinHideIconAd(const std::string& placementId) = 0;
    virtual bool okSpinIsInteractiveReady(const std::string& placementId) = 0;
    virtual void okSpinOpenInteractive(const std::string& placementId) = 0;

    // The "name" tags of the two version events.
    static inline const std::string SDK_LAYER_TAG = "vostrel_sdk";
    // Separates the engine's event from the SDK layer's, since both are sent under the same event
    // name.
    static inline const std::string ENGINE_TAG = "game_engine";
    // The engine's version text, as the version event reports it.
    static const std::string& EngineVersion();
};

}  // namespace diceboard
