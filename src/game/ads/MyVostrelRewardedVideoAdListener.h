#pragma once

#include <string>

#include "sdk/VostrelRewardedVideoAdListener.h"

namespace diceboard {

// The advert facade's rewarded-video listener: mutes the game while a video plays and
// hands the reward to the facade.
class MyVostrelRewardedVideoAdListener : public VostrelRewardedVideoAdListener {
  public:
    void onRewardedVideoAdPlayStart(const std::string& gameEntry) override;
    // Unmutes; a video closed without its reward grants nothing.
    void onRewardedVideoAdClosed(const std::string& gameEntry) override;
    void onRewardedVideoAdPlayClicked(const std::string& gameEntry) override;
    void onReward(const std::string& gameEntry) override;
};

}  // namespace diceboard
