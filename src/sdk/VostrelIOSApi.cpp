/*
 * Answers without asking any device: both advert checks say true for whatever gameEntry is passed,
 * and the locale and time queries return fixed values.
 */
#include "sdk/VostrelIOSApi.h"

namespace diceboard {

bool VostrelIOSApi::hasInterstitial(const std::string& /*gameEntry*/) {
    return true;
}
bool VostrelIOSApi::hasRewarded(const std::string& /*gameEntry*/) {
    return true;
}
bool VostrelIOSApi::isNetworkReady() {
    return true;
}
std::string VostrelIOSApi::languageId() {
    return "zh_CN";
}
std::string VostrelIOSApi::countryId() {
    return "CN";
}
std::string VostrelIOSApi::ipCountryId() {
    return "CN";
}
std::int64_t VostrelIOSApi::serverTime() {
    return 0;
}

}  // namespace diceboard
