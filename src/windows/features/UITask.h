#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Tables.h"
#include "game/activity/TaskData.h"
#include "messages/ACTIVE.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/Transition.h"
#include "views/Common/FUITask.h"

namespace diceboard {

// The task window ("Task"): the daily tasks and the achievements with their progress, the
// claim of a finished task's cash reward through the reward preview card, and three gift
// boxes on a bar that fills with claimed daily tasks, each paying puzzle pieces. One claim
// at a time: taps wait until the money gain or the closing of the card.
class UITask : public Common::FUITask {
  public:
    // The daily rows of the task table, in table order at first.
    std::vector<TaskDB> taskCfg;
    // The achievements the server lists, rebuilt on each refresh of that tab.
    std::vector<TaskDB> achieveCfg;
    // A claim of this window is under way.
    bool isAction = false;
    // The claim last sent; dropped when its preview arrives.
    std::shared_ptr<ACTIVE_CS_EXPECT_MONEY_PROTO> sendProto;
    // The task row tapped last.
    std::optional<TaskDB> itemData;
    std::shared_ptr<TaskData> data;
    // The shake of each box that can be claimed now.
    std::vector<std::shared_ptr<platform::uikit::Transition>> aniList;
    // The box tapped last, counted from 1.
    int curPuzzleIdx = 0;

    // Opens the window (layer Panel, modal and centred).
    static std::shared_ptr<UITask> Open();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Redraws the current tab from the task record.
    void RefreshData();
    // Negative when x goes first: unclaimed before claimed, then the smaller ratio of
    // target to progress.
    int SortFunc(const TaskDB& x, const TaskDB& y) const;
    void RenderListItem(int idx, std::shared_ptr<platform::uikit::UIObject> item);
    void OnClick(platform::uikit::EventContext& context);
    void OnPreviewAward();
    // Places and draws the three boxes from the activity points.
    void RefreshButtom();
    void AniBoxEffCall(const std::any& param);
    void OnClickGift(platform::uikit::EventContext& context);
    void OnMoneyAdd();
    void OnMoneyEventClose(std::string viewName);
    void OnClickSelf(platform::uikit::EventContext& context);

    // A box's state: 1 locked, 2 claimable, 3 claimed (0 without such a box).
    int GetState(int box) const;

    static constexpr int kBoxes = 3;

  private:
    // The rows of the tab on screen.
    const std::vector<TaskDB>& Rows() const;
    std::vector<std::shared_ptr<Common::FUIPuzzleBtn>> Boxes() const;
};

}  // namespace diceboard
