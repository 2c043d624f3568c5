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
// Fixes the argument as a 32-bit integer, whatever implicit conversions the variant would
// otherwise consider.
JavaArg I(std::int32_t v) {
    return JavaArg(std::in_place_type<std::int32_t>, v);
}
// Flags go through here so that they stay booleans and are not sent as integers.
JavaArg Z(bool v) {
    return JavaArg(std::in_place_type<bool>, v);
}

}  // namespace

// The local static is initialized once even if several threads make the first call together. The
// object is never deleted, so calls made during process exit still find it.
VostrelApiGame2Android& VostrelApiGame2Android::getInstance() {
    static VostrelApiGame2Android* instance = new VostrelApiGame2Android();  // whole process
    return *instance;
}

// The fully qualified Java name, in dotted form. It must match the plug-in's class exactly, or no
// call can find its target.
VostrelApiGame2Android::VostrelApiGame2Android()
    : ANDROID_CLASS_NAME("com.vostrel.plugin.VostrelPlugin") {}

// Each call opens its own handle on the class and releases it at once.
JavaResult VostrelApiGame2Android::Call(std::string_view method, JavaType result,
                                        std::initializer_list<JavaArg> args) const {
    // The span only views the caller's braced list. That list lives until the calling statement
    // ends, which covers this call, but the span must not be kept beyond it.
    return PluginHost::CallStatic(ANDROID_CLASS_NAME, method,
                                  std::span<const JavaArg>(args.begin(), args.size()), result);
}

namespace {

// The variant must hold a bool, so this fits only calls made with JavaType::Boolean; any other
// content makes std::get throw std::bad_variant_access.
bool AsBool(const JavaResult& r) {
    return std::get<bool>(r);
}
// Takes the result by value so the string can be moved out instead of copied. Fits only calls made
// with JavaType::String.
std::string AsText(JavaResult r) {
    return std::get<std::string>(std::move(r));
}

}  // namespace

// Makes the same Java init call as VostrelAndroid::init, but without storing callbacks or
// reporting versions.
void VostrelApiGame2Android::init(const std::string& sdkVersion) {
    Call("init", JavaType::Void, {S(sdkVersion)});
}
void VostrelApiGame2Android::showBannerAd(std::int32_t position) {
    Call("showBannerAd", JavaType::Void, {I(position)});
}
void VostrelApiGame2Android::dismissBannerAd() {
    Call("dismissBannerAd", JavaType::Void, {});
}
// The pattern for queries: the type asked of Call and the unpacking helper must be changed
// together.
bool VostrelApiGame2Android::hasInterstitialAd(const std::string& gameEntry) {
    return AsBool(Call("hasInterstitialAd", JavaType::Boolean, {S(gameEntry)}));
}
void VostrelApiGame2Android::showInterstitialAd(const std::string& gameEntry) {
    Call("showInterstitialAd", JavaType::Void, {S(gameEntry)});
}
bool VostrelApiGame2Android::hasRewardedVideoAd(const std::string& gameEntry) {
    return AsBool(Call("hasRewardedVideoAd", JavaType::Boolean, {S(gameEntry)}));
}
void VostrelApiGame2Android::showRewardedVideoAd(const std::string& gameEntry) {
    Call("showRewardedVideoAd", JavaType::Void, {S(gameEntry)});
}
// Java sees (String, boolean); swapping the two makers would ask for a different signature.
void VostrelApiGame2Android::logEvent(const std::string& name, bool important) {
    Call("logEvent", JavaType::Void, {S(name), Z(important)});
}
void VostrelApiGame2Android::logEventStatus(const std::string& name, const std::string& value,
                                            bool important) {
    Call("logEventStatus", JavaType::Void, {S(name), S(value), Z(important)});
}
// dataJson is already serialized; VostrelAndroid builds it from a map. It is sent as an ordinary
// string.
void VostrelApiGame2Android::logEventNormal(const std::string& name, const std::string& dataJson,
                                            bool important) {
    Call("logEventNormal", JavaType::Void, {S(name), S(dataJson), Z(important)});
}
void VostrelApiGame2Android::reportError(const std::string& msg) {
    Call("reportError", JavaType::Void, {S(msg)});
}
void VostrelApiGame2Android::onEvent(const std::string& eventName) {
    Call("onEvent", JavaType::Void, {S(eventName)});
}
// Same Java name as the method above. With two strings instead of one, the argument list is what
// tells the Java overloads apart.
void VostrelApiGame2Android::onEvent(const std::string& eventName, const std::string& value) {
    Call("onEvent", JavaType::Void, {S(eventName), S(value)});
}
void VostrelApiGame2Android::onEventMap(const std::string& eventName, const std::string& dataJson) {
    Call("onEventMap", JavaType::Void, {S(eventName), S(dataJson)});
}
// Three arguments, the last an integer: for instance a value of 5 is sent as the number 5, not as
// text inside the JSON.
void VostrelApiGame2Android::onEventValue(const std::string& eventName, const std::string& dataJson,
                                          std::int32_t value) {
    Call("onEventValue", JavaType::Void, {S(eventName), S(dataJson), I(value)});
}
std::string VostrelApiGame2Android::countryLanguageCode() {
    return AsText(Call("countryLanguageCode", JavaType::String, {}));
}
std::string VostrelApiGame2Android::countryCode() {
    return AsText(Call("countryCode", JavaType::String, {}));
}
// Unpacked as 64 bits to match JavaType::Long; asking std::get for a 32-bit integer would throw.
std::int64_t VostrelApiGame2Android::serverTimeMillis() {
    return std::get<std::int64_t>(Call("serverTimeMillis", JavaType::Long, {}));
}
bool VostrelApiGame2Android::isNetworkAvailable() {
    return AsBool(Call("isNetworkAvailable", JavaType::Boolean, {}));
}
void VostrelApiGame2Android::showMediationDebugger() {
    Call("showMediationDebugger", JavaType::Void, {});
}
std::string VostrelApiGame2Android::ipCountryCode() {
    return AsText(Call("ipCountryCode", JavaType::String, {}));
}
void VostrelApiGame2Android::vibrateOneShot(std::int32_t milliseconds, std::int32_t amplitude) {
    Call("vibrateOneShot", JavaType::Void, {I(milliseconds), I(amplitude)});
}
// The pattern arrives as JSON text, so only strings and plain integers cross the bridge.
void VostrelApiGame2Android::vibrateWaveform(const std::string& patternJson, std::int32_t repeat) {
    Call("vibrateWaveform", JavaType::Void, {S(patternJson), I(repeat)});
}
void VostrelApiGame2Android::vibrateCancel() {
    Call("vibrateCancel", JavaType::Void, {});
}
void VostrelApiGame2Android::pMaxGetConfig(const std::string& confIdsJson) {
    Call("pMaxGetConfig", JavaType::Void, {S(confIdsJson)});
}
// The integer id comes first, then the two strings; account and name share a type, so swapping
// them would go unnoticed by the compiler.
void VostrelApiGame2Android::pMaxCreate(std::int32_t configId, const std::string& account,
                                        const std::string& name) {
    Call("pMaxCreate", JavaType::Void, {I(configId), S(account), S(name)});
}
// Reached from the game as awsCreate.
void VostrelApiGame2Android::stuffCreate(std::int32_t configId, const std::string& email) {
    Call("stuffCreate", JavaType::Void, {I(configId), S(email)});
}
void VostrelApiGame2Android::orderHistory(const std::string& conditionJson) {
    Call("orderHistory", JavaType::Void, {S(conditionJson)});
}
void VostrelApiGame2Android::updateOrderState(const std::string& statusListJson) {
    Call("updateOrderState", JavaType::Void, {S(statusListJson)});
}
void VostrelApiGame2Android::openAppInPlay(const std::string& pg) {
    Call("openAppInPlay", JavaType::Void, {S(pg)});
}
bool VostrelApiGame2Android::getEnableFunc(const std::string& func) {
    return AsBool(Call("getEnableFunc", JavaType::Boolean, {S(func)}));
}
// Four integers in a row: width, height, left, top. Java receives them by position, so the order
// must be kept here and at each caller.
void VostrelApiGame2Android::adFlyShowIconAd(const std::string& placementId, std::int32_t width,
                                             std::int32_t height, std::int32_t left,
                                             std::int32_t top, bool isMoveType) {
    Call("adFlyShowIconAd", JavaType::Void,
         {S(placementId), I(width), I(height), I(left), I(top), Z(isMoveType)});
}
void VostrelApiGame2Android::adFlyHideIconAd(const std::string& placementId) {
    Call("adFlyHideIconAd", JavaType::Void, {S(placementId)});
}
void VostrelApiGame2Android::okSpinLoadIconAd(const std::string& placementId) {
    Call("okSpinLoadIconAd", JavaType::Void, {S(placementId)});
}
bool VostrelApiGame2Android::okSpinIsIconReady(const std::string& placementId) {
    return AsBool(Call("okSpinIsIconReady", JavaType::Boolean, {S(placementId)}));
}
// Same order as adFlyShowIconAd, but without the trailing flag.
void VostrelApiGame2Android::okSpinShowIconAd(const std::string& placementId, std::int32_t width,
                                              std::int32_t height, std::int32_t left,
                                              std::int32_t top) {
    Call("okSpinShowIconAd", JavaType::Void,
         {S(placementId), I(width), I(height), I(left), I(top)});
}
void VostrelApiGame2Android::okSpinHideIconAd(const std::string& placementId) {
    Call("okSpinHideIconAd", JavaType::Void, {S(placementId)});
}
bool VostrelApiGame2Android::okSpinIsInteractiveReady(const std::string& placementId) {
    return AsBool(Call("okSpinIsInteractiveReady", JavaType::Boolean, {S(placementId)}));
}
// Returns nothing, so a caller learns of a failure only through the exception from Call.
void VostrelApiGame2Android::okSpinOpenInteractive(const std::string& placementId) {
    Call("okSpinOpenInteractive", JavaType::Void, {S(placementId)});
}

}  // namespace diceboard
