/*
 * Reports home-page and reward-page moments by passing a fixed event name to VostrelSDK's
 * logEvent, with its second argument set to true. The reward page has two parallel sets of names,
 * and the second set ends in "_free".
 */
#include "sdk/VostrelSDKUtils.h"

#include "sdk/VostrelSDK.h"

namespace diceboard {
namespace {

void Important(const char* name) {
    VostrelSDK::getInstance().logEvent(name, true);
}

}  // namespace

// The single object is built on the first call and holds no data, so the reporting calls need no
// set-up or order here.
VostrelSDKUtils& VostrelSDKUtils::getInstance() {
    static VostrelSDKUtils INSTANCE;
    return INSTANCE;
}

void VostrelSDKUtils::stuffHomePageImpression() {
    Important("stuff_homepage");
}
void VostrelSDKUtils::stuffRewardPageImpression() {
    Important("stuff_impression");
}
void VostrelSDKUtils::stuffRewardPageRewardBtnClick() {
    Important("stuff_click");
}
void VostrelSDKUtils::stuffRewardPageRewardSuccess() {
    Important("stuff_get_success");
}
void VostrelSDKUtils::stuffRewardPageImpressionFree() {
    Important("stuff_impression_free");
}
void VostrelSDKUtils::stuffRewardPageRewardBtnClickFree() {
    Important("stuff_click_free");
}
void VostrelSDKUtils::stuffRewardPageRewardSuccessFree() {
    Important("stuff_get_success_free");
}

}  // namespace diceboard
