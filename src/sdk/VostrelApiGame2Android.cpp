#include "sdk/VostrelApiGame2Android.h"

#include <initializer_list>
#include <vector>

#include "platform/plugin/PluginHost.h"

namespace diceboard {
namespace {

using platform::plugin::JavaArg;
using platform::plugin::JavaResult;
using platform::plugin::JavaType;
using platform::plugin::PluginHost;

// Typed argument makers: a bare literal would turn into a Java boolean.
JavaArg S(const std::string& v) {
    return JavaArg(std::in_place_type<std::string>, v);
}
JavaArg I(std::int32_t v) {
    return JavaArg(std::in_place_type<std::int32_t>, v);
}
JavaArg Z(bool v) {
    return JavaArg(std::in_place_type<bool>, v);
}

}  // namespace

// Each call below opens its own handle on the class and releases it at once.
#define DICEBOARD_CALL(method, result, ...)                                               \
    PluginHost::CallStatic(ANDROID_CLASS_NAME, method, std::vector<JavaArg>{__VA_ARGS__}, \
                           JavaType::result)

VostrelApiGame2Android& VostrelApiGame2Android::getInstance() {
    static VostrelApiGame2Android* instance = new VostrelApiGame2Android();  // whole process
    return *instance;
}

VostrelApiGame2Android::VostrelApiGame2Android()
    : ANDROID_CLASS_NAME("com.vostrel.plugin.VostrelPlugin") {}

namespace {

bool AsBool(const JavaResult& r) {
    return std::get<bool>(r);
}
std::string AsText(JavaResult r) {
    return std::get<std::string>(std::move(r));
}

}  // namespace

void VostrelApiGame2Android::init(const std::string& sdkVersion) {
    DICEBOARD_CALL("init", Void, S(sdkVersion));
}
void VostrelApiGame2Android::showBannerAd(std::int32_t position) {
    DICEBOARD_CALL("showBannerAd", Void, I(position));
}
void VostrelApiGame2Android::dismissBannerAd() {
    DICEBOARD_CALL("dismissBannerAd", Void);
}
bool VostrelApiGame2Android::hasInterstitialAd(const std::string& gameEntry) {
    return AsBool(DICEBOARD_CALL("hasInterstitialAd", Boolean, S(gameEntry)));
}
void VostrelApiGame2Android::showInterstitialAd(const std::string& gameEntry) {
    DICEBOARD_CALL("showInterstitialAd", Void, S(gameEntry));
}
bool VostrelApiGame2Android::hasRewardedVideoAd(const std::string& gameEntry) {
    return AsBool(DICEBOARD_CALL("hasRewardedVideoAd", Boolean, S(gameEntry)));
}
void VostrelApiGame2Android::showRewardedVideoAd(const std::string& gameEntry) {
    DICEBOARD_CALL("showRewardedVideoAd", Void, S(gameEntry));
}
void VostrelApiGame2Android::logEvent(const std::string& name, bool important) {
    DICEBOARD_CALL("logEvent", Void, S(name), Z(important));
}
void VostrelApiGame2Android::logEventStatus(const std::string& name, const std::string& value,
                                            bool important) {
    DICEBOARD_CALL("logEventStatus", Void, S(name), S(value), Z(important));
}
void VostrelApiGame2Android::logEventNormal(const std::string& name, const std::string& dataJson,
                                            bool important) {
    DICEBOARD_CALL("logEventNormal", Void, S(name), S(dataJson), Z(important));
}
void VostrelApiGame2Android::reportError(const std::string& msg) {
    DICEBOARD_CALL("reportError", Void, S(msg));
}
void VostrelApiGame2Android::onEvent(const std::string& eventName) {
    DICEBOARD_CALL("onEvent", Void, S(eventName));
}
void VostrelApiGame2Android::onEvent(const std::string& eventName, const std::string& value) {
    DICEBOARD_CALL("onEvent", Void, S(eventName), S(value));
}
void VostrelApiGame2Android::onEventMap(const std::string& eventName, const std::string& dataJson) {
    DICEBOARD_CALL("onEventMap", Void, S(eventName), S(dataJson));
}
void VostrelApiGame2Android::onEventValue(const std::string& eventName, const std::string& dataJson,
                                          std::int32_t value) {
    DICEBOARD_CALL("onEventValue", Void, S(eventName), S(dataJson), I(value));
}
std::string VostrelApiGame2Android::countryLanguageCode() {
    return AsText(DICEBOARD_CALL("countryLanguageCode", String));
}
std::string VostrelApiGame2Android::countryCode() {
    return AsText(DICEBOARD_CALL("countryCode", String));
}
std::int64_t VostrelApiGame2Android::serverTimeMillis() {
    return std::get<std::int64_t>(DICEBOARD_CALL("serverTimeMillis", Long));
}
bool VostrelApiGame2Android::isNetworkAvailable() {
    return AsBool(DICEBOARD_CALL("isNetworkAvailable", Boolean));
}
void VostrelApiGame2Android::showMediationDebugger() {
    DICEBOARD_CALL("showMediationDebugger", Void);
}
std::string VostrelApiGame2Android::ipCountryCode() {
    return AsText(DICEBOARD_CALL("ipCountryCode", String));
}
void VostrelApiGame2Android::vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude) {
    DICEBOARD_CALL("vibrateOneShot", Void, I(milliseconds), I(amplitude));
}
void VostrelApiGame2Android::vibrateWaveform(const std::string& patternJson, std::int32_t repeat) {
    DICEBOARD_CALL("vibrateWaveform", Void, S(patternJson), I(repeat));
}
void VostrelApiGame2Android::vibrateCancel() {
    DICEBOARD_CALL("vibrateCancel", Void);
}
void VostrelApiGame2Android::pMaxGetConfig(const std::string& confIdsJson) {
    DICEBOARD_CALL("pMaxGetConfig", Void, S(confIdsJson));
}
void VostrelApiGame2Android::pMaxCreate(std::int32_t configId, const std::string& account,
                                        const std::string& name) {
    DICEBOARD_CALL("pMaxCreate", Void, I(configId), S(account), S(name));
}
void VostrelApiGame2Android::stuffCreate(std::int32_t configId, const std::string& email) {
    DICEBOARD_CALL("stuffCreate", Void, I(configId), S(email));
}
void VostrelApiGame2Android::orderHistory(const std::string& conditionJson) {
    DICEBOARD_CALL("orderHistory", Void, S(conditionJson));
}
void VostrelApiGame2Android::updateOrderState(const std::string& statusListJson) {
    DICEBOARD_CALL("updateOrderState", Void, S(statusListJson));
}
void VostrelApiGame2Android::openAppInPlay(const std::string& pg) {
    DICEBOARD_CALL("openAppInPlay", Void, S(pg));
}
bool VostrelApiGame2Android::getEnableFunc(const std::string& func) {
    return AsBool(DICEBOARD_CALL("getEnableFunc", Boolean, S(func)));
}
void VostrelApiGame2Android::adFlyShowIconAd(const std::string& placementId, std::int32_t width,
                                             std::int32_t height, std::int32_t left,
                                             std::int32_t top, bool isMoveType) {
    DICEBOARD_CALL("adFlyShowIconAd", Void, S(placementId), I(width), I(height), I(left), I(top),
                   Z(isMoveType));
}
void VostrelApiGame2Android::adFlyHideIconAd(const std::string& placementId) {
    DICEBOARD_CALL("adFlyHideIconAd", Void, S(placementId));
}
void VostrelApiGame2Android::okSpinLoadIconAd(const std::string& placementId) {
    DICEBOARD_CALL("okSpinLoadIconAd", Void, S(placementId));
}
bool VostrelApiGame2Android::okSpinIsIconReady(const std::string& placementId) {
    return AsBool(DICEBOARD_CALL("okSpinIsIconReady", Boolean, S(placementId)));
}
void VostrelApiGame2Android::okSpinShowIconAd(const std::string& placementId, std::int32_t width,
                                              std::int32_t height, std::int32_t left,
                                              std::int32_t top) {
    DICEBOARD_CALL("okSpinShowIconAd", Void, S(placementId), I(width), I(height), I(left), I(top));
}
void VostrelApiGame2Android::okSpinHideIconAd(const std::string& placementId) {
    DICEBOARD_CALL("okSpinHideIconAd", Void, S(placementId));
}
bool VostrelApiGame2Android::okSpinIsInteractiveReady(const std::string& placementId) {
    return AsBool(DICEBOARD_CALL("okSpinIsInteractiveReady", Boolean, S(placementId)));
}
void VostrelApiGame2Android::okSpinOpenInteractive(const std::string& placementId) {
    DICEBOARD_CALL("okSpinOpenInteractive", Void, S(placementId));
}

#undef DICEBOARD_CALL

}  // namespace diceboard
