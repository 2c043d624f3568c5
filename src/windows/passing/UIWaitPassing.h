#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/skeleton/TrackEntry.h"
#include "views/MapPassing/FUIPassing.h"
#include "windows/passing/CurtainHold.h"
#include "windows/passing/Stopwatch.h"

namespace diceboard {

// The curtain between the login window and the main screen: "Close" plays at once, and
// "Open" plays only once both the event "best" has come and the condition has been seen
// true; "a123" of "Open" ends it. Input is locked from opening to the end.
class UIWaitPassing : public MapPassing::FUIPassing {
  public:
    using Check = std::function<bool()>;
    using Action = std::function<void()>;

    // True when the curtain may open; none counts as true. Asked once a frame.
    Check continueCheck;
    Action bestCall;
    Action completeCall;
    Stopwatch sw;
    // The condition has been seen true.
    bool isContinue = false;
    // "Close" has reached its event "best".
    bool isCloseComplete = false;

    // Opens the curtain (layer TopSlefDispose, panel type 0) with the three values.
    static std::shared_ptr<UIWaitPassing> Goto(Check continueCheck, Action bestCall,
                                               Action completeCall);

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Plays "Open".
    void BestPlay();

  private:
    void Update(const std::any& param);
    void BestTimes(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string eventName);
    void OnExit();

    CurtainHold hold_;
};

}  // namespace diceboard
