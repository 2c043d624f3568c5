/*
 * Walks once through the ad and analytics bridge in a fixed order: init with two empty callbacks,
 * the listeners, then the ad, event and page-tracking calls. The check calls drop their results,
 * so each show call runs whatever its check returned. Of the four listeners registered here, the
 * banner one alone does something: it passes its events to the test screen's log.
 */
#include "windows/debug/SDKDoc.h"

#include <memory>

#include "sdk/VostrelSDK.h"
#include "sdk/VostrelSDKUtils.h"
#include "windows/debug/SDKDemoUI.h"

namespace diceboard {

void SDKDoc::Doc() {
    auto& sdk = VostrelSDK::getInstance();
    sdk.init([](const InitSuccessResult&) {}, [](const InitFailedResult&) {});
    sdk.setClientListener(std::make_shared<ClientListener>());
    // Inside this member function the unqualified listener names resolve to the classes nested in
    // SDKDoc, not to those of the same name in SDKDemoUI.
    sdk.setBannerAdListener(std::make_shared<BannerListener>());
    sdk.setInterstitialAdListener(std::make_shared<InterstitialListener>());
    sdk.setRewardedVideoAdListener(std::make_shared<RewardedVideoListener>());

    sdk.hasRewardedVideoAd("game");
    sdk.showRewardedVideoAd("game");
    sdk.hasInterstitialAd("game");
    sdk.showInterstitialAd("game");
    sdk.showBannerAd(BannerADPosition::bottomCenter);
    sdk.dismissBannerAd();
    sdk.logEvent("eventName", false);
    sdk.logEventStatus("eventName", "value", false);
    sdk.onEventK("testClick1");
    sdk.onEventKV("testClick2", "wheel");
    const VostrelStringMap map = {{"value1", "value1"}};
    sdk.onEventKMap("testClick3", map);
    sdk.onEventKMapValue("testClick4", map, 6);

    auto& utils = VostrelSDKUtils::getInstance();
    utils.stuffHomePageImpression();
    utils.stuffRewardPageImpression();
    utils.stuffRewardPageRewardBtnClick();
    utils.stuffRewardPageRewardSuccess();
}

void SDKDoc::BannerListener::onBannerShow(const std::string& gameEntry) {
    SDKDemoUI::Print("[BannerAdListener] onBannerShow: " + gameEntry);
}

void SDKDoc::BannerListener::onBannerClicked(const std::string& gameEntry) {
    SDKDemoUI::Print("[BannerAdListener] onBannerClicked: " + gameEntry);
}

void SDKDoc::BannerListener::onBannerClose(const std::string& gameEntry) {
    SDKDemoUI::Print("[BannerAdListener] onBannerClose: " + gameEntry);
}

}  // namespace diceboard
