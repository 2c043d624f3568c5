/*
 * Turns requests to scroll a list into clamped or wrapped positions, applied at once or through a
 * tween. The setters and step scrolls all go through MoveTo, which ends a running tween first;
 * each change of position goes through Apply, which tells the owner before onScroll fires. Limits
 * are worked out from the owner's size, layout and looping flag at each call, so Reclamp is needed
 * after one of these changes. The owner must be held by a shared_ptr, since MoveTo and Fire call
 * shared_from_this.
 */
#include "platform/uikit/ScrollPane.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/Tweens.h"
#include "platform/uikit/UIList.h"

namespace diceboard::platform::uikit {

namespace {
constexpr double kScrollSeconds = 0.3;
}

double ScrollPane::viewWidth() const {
    return owner_.width();
}
double ScrollPane::viewHeight() const {
    return owner_.height();
}

bool ScrollPane::isAnimating() const {
    auto t = tween_.lock();
    return t != nullptr && !t->completed() && !t->killed();
}

void ScrollPane::SetContentSize(double width, double height) {
    contentWidth_ = width;
    contentHeight_ = height;
}

// A looping single row wraps into 0 up to, but not including, its period: with content 300 wide,
// 320 gives 20 and -20 gives 280. Other lists stop at the edges.
double ScrollPane::ClampX(double v) const {
    if (owner_.isLooping() && owner_.layout == ListLayout::SingleRow) {
        double period = contentWidth_;
        if (period <= 0) {
            return 0;
        }
        v = std::fmod(v, period);
        // fmod keeps the sign of v, so a negative rest is moved up by one period.
        return v < 0 ? v + period : v;
    }
    // Content narrower than the view would give a negative upper bound, which std::clamp does not
    // allow; max makes it 0, and the list stays at its start.
    return std::clamp(v, 0.0, std::max(0.0, contentWidth_ - viewWidth()));
}

double ScrollPane::ClampY(double v) const {
    if (owner_.isLooping() && owner_.layout == ListLayout::SingleColumn) {
        double period = contentHeight_;
        if (period <= 0) {
            return 0;
        }
        v = std::fmod(v, period);
        return v < 0 ? v + period : v;
    }
    return std::clamp(v, 0.0, std::max(0.0, contentHeight_ - viewHeight()));
}

void ScrollPane::Reclamp() {
    Apply(ClampX(posX_), ClampY(posY_));
}

// Kill(false) leaves the position where the tween brought it and skips its completion, so an
// interrupted scroll fires no onScrollEnd of its own.
void ScrollPane::KillTween() {
    if (auto t = tween_.lock()) {
        t->Kill(false);
    }
    tween_.reset();
}

void ScrollPane::SetPosX(double v, bool animated) {
    MoveTo(v, posY_, animated);
}
void ScrollPane::SetPosY(double v, bool animated) {
    MoveTo(posX_, v, animated);
}

void ScrollPane::ScrollLeft(double ratio, bool animated) {
    MoveTo(posX_ - scrollStep * ratio, posY_, animated);
}
void ScrollPane::ScrollRight(double ratio, bool animated) {
    MoveTo(posX_ + scrollStep * ratio, posY_, animated);
}
void ScrollPane::ScrollUp(double ratio, bool animated) {
    MoveTo(posX_, posY_ - scrollStep * ratio, animated);
}
void ScrollPane::ScrollDown(double ratio, bool animated) {
    MoveTo(posX_, posY_ + scrollStep * ratio, animated);
}

void ScrollPane::MoveTo(double x, double y, bool animated) {
    if (owner_.isDisposed()) {
        return;
    }
    KillTween();
    // A looping list scrolls the short way through the wrap: keep the raw target for the
    // animation and wrap only what is applied.
    bool loopX = owner_.isLooping() && owner_.layout == ListLayout::SingleRow;
    bool loopY = owner_.isLooping() && owner_.layout == ListLayout::SingleColumn;
    double tx = loopX ? x : ClampX(x);
    double ty = loopY ? y : ClampY(y);
    if (!animated) {
        Apply(ClampX(tx), ClampY(ty));
        Fire(onScrollEnd);
        return;
    }
    double sx = posX_;
    double sy = posY_;
    std::weak_ptr<UIObject> weak = owner_.weak_from_this();
    auto t = Tweens::Instance().To(0, 1, kScrollSeconds)->SetTarget(owner_.shared_from_this());
    t->OnUpdate([this, weak, sx, sy, tx, ty](Tweener& tw) {
        if (weak.lock() == nullptr) {
            return;
        }
        double k = tw.value();
        // With a period of 300, a scroll from 280 to the raw target 320 is at 300 halfway, applied
        // as 0, and ends at 20.
        Apply(ClampX(sx + (tx - sx) * k), ClampY(sy + (ty - sy) * k));
    });
    t->OnComplete([this, weak] {
        if (weak.lock() != nullptr) {
            Fire(onScrollEnd);
        }
    });
    tween_ = t;
}

// An unchanged position returns early, so neither the owner nor onScroll hears of it.
void ScrollPane::Apply(double x, double y) {
    if (x == posX_ && y == posY_) {
        return;
    }
    posX_ = x;
    posY_ = y;
    owner_.OnScrolled();
    Fire(onScroll);
}

void ScrollPane::Fire(EventListener& listener) {
    auto self = owner_.shared_from_this();
    EventContext ctx;
    ctx.type = listener.type();
    ctx.sender = self;
    ctx.initiator = self;
    listener.Call(ctx);
}

}  // namespace diceboard::platform::uikit
