/*
 * Interface through which interstitial advert events reach their receiver; each call carries the
 * gameEntry it concerns, and a concrete listener implements all three.
 */
#pragma once

#include <string>

namespace diceboard {

class VostrelInterstitialAdListener {
  public:
    virtual ~VostrelInterstitialAdListener() = default;
    virtual void onInterstitialAdShow(const std::string& gameEntry) = 0;
    virtual void onInterstitialAdClicked(const std::string& gameEntry) = 0;
    virtual void onInterstitialAdClose(const std::string& gameEntry) = 0;
};

}  // namespace diceboard
