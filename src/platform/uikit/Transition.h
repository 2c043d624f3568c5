#pragma once

#include <any>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/Timers.h"

namespace diceboard::platform::uikit {

class UIComponent;

// A named, timed animation of a component. Headless it is a clock over `duration`
// seconds with labels: a label's hook runs when the play head passes it, values set on a
// label are kept for whoever reads them. Its time runs on the UI timers. When its
// component leaves the stage or is disposed it stops without its completion.
class Transition : public std::enable_shared_from_this<Transition> {
  public:
    using Callback = Delegate<void()>;

    explicit Transition(const TransitionDescription& description);

    std::string name;

    double totalDuration() const { return duration_; }
    bool playing() const { return playing_; }
    // Seconds into the current pass (delay excluded).
    double time() const { return time_; }
    std::shared_ptr<UIComponent> owner() const { return owner_.lock(); }

    // times < 0 plays for ever. endTime < 0 means the end. onComplete runs once all
    // passes are done (not when stopped without processCallbacks). Playing again
    // restarts.
    void Play() { Play(1, 0, 0, -1, {}); }
    void Play(Callback onComplete) { Play(1, 0, 0, -1, std::move(onComplete)); }
    void Play(int times, double delay, Callback onComplete) {
        Play(times, delay, 0, -1, std::move(onComplete));
    }
    void Play(int times, double delay, double startTime, double endTime, Callback onComplete);

    // Stop(): jumps to the end of the range without running onComplete. Hooks still
    // ahead do not run. setToComplete: leave the play head at the end (else where it
    // is); processCallbacks: run onComplete.
    void Stop() { Stop(true, false); }
    void Stop(bool setToComplete, bool processCallbacks);

    // times < 0 plays for ever. With on, plays whenever the owner is added to the stage
    // (and at once when it is on the stage now).
    void SetAutoPlay(bool on, int times = 1, double delay = 0);
    bool autoPlay() const { return autoPlay_; }

    bool HasLabel(std::string_view label) const;
    double GetLabelTime(std::string_view label) const;  // -1 when none
    // Values of a label (a position for "endPos", ...). Setting one of an unknown label
    // logs a warning and does nothing.
    void SetValue(std::string_view label, std::initializer_list<double> values);
    void SetValue(std::string_view label, const std::vector<double>& values);
    std::vector<double> GetValue(std::string_view label) const;
    // Runs when the play head reaches the label; replaces the label's earlier hook.
    void SetHook(std::string_view label, Callback hook);
    void ClearHooks();

    // For the component that owns it.
    void SetOwner(const std::shared_ptr<UIComponent>& owner) { owner_ = owner; }
    void OnOwnerAddedToStage();
    void OnOwnerRemovedFromStage();
    void OnOwnerDisposed();

  private:
    void OnFrame(const std::any&);
    void Advance(double seconds);
    void RunHooks(double from, double to, bool includeFrom);
    void Complete();
    Timers::Callback FrameCallback();

    struct Label {
        std::string name;  // empty for a page set
        double time = 0;
        std::optional<PageSetDescription> pageSet;
        std::vector<double> values;
        Callback hook;
    };

    double duration_ = 0;
    std::vector<Label> labels_;
    std::weak_ptr<UIComponent> owner_;

    bool playing_ = false;
    int totalTimes_ = 1;
    int passesDone_ = 0;
    double delayLeft_ = 0;
    double startTime_ = 0;
    double endTime_ = 0;
    double time_ = 0;
    bool passStart_ = true;
    Callback onComplete_;

    unsigned playId_ = 0;
    bool autoPlay_ = false;
    int autoPlayTimes_ = 1;
    double autoPlayDelay_ = 0;
};

}  // namespace diceboard::platform::uikit
