/*
 * Turns a screen size in pixels and an optional design size into the scale and size of the root
 * component. Both setters store their inputs and run Apply, so they can be called in either order.
 */
#include "platform/uikit/UIRoot.h"

#include <algorithm>

#include "platform/uikit/UIRuntime.h"

namespace diceboard::platform::uikit {

UIRoot::UIRoot() {
    name = "Root";
    SetSize(screenWidth_, screenHeight_);
}

std::shared_ptr<UIRoot> UIRoot::Instance() {
    return UIRuntime::Get().root();
}

void UIRoot::SetContentScaleFactor(double designWidth, double designHeight, ScreenMatchMode mode) {
    designWidth_ = designWidth;
    designHeight_ = designHeight;
    mode_ = mode;
    Apply();
}

void UIRoot::SetScreenSize(double pixelWidth, double pixelHeight) {
    // At least one pixel each way keeps the scale above zero, as Apply divides by it.
    screenWidth_ = std::max(1.0, pixelWidth);
    screenHeight_ = std::max(1.0, pixelHeight);
    Apply();
}

void UIRoot::Apply() {
    scale_ = 1;
    // Without a positive design size the scale stays 1 and the root is as large as the screen.
    if (designWidth_ > 0 && designHeight_ > 0) {
        double sx = screenWidth_ / designWidth_;
        double sy = screenHeight_ / designHeight_;
        switch (mode_) {
            case ScreenMatchMode::MatchWidthOrHeight:
                // The smaller ratio lets the whole design fit: 1080 x 1920 over a 720 x 1600
                // design gives 1.5 and 1.2, so the scale is 1.2 and the root 900 x 1600.
                scale_ = std::min(sx, sy);
                break;
            case ScreenMatchMode::MatchWidth:
                scale_ = sx;
                break;
            case ScreenMatchMode::MatchHeight:
                scale_ = sy;
                break;
        }
    }
    SetScale(scale_, scale_);
    SetSize(screenWidth_ / scale_, screenHeight_ / scale_);
}

bool UIRoot::PlayOneShotSound(std::string_view url, double volume) {
    return UIRuntime::Get().PlayOneShotSound(url, volume);
}

void UIRoot::Dispose() {
    // The root lives as long as its runtime; only a runtime reset takes it down.
    if (!UIRuntime::Get().IsResetting()) {
        return;
    }
    UIComponent::Dispose();
}

}  // namespace diceboard::platform::uikit
