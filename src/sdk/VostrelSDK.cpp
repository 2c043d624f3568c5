/*
 * Passes each bridge call on to one implementation, picked when the facade is constructed.
 * getInstance makes the facade on first use, and the constructor takes VostrelAndroid if a
 * transport exists, otherwise VostrelEditor with the stored or environment options. The choice is
 * not revisited, so the transport and any SetSubstituteOptions call have to come before the first
 * getInstance. The forwarding methods add no checks, caching or conversion; results and side
 * effects are those of the implementation.
 */
#include "sdk/VostrelSDK.h"

#include <optional>

#include "platform/plugin/PluginHost.h"
#include "sdk/VostrelAndroid.h"
#include "sdk/VostrelEditor.h"

namespace diceboard {
namespace {

// A function-local static is built on first use, so it works even if called during static
// initialisation. An empty optional means no options were set and the environment decides.
// DestroyForTests leaves it alone, so set options carry over to the next facade.
std::optional<VostrelEditorOptions>& SubstituteOptions() {
    static std::optional<VostrelEditorOptions> options;
    return options;
}

}  // namespace

VostrelSDK& VostrelSDK::getInstance() {
    VostrelSDK* sdk = Instance();
    // The check and the later store are separate steps, so first use has to happen on a single
    // thread; after that, calls only load the pointer.
    if (sdk == nullptr) {
        sdk = new VostrelSDK();  // lives to the end of the process
        // Published only once the constructor has finished. The release store pairs with the
        // acquire load in Instance(), so a thread that sees the pointer also sees a complete
        // impl_.
        instance_.store(sdk, std::memory_order_release);
    }
    return *sdk;
}

// Overwrites earlier options but doesn't touch an existing facade; they take effect when the next
// one is made.
void VostrelSDK::SetSubstituteOptions(VostrelEditorOptions options) {
    SubstituteOptions() = std::move(options);
}

void VostrelSDK::DestroyForTests() {
    // The pointer is emptied before the delete begins, so Instance() already returns null while
    // the destructor runs. With no facade this deletes null, which does nothing.
    delete instance_.exchange(nullptr, std::memory_order_acq_rel);
    // The flag is static and would outlive the deleted object, so it is cleared for the next
    // facade.
    VostrelAndroid::started_ = false;
}

VostrelSDK::VostrelSDK() {
    if (platform::plugin::PluginHost::HasTransport()) {
        impl_ = std::make_unique<VostrelAndroid>();
    } else {
        auto& options = SubstituteOptions();
        // The stored options are dereferenced, not moved out, which keeps them for a later facade.
        // The environment is read only when none are stored.
        impl_ = std::make_unique<VostrelEditor>(options ? *options
                                                        : VostrelEditorOptions::FromEnvironment());
        substitute_ = true;
    }
}

// Both callbacks are moved on, so the facade keeps no copy of them.
void VostrelSDK::init(InitSuccessCallback success, InitFailedCallback failed) {
    impl_->init(std::move(success), std::move(failed));
}
// The facade holds no reference of its own; once moved, the listener's lifetime rests with the
// implementation and whoever else shares it. The other listener setters work the same way.
void VostrelSDK::setClientListener(std::shared_ptr<VostrelClientListener> listener) {
    impl_->setClientListener(std::move(listener));
}
void VostrelSDK::setPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) {
    impl_->setPMaxListener(std::move(listener));
}
void VostrelSDK::setBannerAdListener(std::shared_ptr<VostrelBannerAdListener> listener) {
    impl_->setBannerAdListener(std::move(listener));
}
void VostrelSDK::showBannerAd(BannerADPosition position) {
    impl_->showBannerAd(position);
}
void VostrelSDK::dismissBannerAd() {
    impl_->dismissBannerAd();
}
void VostrelSDK::setInterstitialAdListener(
    std::shared_ptr<VostrelInterstitialAdListener> listener) {
    impl_->setInterstitialAdListener(std::move(listener));
}
bool VostrelSDK::hasInterstitialAd(const std::string& gameEntry) {
    return impl_->hasInterstitialAd(gameEntry);
}
// Doesn't consult hasInterstitialAd first; a caller that cares about readiness has to ask
// separately. showRewardedVideoAd and hasRewardedVideoAd are related in the same way.
void VostrelSDK::showInterstitialAd(const std::string& gameEntry) {
    impl_->showInterstitialAd(gameEntry);
}
void VostrelSDK::setRewardedVideoAdListener(
    std::shared_ptr<VostrelRewardedVideoAdListener> listener) {
    impl_->setRewardedVideoAdListener(std::move(listener));
}
bool VostrelSDK::hasRewardedVideoAd(const std::string& gameEntry) {
    return impl_->hasRewardedVideoAd(gameEntry);
}
void VostrelSDK::showRewardedVideoAd(const std::string& gameEntry) {
    impl_->showRewardedVideoAd(gameEntry);
}
void VostrelSDK::logEvent(const std::string& name, bool important) {
    impl_->logEvent(name, important);
}
void VostrelSDK::logEventStatus(const std::string& name, const std::string& value, bool important) {
    impl_->logEventStatus(name, value, important);
}
// The map goes on as it is; no JSON is made at this level.
void VostrelSDK::logEventNormal(const std::string& name, const VostrelStringMap& data,
                                bool important) {
    impl_->logEventNormal(name, data, important);
}
// The message comes before the title, and as both are strings a swap would compile.
void VostrelSDK::reportError(const std::string& msg, const std::string& title) {
    impl_->reportError(msg, title);
}
void VostrelSDK::onEventK(const std::string& eventName) {
    impl_->onEventK(eventName);
}
void VostrelSDK::onEventKV(const std::string& eventName, const std::string& value) {
    impl_->onEventKV(eventName, value);
}
void VostrelSDK::onEventKMap(const std::string& eventName, const VostrelStringMap& data) {
    impl_->onEventKMap(eventName, data);
}
void VostrelSDK::onEventKMapValue(const std::string& eventName, const VostrelStringMap& data,
                                  std::int32_t value) {
    impl_->onEventKMapValue(eventName, data, value);
}
std::string VostrelSDK::countryLanguageCode() {
    return impl_->countryLanguageCode();
}
std::string VostrelSDK::countryCode() {
    return impl_->countryCode();
}
std::int64_t VostrelSDK::serverTimeMillis() {
    return impl_->serverTimeMillis();
}
bool VostrelSDK::isNetworkAvailable() {
    return impl_->isNetworkAvailable();
}
void VostrelSDK::showMediationDebugger() {
    impl_->showMediationDebugger();
}
std::string VostrelSDK::ipCountryCode() {
    return impl_->ipCountryCode();
}
void VostrelSDK::vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude) {
    impl_->vibrateOneShot(milliseconds, amplitude);
}
void VostrelSDK::vibrateWaveform(const std::vector<std::int32_t>& pattern, std::int32_t repeat) {
    impl_->vibrateWaveform(pattern, repeat);
}
void VostrelSDK::vibrateCancel() {
    impl_->vibrateCancel();
}
// Takes plain ids, unlike orderHistory and updateOrderState, which expect finished JSON.
void VostrelSDK::pMaxGetConfig(const std::vector<std::int32_t>& configIs) {
    impl_->pMaxGetConfig(configIs);
}
void VostrelSDK::pMaxCreate(std::int32_t configId, const std::string& account,
                            const std::string& name) {
    impl_->pMaxCreate(configId, account, name);
}
void VostrelSDK::awsCreate(std::int32_t configId, const std::string& email) {
    impl_->awsCreate(configId, email);
}
// The text is passed on unparsed, so it must already have the form VostrelJson::HistoryQuery
// writes.
void VostrelSDK::orderHistory(const std::string& conditionJson) {
    impl_->orderHistory(conditionJson);
}
// Expects an array text such as [{"id":5,"type":"x","state":null}], as
// VostrelJson::UpdateStatusList makes it, even for a single order.
void VostrelSDK::updateOrderState(const std::string& statusListJson) {
    impl_->updateOrderState(statusListJson);
}
void VostrelSDK::openAppInPlay(const std::string& pg) {
    impl_->openAppInPlay(pg);
}
bool VostrelSDK::getEnableFunc(const std::string& func) {
    return impl_->getEnableFunc(func);
}
// Size comes before position: width, height, left, top. All four share one type, so a wrong order
// would compile. okSpinShowIconAd uses the same order.
void VostrelSDK::adFlyShowIconAd(const std::string& placementId, std::int32_t width,
                                 std::int32_t height, std::int32_t left, std::int32_t top,
                                 bool isMoveType) {
    impl_->adFlyShowIconAd(placementId, width, height, left, top, isMoveType);
}
void VostrelSDK::adFlyHideIconAd(const std::string& placementId) {
    impl_->adFlyHideIconAd(placementId);
}
void VostrelSDK::okSpinLoadIconAd(const std::string& placementId) {
    impl_->okSpinLoadIconAd(placementId);
}
bool VostrelSDK::okSpinIsIconReady(const std::string& placementId) {
    return impl_->okSpinIsIconReady(placementId);
}
void VostrelSDK::okSpinShowIconAd(const std::string& placementId, std::int32_t width,
                                  std::int32_t height, std::int32_t left, std::int32_t top) {
    impl_->okSpinShowIconAd(placementId, width, height, left, top);
}
void VostrelSDK::okSpinHideIconAd(const std::string& placementId) {
    impl_->okSpinHideIconAd(placementId);
}
bool VostrelSDK::okSpinIsInteractiveReady(const std::string& placementId) {
    return impl_->okSpinIsInteractiveReady(placementId);
}
// Opens without asking okSpinIsInteractiveReady; that check is left to the caller.
void VostrelSDK::okSpinOpenInteractive(const std::string& placementId) {
    impl_->okSpinOpenInteractive(placementId);
}

}  // namespace diceboard
