#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "config/Tables.h"
#include "game/activity/GuideData.h"
#include "messages/KORVAN.h"
#include "platform/core/Delegate.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

class UIGuide;

// The server-driven tutorial: the server sends the step, the manager looks its row up,
// shows the overlay over the step's window once that window is up (or over the main
// screen), and reports the step done when the player taps the target (or closes the
// step's window, for a step that does not insist); the server answers with the next step.
// A step without a row ends the tutorial and closes the overlay.
class GuideManager : public SingletonTemplate<GuideManager>, public I_Manager {
  public:
    GuideManager();

    // The step record; a new one (step 1) at every Init().
    std::shared_ptr<GuideData> Data;
    // A step is pending: received and not yet reported done.
    bool isGuide = false;
    // The one completion message, reused for every step.
    std::shared_ptr<KORVAN_CS_GUIDE_PROTO> proto;
    // The overlay, once the package "Guide" has loaded.
    std::shared_ptr<UIGuide> guideView;
    // The current row, taken from Data after each step message.
    std::optional<GuideDB> cfgData;
    std::shared_ptr<KORVAN_SC_GUIDE_PROTO> stepData;
    // Cleared the first time the review-mode rating trigger fires (once per process).
    bool isFirstScore = true;

    // Step 1 and idle, then the listeners.
    void Init() override;
    // Forgets the overlay and the row; the listeners go with the event bus.
    void Dispose() override;

    // Shows and places the overlay when a step is pending and its window is up.
    void OnExecuteGuide();
    // Reports the pending step done (the current row's key) and hides the overlay.
    void SendCall();

    // Handlers.
    void UpdataStep(std::shared_ptr<sproto::SprotoRecord> message);
    void OnCheckViewOpen(std::string viewName);
    void OnCheckViewClose(std::string viewName);
    void OnCheckLeftOpen();
    void OnCheckBottomOpen();
    void RefreshCondition();

  private:
    void ShowGuide();
    // Arms the rating prompt at steps 7 (outside review mode) and 4 (review mode, once).
    void TriggerScore();
    // The placement after that window's opening wait.
    void DelayedExecute(const std::string& viewName);
    // The one pending placement of that window, made on its first opening.
    const platform::Delegate<void(const std::any&)>& PlacementOf(const std::string& viewName);
    void SetOverlayVisible(bool show);

    platform::Delegate<void()> onExecuteGuide_;
    platform::Delegate<void(std::string)> onCheckViewOpen_;
    platform::Delegate<void(std::string)> onCheckViewClose_;
    platform::Delegate<void()> onCheckLeftOpen_;
    platform::Delegate<void()> onCheckBottomOpen_;
    platform::Delegate<void()> refreshCondition_;
    // One placement timer per window name: a window opening during another's wait (a
    // toast during the confirm box's) leaves that wait as it is.
    std::map<std::string, platform::Delegate<void(const std::any&)>, std::less<>> placements_;
};

}  // namespace diceboard
