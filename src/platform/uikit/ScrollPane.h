#pragma once

#include <memory>

#include "platform/uikit/EventListener.h"

namespace diceboard::platform::uikit {

class UIList;
class Tweener;

// The scrolling of a list: the position of its view over its content. Setting a
// position, animated or not, ends with onScrollEnd; an animated scroll takes 0.3 s of
// UI time. A looping list wraps its position into one period of its items.
class ScrollPane {
  public:
    explicit ScrollPane(UIList& owner) : owner_(owner) {}
    ScrollPane(const ScrollPane&) = delete;
    ScrollPane& operator=(const ScrollPane&) = delete;

    // Distance of one ScrollLeft/Right/Up/Down; a virtual list sets it to its item size.
    double scrollStep = 25;

    double posX() const { return posX_; }
    double posY() const { return posY_; }
    void set_posX(double v) { SetPosX(v, false); }
    void set_posY(double v) { SetPosY(v, false); }
    void SetPosX(double v, bool animated);
    void SetPosY(double v, bool animated);

    double viewWidth() const;
    double viewHeight() const;
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    bool isAnimating() const;

    void ScrollLeft(double ratio = 1, bool animated = false);
    void ScrollRight(double ratio = 1, bool animated = false);
    void ScrollUp(double ratio = 1, bool animated = false);
    void ScrollDown(double ratio = 1, bool animated = false);

    EventListener onScroll{"onScroll"};
    EventListener onScrollEnd{"onScrollEnd"};

    // For the list.
    void SetContentSize(double width, double height);
    void Reclamp();
    void KillTween();

  private:
    void MoveTo(double x, double y, bool animated);
    void Apply(double x, double y);
    double ClampX(double v) const;
    double ClampY(double v) const;
    void Fire(EventListener& listener);

    UIList& owner_;
    double posX_ = 0, posY_ = 0;
    double contentWidth_ = 0, contentHeight_ = 0;
    std::weak_ptr<Tweener> tween_;
};

}  // namespace diceboard::platform::uikit
