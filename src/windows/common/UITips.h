#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/Transition.h"
#include "views/Common/FUINormalTips.h"
#include "views/Common/FUITips.h"

namespace diceboard {

// The toast window: one shared window on the topmost layer that plays short texts one
// after another, first in first out. Style n is the text style "style0n" with its
// transition "aniEff0n"; the package has style 1 only.
class UITips : public Common::FUITips {
  public:
    // The waiting toasts as (style, text); the toast on screen is no longer here.
    std::vector<std::pair<int, std::string>> tipsData;
    // Text style n at index n - 1, and its transition.
    std::vector<std::shared_ptr<Common::FUINormalTips>> styleList;
    std::vector<std::shared_ptr<platform::uikit::Transition>> aniList;
    // The transition of the toast on screen, or none.
    std::shared_ptr<platform::uikit::Transition> curAni;

    // The toast window, opened on first use (layer TopSlefDispose, panel type 0) and
    // kept until it is disposed. While the Common package is not loaded no window can
    // be made: the one returned then shows nothing and is not kept.
    static std::shared_ptr<UITips> Instance();

    // Queues the text of the tip id, in style 1, only while no toast is waiting.
    void ClickTips(int key);
    void ClickTips(const std::string& text, int style);
    // Queues the text and plays it when nothing plays. "null" and one-character texts
    // are dropped; an empty text is queued.
    void AddTipsData(const std::string& text, int style);
    void AddTipsData(int key);
    // "<gold or diamond name>-<cost>": type 1 names gold, any other diamonds.
    void ShowCost(int type, int cost);
    const std::vector<std::pair<int, std::string>>& GetData() const { return tipsData; }
    // Takes back a toast of this text that no longer holds: waiting ones are dropped and
    // one on screen ends now (the next one then plays).
    void Withdraw(const std::string& text);

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

  private:
    // Plays the next waiting toast unless one plays; each end plays the next.
    void ShowTips();
    std::shared_ptr<Common::FUINormalTips> FindStyle(const std::string& name) const;

    inline static std::shared_ptr<UITips> instance_;
};

}  // namespace diceboard
