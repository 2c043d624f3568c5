#pragma once

#include <string>

#include "sdk/VostrelInterstitialAdListener.h"

namespace diceboard {

// The advert facade's interstitial listener: mutes the game while one shows; one shown
// in place of a video (entry "VIDEO_AD") grants the video's reward when it closes.
class MyVostrelInterstitialAdListener : public VostrelInterstitialAdListener {
  public:
    void onInterstitialAdShow(const std::string& gameEntry) override;
    void onInterstitialAdClicked(const std::string& gameEntry) override;
    void onInterstitialAdClose(const std::string& gameEntry) override;
};

}  // namespace diceboard
