/*
 * Declares the plug-in interface as the desktop build answers it. Calls fall into three groups:
 * those that log or call listeners, those that return fixed or option-driven answers, and those
 * with empty bodies. Code that waits for a callback from the last group will wait forever, as
 * nothing is sent in reply.
 */
#pragma once

#include <functional>

#include "sdk/VostrelBase.h"
#include "sdk/VostrelEditorOptions.h"

namespace diceboard {

// The desktop substitute of the plug-in: fixed answers and timed callbacks.
// Its timers wait on game time (the engine's time scale applies) on the live
// receiver component, which it creates when there is none.
class VostrelEditor : public VostrelBase {
  public:
    // The options are taken over at construction and no member changes them later, so delays and
    // advert readiness stay fixed for the object's life.
    explicit VostrelEditor(VostrelEditorOptions options = {});

    // The reference is valid only as long as this object lives.
    const VostrelEditorOptions& options() const { return options_; }

    // Calls `action` once after `time` seconds of game time.
    void StartTimer(double time, std::function<void()> action);

    // Calls success before returning and never calls failed; the switch and invite code reports
    // follow on timers.
    void init(InitSuccessCallback success, InitFailedCallback failed) override;
    void setClientListener(std::shared_ptr<VostrelClientListener> listener) override;
    void setPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) override;
    void setBannerAdListener(std::shared_ptr<VostrelBannerAdListener> listener) override;
    // The position is ignored; the banner listener gets a show and a click during the call.
    void showBannerAd(BannerADPosition position) override;
    void dismissBannerAd() override;
    void setInterstitialAdListener(
        std::shared_ptr<VostrelInterstitialAdListener> listener) override;
    // Gives the same answer for every entry, taken from advertsReady, as does hasRewardedVideoAd.
    bool hasInterstitialAd(const std::string& gameEntry) override;
    void showInterstitialAd(const std::string& gameEntry) override;
    void setRewardedVideoAdListener(
        std::shared_ptr<VostrelRewardedVideoAdListener> listener) override;
    bool hasRewardedVideoAd(const std::string& gameEntry) override;
    // All four callbacks, from start to close, run before this returns, with gameEntry as their
    // argument.
    void showRewardedVideoAd(const std::string& gameEntry) override;
    void logEvent(const std::string& name, bool important) override;
    void logEventStatus(const std::string& name, const std::string& value, bool important) override;
    void logEventNormal(const std::string& name, const VostrelStringMap& data,
                        bool important) override;
    // Safe from any thread: the line is written on the main thread.
    void reportError(const std::string& msg, const std::string& title) override;
    void onEventK(const std::string& eventName) override;
    void onEventKV(const std::string& eventName, const std::string& value) override;
    void onEventKMap(const std::string& eventName, const VostrelStringMap& data) override;
    void onEventKMapValue(const std::string& eventName, const VostrelStringMap& data,
                          std::int32_t value) override;
    std::string countryLanguageCode() override;
    std::string countryCode() override;
    std::int64_t serverTimeMillis() override;
    bool isNetworkAvailable() override;
    // Does nothing, not even a log line, like the other empty overrides below.
    void showMediationDebugger() override {}
    std::string ipCountryCode() override;
    void vibrateOneShot(std::int32_t, std::int32_t) override {}
    void vibrateWaveform(const std::vector<std::int32_t>&, std::int32_t) override {}
    void vibrateCancel() override {}
    // No configuration comes back, so this call leaves VostrelCallbackManager's table as it is.
    void pMaxGetConfig(const std::vector<std::int32_t>&) override {}
    // No creation status follows, so the payout listener's onCreateStatus is not triggered from
    // here.
    void pMaxCreate(std::int32_t, const std::string&, const std::string&) override {}
    void awsCreate(std::int32_t, const std::string&) override {}
    void orderHistory(const std::string&) override {}
    void updateOrderState(const std::string&) override {}
    void openAppInPlay(const std::string&) override {}
    // Reports every function as disabled, whatever its name.
    bool getEnableFunc(const std::string& func) override;
    void adFlyShowIconAd(const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                         bool) override {}
    void adFlyHideIconAd(const std::string&) override {}
    void okSpinLoadIconAd(const std::string&) override {}
    // Stays false even after okSpinLoadIconAd, since loading does nothing here.
    bool okSpinIsIconReady(const std::string& placementId) override;
    void okSpinShowIconAd(const std::string&, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t) override {}
    void okSpinHideIconAd(const std::string&) override {}
    bool okSpinIsInteractiveReady(const std::string& placementId) override;
    void okSpinOpenInteractive(const std::string&) override {}

  private:
    VostrelEditorOptions options_;
};

}  // namespace diceboard
