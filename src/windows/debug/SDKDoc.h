#pragma once

#include <string>

#include "sdk/VostrelBannerAdListener.h"
#include "sdk/VostrelClientListener.h"
#include "sdk/VostrelInterstitialAdListener.h"
#include "sdk/VostrelRewardedVideoAdListener.h"

namespace diceboard {

// A usage sample of the SDK bridge, kept beside the test screen: one fixed walk through
// its calls. Nothing in the client runs it.
class SDKDoc {
  public:
    void Doc();

    class ClientListener : public VostrelClientListener {
      public:
        void onStuffTurnChanged(bool /*isOpen*/) override {}
        void onInviteCode(const std::string& /*inviteCode*/) override {}
    };
    // Writes the test screen's banner lines into its log.
    class BannerListener : public VostrelBannerAdListener {
      public:
        void onBannerShow(const std::string& gameEntry) override;
        void onBannerClicked(const std::string& gameEntry) override;
        void onBannerClose(const std::string& gameEntry) override;
    };
    class InterstitialListener : public VostrelInterstitialAdListener {
      public:
        void onInterstitialAdShow(const std::string& /*gameEntry*/) override {}
        void onInterstitialAdClicked(const std::string& /*gameEntry*/) override {}
        void onInterstitialAdClose(const std::string& /*gameEntry*/) override {}
    };
    class RewardedVideoListener : public VostrelRewardedVideoAdListener {
      public:
        void onRewardedVideoAdPlayStart(const std::string& /*gameEntry*/) override {}
        void onRewardedVideoAdClosed(const std::string& /*gameEntry*/) override {}
        void onRewardedVideoAdPlayClicked(const std::string& /*gameEntry*/) override {}
        void onReward(const std::string& /*gameEntry*/) override {}
    };
};

}  // namespace diceboard
