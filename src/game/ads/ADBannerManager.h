#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// The windows offered one after another when the player reaches the main screen: clock-in
// and piggy bank after the server's first-login notice, else the phone puzzles, then the
// cash-out order. The queue is built once per entry into the main scene; each close of a
// queued window (or of either cash-out window) opens the next entry.
class ADBannerManager : public SingletonTemplate<ADBannerManager>, public I_Manager {
  public:
    ADBannerManager();

    // View name to kind: 1 for the feature windows, 5 for "VideoRed".
    std::map<std::string, int> bannerDict;
    // The queue, by view name.
    std::vector<std::string> autoList;
    int bannerNum = 0;
    std::string curView;
    // The next entry to open.
    std::size_t autoIdx = 0;

    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    void Dispose() override {}

    // Builds the queue and opens its first entry; nothing in review mode.
    void SetAutoView();
    // Opens the next entry; past the end the queue is emptied.
    void AutoPopup();
    // False for the windows whose close never counts here (toasts, boxes, effects).
    static bool IsPass(const std::string& viewName);
    void OnOpenView(std::string viewName);
    void OnCloseView(std::string viewName);

  private:
    bool Queued(const std::string& viewName) const;

    platform::Delegate<void(std::string)> onOpenView_;
    platform::Delegate<void(std::string)> onCloseView_;
};

}  // namespace diceboard
