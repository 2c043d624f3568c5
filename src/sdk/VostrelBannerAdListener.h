/*
 * Interface for hearing that a banner was shown, clicked or closed; implementations are shared
 * through std::shared_ptr.
 */
#pragma once

#include <string>

namespace diceboard {

class VostrelBannerAdListener {
  public:
    virtual ~VostrelBannerAdListener() = default;
    virtual void onBannerShow(const std::string& gameEntry) = 0;
    virtual void onBannerClicked(const std::string& gameEntry) = 0;
    virtual void onBannerClose(const std::string& gameEntry) = 0;
};

}  // namespace diceboard
