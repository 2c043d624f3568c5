/*
 * Interface for the stages of a rewarded video; the reward has its own call, separate from start,
 * click and close, and each names its gameEntry.
 */
#pragma once

#include <string>

namespace diceboard {

class VostrelRewardedVideoAdListener {
  public:
    virtual ~VostrelRewardedVideoAdListener() = default;
    virtual void onRewardedVideoAdPlayStart(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoAdClosed(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& gameEntry) = 0;
    virtual void onReward(const std::string& gameEntry) = 0;
};

}  // namespace diceboard
