#pragma once

#include <atomic>
#include <memory>

#include "sdk/VostrelBase.h"
#include "sdk/VostrelEditorOptions.h"

namespace diceboard {

// The bridge facade; game code calls only this. It is made on first use and
// kept to the end of the process. It runs the phone implementation
// (VostrelAndroid) when a plug-in transport is installed by then, and the
// desktop substitute (VostrelEditor) otherwise.
class VostrelSDK final : public VostrelBase {
  public:
    static VostrelSDK& getInstance();
    static bool isCreated() { return Instance() != nullptr; }
    // The facade or none; safe from any thread.
    static VostrelSDK* Instance() { return instance_.load(std::memory_order_acquire); }

    // What the substitute fakes; read when the facade is made. The default
    // comes from the environment (VostrelEditorOptions::FromEnvironment).
    static void SetSubstituteOptions(VostrelEditorOptions options);

    // Drops the facade so that the next getInstance() makes a new one; for
    // tests, with no other thread logging.
    static void DestroyForTests();

    bool usesSubstitute() const { return substitute_; }
    VostrelBase& implementation() { return *impl_; }

    void init(InitSuccessCallback success, InitFailedCallback failed) override;
    void setClientListener(std::shared_ptr<VostrelClientListener> listener) override;
    void setPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) override;
    void setBannerAdListener(std::shared_ptr<VostrelBannerAdListener> listener) override;
    void showBannerAd(BannerADPosition position) override;
    void dismissBannerAd() override;
    void setInterstitialAdListener(
        std::shared_ptr<VostrelInterstitialAdListener> listener) override;
    bool hasInterstitialAd(const std::string& gameEntry) override;
    void showInterstitialAd(const std::string& gameEntry) override;
    void setRewardedVideoAdListener(
        std::shared_ptr<VostrelRewardedVideoAdListener> listener) override;
    bool hasRewardedVideoAd(const std::string& gameEntry) override;
    void showRewardedVideoAd(const std::string& gameEntry) override;
    void logEvent(const std::string& name, bool important) override;
    void logEventStatus(const std::string& name, const std::string& value, bool important) override;
    void logEventNormal(const std::string& name, const VostrelStringMap& data,
                        bool important) override;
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
    void showMediationDebugger() override;
    std::string ipCountryCode() override;
    void vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude) override;
    void vibrateWaveform(const std::vector<std::int32_t>& pattern, std::int32_t repeat) override;
    void vibrateCancel() override;
    void pMaxGetConfig(const std::vector<std::int32_t>& configIs) override;
    void pMaxCreate(std::int32_t configId, const std::string& account,
                    const std::string& name) override;
    void awsCreate(std::int32_t configId, const std::string& email) override;
    void orderHistory(const std::string& conditionJson) override;
    void updateOrderState(const std::string& statusListJson) override;
    void openAppInPlay(const std::string& pg) override;
    bool getEnableFunc(const std::string& func) override;
    void adFlyShowIconAd(const std::string& placementId, std::int32_t width, std::int32_t height,
                         std::int32_t left, std::int32_t top, bool isMoveType) override;
    void adFlyHideIconAd(const std::string& placementId) override;
    void okSpinLoadIconAd(const std::string& placementId) override;
    bool okSpinIsIconReady(const std::string& placementId) override;
    void okSpinShowIconAd(const std::string& placementId, std::int32_t width, std::int32_t height,
                          std::int32_t left, std::int32_t top) override;
    void okSpinHideIconAd(const std::string& placementId) override;
    bool okSpinIsInteractiveReady(const std::string& placementId) override;
    void okSpinOpenInteractive(const std::string& placementId) override;

  private:
    VostrelSDK();

    static inline std::atomic<VostrelSDK*> instance_{nullptr};
    std::unique_ptr<VostrelBase> impl_;
    bool substitute_ = false;
};

}  // namespace diceboard
