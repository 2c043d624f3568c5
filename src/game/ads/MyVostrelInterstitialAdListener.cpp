/*
 * Turns the bridge's interstitial callbacks into a game mute and, on close, into the completion of
 * a video request held by AdSDKManager.
 */
#include "game/ads/MyVostrelInterstitialAdListener.h"

#include "game/ads/AdSDKManager.h"
#include "game/SoundManager.h"

namespace diceboard {

void MyVostrelInterstitialAdListener::onInterstitialAdShow(const std::string& /*gameEntry*/) {
    SoundManager::Instance().set_IsMute(true);
}

void MyVostrelInterstitialAdListener::onInterstitialAdClicked(const std::string& /*gameEntry*/) {}

void MyVostrelInterstitialAdListener::onInterstitialAdClose(const std::string& gameEntry) {
    SoundManager::Instance().set_IsMute(false);
    // Paced interstitials close under another entry and so leave an outstanding request alone.
    if (gameEntry == AdSDKManager::VIDEO_AD) {
        AdSDKManager::Instance().ShowVideoCallback(true);
    }
}

}  // namespace diceboard
