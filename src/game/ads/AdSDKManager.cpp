/*
 * Runs one rewarded-video request from ask to answer. ShowVideoAD stores the request and either
 * grants it at once or starts an advert; ShowVideoCallback, called by the listeners or by the free
 * route, moves it into the waiting fields; the next Update runs the callback. Init must come
 * before the first advert, since the listeners it registers are what report rewards back.
 */
#include "game/ads/AdSDKManager.h"

#include <fmt/format.h>

#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "platform/app/Application.h"
#include "sdk/StatSDK.h"
#include "sdk/VostrelSDK.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "windows/common/UITips.h"

namespace diceboard {

void AdSDKManager::Init() {
    if (isInited) {
        return;
    }
    auto& sdk = VostrelSDK::getInstance();
    if (videoCallbackListener == nullptr) {
        videoCallbackListener = std::make_shared<MyVostrelRewardedVideoAdListener>();
        sdk.setRewardedVideoAdListener(videoCallbackListener);
    }
    if (interstitialCallBackListener == nullptr) {
        interstitialCallBackListener = std::make_shared<MyVostrelInterstitialAdListener>();
        sdk.setInterstitialAdListener(interstitialCallBackListener);
    }
    isInited = true;
}

void AdSDKManager::Store(const void* obj, ResultCallback callback, std::string orderId, int type) {
    // emplace keeps an existing element, so without the erase a second request would leave the
    // first one's callback in place.
    rewardCallback.erase(VIDEO_AD);
    rewardCallback.emplace(
        VIDEO_AD, RewardCallback(obj, std::move(callback), std::move(orderId), type, nullptr));
}

void AdSDKManager::ShowVideoAD(const void* obj, ResultCallback callback, int adId, int skipType) {
    Logger::I("[AD] video  ----------{0} ", adId);
    if (skipType == 1 || skipType == 2) {
        // The empty order id keeps a free grant out of the charge records, and the result still
        // waits for Update like a watched one.
        Store(obj, std::move(callback), {}, 0);
        ShowVideoCallback(true);
        return;
    }
    const auto& data = PlayerManager::Instance().Data;
    // Player 42 at second 1000 gets video_42_1000; without player data the id part is 0.
    const std::string orderId = fmt::format("video_{}_{}", data ? data->player_id : 0,
                                            platform::app::Application::Instance().UtcNowSeconds());
    // Dropped even if no advert turns out to be ready, so a late reward can't reach the replaced
    // requester.
    rewardCallback.erase(VIDEO_AD);
    auto& sdk = VostrelSDK::getInstance();
    auto& stat = StatSDK::Instance();
    if (sdk.hasRewardedVideoAd("")) {
        // Stored before the show call, so a reward reported during that call already finds its
        // request.
        Store(obj, std::move(callback), orderId, 1);
        sdk.showRewardedVideoAd("");
        stat.OnChargeRequest(orderId, fmt::format("视频广告{}", adId), 1, "CNY", 1, paymentType);
        stat.Event("Ad_Show_RewardedVideo");
    } else if (sdk.hasInterstitialAd(VIDEO_AD)) {
        Store(obj, std::move(callback), orderId, 2);
        ShowInterstitialAD(VIDEO_AD);
        stat.OnChargeRequest(orderId, fmt::format("插屏广告{}", adId), 1, "CNY", 1, paymentType);
        stat.Event("Ad_Show_Interstitial");
    } else {
        UITips::Instance()->ClickTips(128);
        stat.Event("Ad_NoAd");
        EventManager::Instance().TriggerEvent(EventEnum::OnVideoLoading);
    }
}

void AdSDKManager::ShowVideoCallback(bool isReward) {
    Logger::I("[ADSDK] ShowVideoCallback: " + VIDEO_AD);
    auto it = rewardCallback.find(VIDEO_AD);
    // The entry is erased below once taken, so a second report for the same request ends here and
    // the reward is given once.
    if (it == rewardCallback.end()) {
        return;
    }
    _callback = std::move(it->second.callback);
    _orderId = std::move(it->second.orderId);
    _pairs = std::move(it->second.pairs);
    _type = it->second.type;
    _isReward = isReward;
    rewardCallback.erase(it);
}

void AdSDKManager::Update() {
    if (!_callback) {
        return;
    }
    auto callback = std::move(_callback);
    callback(_isReward, _pairs, _type);
    _isReward = false;
    _callback = nullptr;
    _pairs = nullptr;
    _type = 0;
    // Completes the charge that ShowVideoAD opened under the same order id.
    if (!_orderId.empty()) {
        StatSDK::Instance().OnChargeSuccess(_orderId);
    }
}

void AdSDKManager::ShowInterstitialAD(const std::string& AD_ID) {
    Logger::I("[AD] --------------------->插屏广告");
    if (VideoManager::Instance().JumpAD) {
        return;
    }
    const std::string entry = AD_ID.empty() ? Interstitial_AD : AD_ID;
    auto& sdk = VostrelSDK::getInstance();
    Logger::I(sdk.hasInterstitialAd(entry) ? "True" : "False");
    sdk.showInterstitialAd(entry);
}

void AdSDKManager::ShowBannerADBottom() {
    if (VideoManager::Instance().JumpAD) {
        return;
    }
    Logger::I("[AD] Show_BANNER_AD");
    VostrelSDK::getInstance().showBannerAd(BannerADPosition::bottomCenter);
}

void AdSDKManager::RemoveBannerAD() {
    if (VideoManager::Instance().JumpAD) {
        return;
    }
    Logger::I("[AD] Remove_BANNER_AD");
    VostrelSDK::getInstance().dismissBannerAd();
}

}  // namespace diceboard
