/*
 * Runs a clock over a list of labels. The frame timer calls Advance, which moves the play head and
 * has RunHooks handle the labels passed: a page set turns the owner's controller, a named label
 * runs its hook. Play adds the timer, and Stop and Complete remove it. All three raise playId_, so
 * code that has just run a callback can compare ids and see that the play was stopped or restarted
 * under it.
 */
#include "platform/uikit/Transition.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

namespace {

// Turns the owner's controller as the page set says; false for a named label.
bool SetPage(const std::shared_ptr<UIComponent>& owner,
             const std::optional<PageSetDescription>& set) {
    if (!set) {
        return false;
    }
    // A page set counts as handled even when it cannot be applied, so RunHooks does not go on to
    // look for a hook.
    if (owner == nullptr || owner->isDisposed()) {
        return true;
    }
    if (auto controller = owner->GetController(set->controller);
        controller != nullptr && set->page < controller->pageCount()) {
        controller->set_selectedIndex(set->page);
    }
    return true;
}

}  // namespace

Transition::Transition(const TransitionDescription& description)
    : name(description.name),
      duration_(description.duration),
      autoPlay_(description.autoPlay),
      autoPlayTimes_(description.autoPlayTimes),
      autoPlayDelay_(description.autoPlayDelay) {
    for (const LabelDescription& l : description.labels) {
        labels_.push_back(Label{l.name, l.time, l.pageSet, {}, {}});
    }
}

// Timers finds an entry by comparing callbacks, so adding and removing must both use the callback
// built here.
Timers::Callback Transition::FrameCallback() {
    return Timers::Callback::Of<&Transition::OnFrame>(this);
}

// Replaces a play in progress, whose onComplete is dropped without running. A transition without
// an owner still plays; one on a disposed owner does not.
void Transition::Play(int times, double delay, double startTime, double endTime,
                      Callback onComplete) {
    auto owner = owner_.lock();
    if (owner != nullptr && owner->isDisposed()) {
        Log::Warningf("transition {} played on a disposed component", name);
        return;
    }
    if (times == 0) {
        times = 1;
    }
    ++playId_;
    endTime_ = (endTime < 0 || endTime > duration_) ? duration_ : endTime;
    // The start is limited by the end already settled: with a duration of 2, a start of 3 and an
    // end of -1 become 2 and 2, an empty range.
    startTime_ = std::clamp(startTime, 0.0, endTime_);
    totalTimes_ = times;
    passesDone_ = 0;
    delayLeft_ = std::max(0.0, delay);
    time_ = startTime_;
    passStart_ = true;
    onComplete_ = std::move(onComplete);
    playing_ = true;
    Timers::Instance().AddUpdate(FrameCallback());
    if (delayLeft_ <= 0) {
        // Labels at the start of the range run as the play starts.
        Advance(0);
    }
}

void Transition::Stop(bool setToComplete, bool processCallbacks) {
    if (!playing_) {
        return;
    }
    ++playId_;
    playing_ = false;
    Timers::Instance().Remove(FrameCallback());
    if (setToComplete) {
        // What the animation shows at its end: the page sets still ahead are applied,
        // its hooks are not run.
        auto owner = owner_.lock();
        for (const Label& l : labels_) {
            // At the start of a pass, labels exactly at time_ have not run yet, so they count as
            // ahead; later they have.
            bool ahead = passStart_ ? l.time >= time_ : l.time > time_;
            if (ahead && l.time <= endTime_) {
                SetPage(owner, l.pageSet);
            }
        }
        time_ = endTime_;
    }
    // Emptied before the call, so a completion that plays again can set a new onComplete without
    // it being wiped.
    Callback cb = std::move(onComplete_);
    onComplete_ = {};
    if (processCallbacks && cb) {
        cb();
    }
}

// Turning it off does not stop a play in progress, and turning it on does not restart one.
void Transition::SetAutoPlay(bool on, int times, double delay) {
    autoPlay_ = on;
    autoPlayTimes_ = times;
    autoPlayDelay_ = delay;
    if (on) {
        auto owner = owner_.lock();
        if (owner != nullptr && owner->onStage() && !playing_) {
            Play(autoPlayTimes_, autoPlayDelay_, {});
        }
    }
}

bool Transition::HasLabel(std::string_view label) const {
    return GetLabelTime(label) >= 0;
}

// Page sets are skipped since they carry no name; of labels sharing a name, the first counts.
double Transition::GetLabelTime(std::string_view label) const {
    for (const Label& l : labels_) {
        if (!l.pageSet && l.name == label) {
            return l.time;
        }
    }
    return -1;
}

void Transition::SetValue(std::string_view label, std::initializer_list<double> values) {
    SetValue(label, std::vector<double>(values));
}

void Transition::SetValue(std::string_view label, const std::vector<double>& values) {
    for (Label& l : labels_) {
        if (!l.pageSet && l.name == label) {
            l.values = values;
            return;
        }
    }
    Log::Warningf("transition {}: no label \"{}\"", name, label);
}

std::vector<double> Transition::GetValue(std::string_view label) const {
    for (const Label& l : labels_) {
        if (!l.pageSet && l.name == label) {
            return l.values;
        }
    }
    return {};
}

void Transition::SetHook(std::string_view label, Callback hook) {
    for (Label& l : labels_) {
        if (!l.pageSet && l.name == label) {
            l.hook = std::move(hook);
            return;
        }
    }
    Log::Warningf("transition {}: no label \"{}\" to hook", name, label);
}

void Transition::ClearHooks() {
    for (Label& l : labels_) {
        l.hook = {};
    }
}

void Transition::OnOwnerAddedToStage() {
    if (autoPlay_) {
        Play(autoPlayTimes_, autoPlayDelay_, {});
    }
}

void Transition::OnOwnerRemovedFromStage() {
    // What leaves the screen stops animating; its completion would call into a closed view.
    Stop(true, false);
}

// Unlike leaving the stage, this applies no remaining page sets, and it lets go of the hooks and
// what they hold.
void Transition::OnOwnerDisposed() {
    Stop(false, false);
    ClearHooks();
}

void Transition::OnFrame(const std::any&) {
    Advance(Timers::Instance().deltaTime());
}

void Transition::Advance(double seconds) {
    if (!playing_) {
        return;
    }
    const unsigned id = playId_;
    if (delayLeft_ > 0) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 0) {
            return;
        }
        // The part of the frame beyond the delay goes into the play: with 0.2 left and a frame of
        // 0.5, the play head moves 0.3.
        seconds = -delayLeft_;
        delayLeft_ = 0;
    }
    // One frame may cover several passes: an endless play over 0 to 1 given 2.5 seconds finishes
    // two passes and stands at 0.5 in the third.
    while (true) {
        double target = std::min(time_ + seconds, endTime_);
        // time_ moves only after the hooks, so a hook that reads time() sees where this step
        // began.
        RunHooks(time_, target, passStart_);
        if (!playing_ || playId_ != id) {
            return;  // a hook stopped or restarted it
        }
        passStart_ = false;
        seconds -= target - time_;
        time_ = target;
        if (time_ < endTime_) {
            return;
        }
        ++passesDone_;
        if (totalTimes_ > 0 && passesDone_ >= totalTimes_) {
            Complete();
            return;
        }
        time_ = startTime_;
        // The next step must include labels at the start itself, which lie on its lower bound.
        passStart_ = true;
        if (endTime_ <= startTime_ || seconds <= 0) {
            return;  // an empty range passes once per frame
        }
    }
}

void Transition::RunHooks(double from, double to, bool includeFrom) {
    const unsigned id = playId_;
    for (size_t i = 0; i < labels_.size(); ++i) {
        const Label& l = labels_[i];
        bool after = includeFrom ? l.time >= from : l.time > from;
        if (!after || l.time > to) {
            continue;
        }
        if (SetPage(owner_.lock(), l.pageSet)) {
            // A listener of the page may have stopped or restarted it.
            if (!playing_ || playId_ != id) {
                return;
            }
            continue;
        }
        if (!l.hook) {
            continue;
        }
        // Runs a copy, since the hook may replace or clear itself through SetHook or ClearHooks.
        Callback hook = l.hook;
        hook();
        if (!playing_ || playId_ != id) {
            return;
        }
    }
}

// The play is fully closed before the callback runs, so the callback may call Play again. The play
// head stays at the end of the range.
void Transition::Complete() {
    playing_ = false;
    ++playId_;
    Timers::Instance().Remove(FrameCallback());
    Callback cb = std::move(onComplete_);
    onComplete_ = {};
    if (cb) {
        cb();
    }
}

}  // namespace diceboard::platform::uikit
