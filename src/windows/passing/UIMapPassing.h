#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/skeleton/TrackEntry.h"
#include "views/MapPassing/FUIPassing.h"
#include "windows/passing/CurtainHold.h"
#include "windows/passing/Stopwatch.h"

namespace diceboard {

// The full-screen curtain shown whenever the board is swapped: "Close" plays over the
// screen, the work behind it runs at the animation event "best", "Open" plays and the
// window closes itself at the event "a123". Input is locked from opening to closing.
class UIMapPassing : public MapPassing::FUIPassing {
  public:
    using Action = std::function<void()>;

    // Runs at "best"; none: "best" does nothing.
    Action bestCall;
    // The window's lifetime, reported when it closes.
    Stopwatch sw;

    // Opens a curtain (layer TopSlefDispose, panel type 0) that opens again at "best"
    // and runs the callback there, right after "Open" has started.
    static std::shared_ptr<UIMapPassing> Goto(Action callback);

    // Keeps the completion for "best" and plays "Close".
    void BestWait(Action completion);
    // Plays "Open".
    void BestPlay();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

  private:
    void BestTimes(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string eventName);
    void OnExit();
    void Play(const std::string& animation);

    // This curtain switched the input off and has not switched it on again.
    CurtainHold hold_;
};

}  // namespace diceboard
