#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/ads/MyVostrelInterstitialAdListener.h"
#include "game/ads/MyVostrelRewardedVideoAdListener.h"
#include "shell/MonoSingletonTemplate.h"

namespace diceboard {

// The advert facade, the game's one user of the bridge's advert calls and callbacks. It
// turns a rewarded-video request into a plug-in call, keeps the requester's callback
// until the plug-in reports the reward, and hands the result back in its next frame,
// never from inside a request or a plug-in callback. One request is outstanding at a
// time, under the entry "VIDEO_AD". It also shows and hides the bottom banner and shows
// interstitials.
class AdSDKManager : public MonoSingletonTemplate<AdSDKManager> {
  public:
    using Pairs = std::shared_ptr<const std::map<std::string, std::string>>;
    // (rewarded, pairs, type): type 0 granted without an advert, 1 rewarded video, 2 an
    // interstitial in its place.
    using ResultCallback = std::function<void(bool isRewarded, Pairs pairs, int type)>;

    // One outstanding request.
    struct RewardCallback {
        RewardCallback(const void* obj, ResultCallback callback, std::string orderId, int type,
                       Pairs pairs)
            : obj(obj),
              callback(std::move(callback)),
              orderId(std::move(orderId)),
              pairs(std::move(pairs)),
              type(type) {}

        // The requester; kept, never read.
        const void* obj;
        ResultCallback callback;
        // The analytics order id; empty for a request granted without an advert.
        std::string orderId;
        Pairs pairs;
        int type;
    };

    // The entry of the outstanding video request, and of the pacing interstitials.
    static inline const std::string VIDEO_AD = "VIDEO_AD";
    static inline const std::string Interstitial_AD = "Interstitial_AD";
    // The payment type of the analytics charge records.
    static inline std::string paymentType = "ad_video";

    AdSDKManager() = default;

    std::shared_ptr<MyVostrelRewardedVideoAdListener> videoCallbackListener;
    std::shared_ptr<MyVostrelInterstitialAdListener> interstitialCallBackListener;
    std::map<std::string, RewardCallback> rewardCallback;
    bool isInited = false;
    // The result waiting for the next frame; a set _callback means one waits.
    bool _isReward = false;
    ResultCallback _callback;
    std::string _orderId;
    Pairs _pairs;
    int _type = 0;

    // Once only: makes and registers the two listeners with the bridge.
    void Init();
    void Preload() {}
    void InitBanner() {}

    // skipType 1 (system-free) and 2 (ad-free ticket) are granted without an advert;
    // any other plays a rewarded video, or an interstitial when no video is ready, or
    // shows toast 128 when neither is (the callback then never runs).
    void ShowVideoAD(const void* obj, ResultCallback callback, int adId, int skipType);
    // Moves the outstanding request to the waiting result; without one nothing happens.
    void ShowVideoCallback(bool isReward);
    // Nothing while adverts are skipped; an empty id means the pacing entry.
    void ShowInterstitialAD(const std::string& AD_ID);
    // Nothing while adverts are skipped.
    void ShowBannerADBottom();
    void RemoveBannerAD();

  protected:
    // Delivers the waiting result.
    void Update() override;

  private:
    void Store(const void* obj, ResultCallback callback, std::string orderId, int type);
};

}  // namespace diceboard
