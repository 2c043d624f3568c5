/*
 * Passes the bridge's rewarded-video callbacks on: playback start and close switch the mute, while
 * the reward report completes the request kept in AdSDKManager.
 */
#include "game/ads/MyVostrelRewardedVideoAdListener.h"

#include "game/ads/AdSDKManager.h"
#include "game/SoundManager.h"

namespace diceboard {

void MyVostrelRewardedVideoAdListener::onRewardedVideoAdPlayStart(
    const std::string& /*gameEntry*/) {
    SoundManager::Instance().set_IsMute(true);
}

void MyVostrelRewardedVideoAdListener::onRewardedVideoAdClosed(const std::string& /*gameEntry*/) {
    SoundManager::Instance().set_IsMute(false);
}

void MyVostrelRewardedVideoAdListener::onRewardedVideoAdPlayClicked(
    const std::string& /*gameEntry*/) {}

// Closing doesn't drop the stored request, so a reward reported before or after the close still
// finds it.
void MyVostrelRewardedVideoAdListener::onReward(const std::string& /*gameEntry*/) {
    AdSDKManager::Instance().ShowVideoCallback(true);
}

}  // namespace diceboard
