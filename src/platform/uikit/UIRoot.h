#pragma once

#include <memory>
#include <string_view>

#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

// The top of the stage. Its size is the screen's in design units: the screen's pixels
// divided by the content scale. While it is not touchable no tap reaches any object.
class UIRoot : public UIComponent {
  public:
    UIRoot();

    static std::shared_ptr<UIRoot> Instance();

    void SetContentScaleFactor(double designWidth, double designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    // The engine's screen in pixels (720 x 1280 until told otherwise).
    void SetScreenSize(double pixelWidth, double pixelHeight);
    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }
    double contentScaleFactor() const { return scale_; }

    // A package sound, when UI sound is on (UIRuntime::PlayOneShotSound).
    bool PlayOneShotSound(std::string_view url, double volume = 1);

    // Does nothing: the root lives as long as its runtime (UIRuntime::Reset takes it down).
    void Dispose() override;

  private:
    void Apply();

    double screenWidth_ = 720, screenHeight_ = 1280;
    double designWidth_ = 0, designHeight_ = 0;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    double scale_ = 1;
};

}  // namespace diceboard::platform::uikit
