/*
 * Android side of the SDK bridge: game calls go out through VostrelApiGame2Android to the
 * plug-in's Java class, and answers come back through VostrelCallbackManager. Constructing the
 * object starts the callback side, then init stores the result callbacks, calls the plug-in and
 * reports the versions. Listener setters touch no Java code; they store their object in the
 * callback manager's static state, which is shared by the whole process. Maps and integer lists
 * become JSON text before they cross. Nothing here catches a failed plug-in call, so its exception
 * reaches the game code.
 */
#include "sdk/VostrelAndroid.h"

#include "platform/core/Log.h"
#include "platform/plugin/PluginHost.h"
#include "sdk/VostrelApiGame2Android.h"
#include "sdk/VostrelCallbackManager.h"
#include "sdk/VostrelJson.h"

namespace diceboard {

using platform::Log;

namespace {

// Fetches the shared instance on each use, so it is created by the first call that needs it and
// not during static initialization.
VostrelApiGame2Android& Api() {
    return VostrelApiGame2Android::getInstance();
}

}  // namespace

VostrelAndroid::VostrelAndroid() {
    // A construction that finds the flag set leaves the callback side as it is.
    if (started_) {
        return;
    }
    // Set before the start, so the flag stays set even if initCallbackManager throws, and a
    // construction that sees it does not try again.
    started_ = true;
    Log::Info("static VostrelAndroid");
    initCallbackManager();
    Log::Info("static VostrelAndroid success");
}

void VostrelAndroid::init(InitSuccessCallback success, InitFailedCallback failed) {
    // Both callbacks are stored before Java is called, because the plug-in may answer as soon as
    // its init runs. Stored later, an early answer would find the old callbacks or none. A second
    // init replaces both.
    VostrelCallbackManager::successCallback = std::move(success);
    VostrelCallbackManager::failedCallback = std::move(failed);
    Log::Info("[VostrelAndroid ] _init -1");
    {
        using platform::plugin::JavaArg;
        using platform::plugin::JavaType;
        using platform::plugin::PluginHost;
        // A reference is enough: the instance that owns the name is never destroyed.
        const std::string& className = Api().ANDROID_CLASS_NAME;
        const std::vector<JavaArg> args{
            JavaArg(std::in_place_type<std::string>, PLUGIN_SDK_VERSION)};
        // Unlike the other operations, init opens the class handle itself and does not go through
        // Api().init.
        auto handle = PluginHost::OpenClass(className);  // released at the end of the block
        // The numbered log lines show how far init got: 1 without 2 points to opening the class, 2
        // without 3 to the Java call.
        Log::Info("[VostrelAndroid ] _init -2");
        PluginHost::Call(*handle, className, "init", args, JavaType::Void);
        Log::Info("[VostrelAndroid ] _init -3");
    }
    // Reached only if the plug-in call did not throw. It sends two events through logEventNormal,
    // after the handle above has been released.
    logVersion();
}

// This listener and the PMax one go through setter functions of the callback manager; the three ad
// listeners below are assigned to its fields directly.
void VostrelAndroid::setClientListener(std::shared_ptr<VostrelClientListener> listener) {
    VostrelCallbackManager::setVostrelClientListener(std::move(listener));
}
void VostrelAndroid::setPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) {
    VostrelCallbackManager::setVostrelPMaxListener(std::move(listener));
}
void VostrelAndroid::setBannerAdListener(std::shared_ptr<VostrelBannerAdListener> listener) {
    VostrelCallbackManager::bannerAdListener = std::move(listener);
}
// Java receives the enumerator's number, so renumbering BannerADPosition changes what the plug-in
// is asked for.
void VostrelAndroid::showBannerAd(BannerADPosition position) {
    Api().showBannerAd(static_cast<std::int32_t>(position));
}
void VostrelAndroid::dismissBannerAd() {
    Api().dismissBannerAd();
}
void VostrelAndroid::setInterstitialAdListener(
    std::shared_ptr<VostrelInterstitialAdListener> listener) {
    VostrelCallbackManager::interstitialAdListener = std::move(listener);
}
// A false is the plug-in's own answer; a failed call throws and is not reported as "no ad". The
// same holds for the other yes/no queries.
bool VostrelAndroid::hasInterstitialAd(const std::string& gameEntry) {
    return Api().hasInterstitialAd(gameEntry);
}
void VostrelAndroid::showInterstitialAd(const std::string& gameEntry) {
    Api().showInterstitialAd(gameEntry);
}
void VostrelAndroid::setRewardedVideoAdListener(
    std::shared_ptr<VostrelRewardedVideoAdListener> listener) {
    VostrelCallbackManager::rewardedVideoAdListener = std::move(listener);
}
bool VostrelAndroid::hasRewardedVideoAd(const std::string& gameEntry) {
    return Api().hasRewardedVideoAd(gameEntry);
}
void VostrelAndroid::showRewardedVideoAd(const std::string& gameEntry) {
    Api().showRewardedVideoAd(gameEntry);
}
void VostrelAndroid::logEvent(const std::string& name, bool important) {
    Api().logEvent(name, important);
}
void VostrelAndroid::logEventStatus(const std::string& name, const std::string& value,
                                    bool important) {
    Api().logEventStatus(name, value, important);
}
// The map travels as the text of one JSON object, since the Java method takes a string.
void VostrelAndroid::logEventNormal(const std::string& name, const VostrelStringMap& data,
                                    bool important) {
    Api().logEventNormal(name, VostrelJson::MapObject(data), important);
}
// Only msg crosses the bridge; the Java call has no parameter for the title.
void VostrelAndroid::reportError(const std::string& msg, const std::string& /*title*/) {
    Api().reportError(msg);
}
void VostrelAndroid::onEventK(const std::string& eventName) {
    Api().onEvent(eventName);
}
// Shares the Java name onEvent with onEventK; the extra argument selects the other overload.
void VostrelAndroid::onEventKV(const std::string& eventName, const std::string& value) {
    Api().onEvent(eventName, value);
}
void VostrelAndroid::onEventKMap(const std::string& eventName, const VostrelStringMap& data) {
    Api().onEventMap(eventName, VostrelJson::MapObject(data));
}
void VostrelAndroid::onEventKMapValue(const std::string& eventName, const VostrelStringMap& data,
                                      std::int32_t value) {
    Api().onEventValue(eventName, VostrelJson::MapObject(data), value);
}
std::string VostrelAndroid::countryLanguageCode() {
    return Api().countryLanguageCode();
}
std::string VostrelAndroid::countryCode() {
    return Api().countryCode();
}
std::int64_t VostrelAndroid::serverTimeMillis() {
    return Api().serverTimeMillis();
}
bool VostrelAndroid::isNetworkAvailable() {
    return Api().isNetworkAvailable();
}
void VostrelAndroid::showMediationDebugger() {
    Api().showMediationDebugger();
}
std::string VostrelAndroid::ipCountryCode() {
    return Api().ipCountryCode();
}
void VostrelAndroid::vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude) {
    Api().vibrateOneShot(milliseconds, amplitude);
}
// Only the pattern is turned into JSON text; repeat is passed on as a plain integer.
void VostrelAndroid::vibrateWaveform(const std::vector<std::int32_t>& pattern,
                                     std::int32_t repeat) {
    Api().vibrateWaveform(VostrelJson::Pattern(pattern), repeat);
}
void VostrelAndroid::vibrateCancel() {
    Api().vibrateCancel();
}
void VostrelAndroid::pMaxGetConfig(const std::vector<std::int32_t>& configIs) {
    // An empty list ends here without a plug-in call, so no answer to it can be expected.
    if (configIs.empty()) {
        return;
    }
    Api().pMaxGetConfig(VostrelJson::ConfIds(configIs));
}
void VostrelAndroid::pMaxCreate(std::int32_t configId, const std::string& account,
                                const std::string& name) {
    Api().pMaxCreate(configId, account, name);
}
// The plug-in knows this operation as stuffCreate; look for that name on the Java side.
void VostrelAndroid::awsCreate(std::int32_t configId, const std::string& email) {
    Api().stuffCreate(configId, email);
}
// The caller supplies finished JSON here and in updateOrderState; the text is forwarded unchanged
// and unchecked.
void VostrelAndroid::orderHistory(const std::string& conditionJson) {
    Api().orderHistory(conditionJson);
}
void VostrelAndroid::updateOrderState(const std::string& statusListJson) {
    Api().updateOrderState(statusListJson);
}
void VostrelAndroid::openAppInPlay(const std::string& pg) {
    Api().openAppInPlay(pg);
}
bool VostrelAndroid::getEnableFunc(const std::string& func) {
    return Api().getEnableFunc(func);
}
void VostrelAndroid::adFlyShowIconAd(const std::string& placementId, std::int32_t width,
                                     std::int32_t height, std::int32_t left, std::int32_t top,
                                     bool isMoveType) {
    Api().adFlyShowIconAd(placementId, width, height, left, top, isMoveType);
}
void VostrelAndroid::adFlyHideIconAd(const std::string& placementId) {
    Api().adFlyHideIconAd(placementId);
}
void VostrelAndroid::okSpinLoadIconAd(const std::string& placementId) {
    Api().okSpinLoadIconAd(placementId);
}
bool VostrelAndroid::okSpinIsIconReady(const std::string& placementId) {
    return Api().okSpinIsIconReady(placementId);
}
// Does not consult okSpinIsIconReady; a caller that cares about readiness asks first.
void VostrelAndroid::okSpinShowIconAd(const std::string& placementId, std::int32_t width,
                                      std::int32_t height, std::int32_t left, std::int32_t top) {
    Api().okSpinShowIconAd(placementId, width, height, left, top);
}
void VostrelAndroid::okSpinHideIconAd(const std::string& placementId) {
    Api().okSpinHideIconAd(placementId);
}
bool VostrelAndroid::okSpinIsInteractiveReady(const std::string& placementId) {
    return Api().okSpinIsInteractiveReady(placementId);
}
void VostrelAndroid::okSpinOpenInteractive(const std::string& placementId) {
    Api().okSpinOpenInteractive(placementId);
}

}  // namespace diceboard
