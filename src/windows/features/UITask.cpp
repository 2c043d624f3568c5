/*
 * Shows the daily tasks and the achievements on two tabs, turns taps into claims, and keeps three
 * gift boxes in step with the activity points. Task events from the bus lead back to RefreshData
 * or RefreshButtom, which read the TaskManager record again and redraw from it. A tap on a row or
 * box sends a request; the answer arrives in OnPreviewAward, which opens the card for the row or
 * box remembered from that tap. isAction spans the claim and holds back further taps until
 * OnMoneyAdd or OnMoneyEventClose clears it. Dispose undoes the registrations with the bus, the
 * reward flow and the timer that Awake made.
 */
#include "windows/features/UITask.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/TaskManager.h"
#include "game/board/RewardFlow.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextField.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/UITips.h"
#include "windows/main/UIMain.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIObject;
using Plain = platform::Delegate<void()>;
using Named = platform::Delegate<void(std::string)>;

namespace {

constexpr int kDailyType = 1;
constexpr int kAchieveType = 2;
constexpr int kPPReward = 4;
constexpr int kPuzzleMold = 7;
constexpr int kLockedTip = 144;
constexpr double kBoxShakeSeconds = 5;

// Three-way comparison that gives exactly -1, 0 or 1. SortFunc weighs and adds two such results,
// so a plain difference would not do here.
int Compare(std::int64_t a, std::int64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Reads the index stored in an object's data. The pointer form of any_cast yields null for an
// empty or differently typed value instead of throwing, and -1 then fails the callers' range
// checks.
int IntOf(const std::shared_ptr<UIObject>& object) {
    const int* value = object ? std::any_cast<int>(&object->data) : nullptr;
    return value ? *value : -1;
}

// Null when no main window is found or the panel has another type, so callers test the result.
std::shared_ptr<UIMain> MainWindow() {
    return std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
}

// Copies the matching rows in table order; the window can sort its own list without touching the
// table.
std::vector<TaskDB> RowsOfType(int type) {
    std::vector<TaskDB> rows;
    for (const auto& row : DBManager::Instance().GetTaskDB()) {
        if (row.type() == type) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Once the task reward's result window closes, the cross-promotion window may follow.
// One delegate for every claim, so that it can take itself off the bus at its first call
// and a second claim before that registers it only once.
const platform::Delegate<void()>& LogoAfterResult() {
    // The lambda captures no window, so it can still run after the task window has been disposed.
    // Calling LogoAfterResult inside it is no endless recursion: the static is complete before the
    // listener can run.
    static const auto listener = platform::Delegate<void()>::Lambda([] {
        EventManager::Instance().RemoveEventListener(EventEnum::ResultViewCall, LogoAfterResult());
        PlayerManager::Instance().ShowLogoPanel();
    });
    return listener;
}

}  // namespace

std::shared_ptr<UITask> UITask::Open() {
    auto go = Common::FUITask::CreateGObject();
    if (go == nullptr) {  // the package is not loaded
        platform::Log::Errorf("[UITask] no component {0}", Common::FUITask::UIResName);
        return nullptr;
    }
    return PanelManager::Instance().ShowPanel<UITask>(std::move(go), LayerEnum::Panel, 3);
}

void UITask::Awake(std::shared_ptr<UIObject> go) {
    Common::FUITask::Awake(std::move(go));
    // Without a node there are no controls to wire, so nothing below is registered.
    if (NodeGO == nullptr) {
        return;
    }
    // Holds for as long as this window lives; Dispose switches it back.
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(true);
    }
    data = TaskManager::Instance().Data;
    taskCfg = RowsOfType(kDailyType);
    achieveCfg.clear();
    taskList->itemRenderer =
        platform::uikit::UIList::ItemRenderer::Of<&UITask::RenderListItem>(this);
    // Fills the lists once by hand, since the listeners below react only to later changes.
    RefreshData();
    ctrl->onChanged.Add(EventListener::Callback0::Of<&UITask::RefreshData>(this));
    closeBtn->self->onClick.Add(EventListener::Callback0::Lambda([this] { RemoveSelf(); }));
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnAchieveList, Plain::Of<&UITask::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnTaskList, Plain::Of<&UITask::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnTaskActive, Plain::Of<&UITask::RefreshButtom>(this));
    RewardFlow::Instance().Listen(RewardFlow::kTaskClaim.window,
                                  Plain::Of<&UITask::OnPreviewAward>(this));
    bus.AddEventListener(EventEnum::OnMoneyAdd, Plain::Of<&UITask::OnMoneyAdd>(this));
    bus.AddEventListener(EventEnum::OnMoneyEventClose, Named::Of<&UITask::OnMoneyEventClose>(this));
    // The callback is built from a bare this, so Dispose must remove the timer before the window
    // goes.
    Timers::Instance().Add(kBoxShakeSeconds, 0, Timers::Callback::Of<&UITask::AniBoxEffCall>(this));
}

void UITask::Dispose() {
    Common::FUITask::Dispose();
    auto& bus = EventManager::Instance();
    // Each removal names the same event, method and object as its registration in Awake. A
    // listener added there needs its counterpart here.
    bus.RemoveEventListener(EventEnum::OnAchieveList, Plain::Of<&UITask::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnTaskList, Plain::Of<&UITask::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnTaskActive, Plain::Of<&UITask::RefreshButtom>(this));
    RewardFlow::Instance().Forget(RewardFlow::kTaskClaim.window,
                                  Plain::Of<&UITask::OnPreviewAward>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyAdd, Plain::Of<&UITask::OnMoneyAdd>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyEventClose,
                            Named::Of<&UITask::OnMoneyEventClose>(this));
    Timers::Instance().Remove(Timers::Callback::Of<&UITask::AniBoxEffCall>(this));
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(false);
    }
}

// Tab 0, or a window without its controller, means the daily rows. The reference points at a
// member that RefreshData sorts or rebuilds, so do not keep it, or an index into it, across a
// refresh.
const std::vector<TaskDB>& UITask::Rows() const {
    return ctrl && ctrl->selectedIndex() != 0 ? achieveCfg : taskCfg;
}

std::vector<std::shared_ptr<Common::FUIPuzzleBtn>> UITask::Boxes() const {
    if (taskButtom == nullptr) {
        return {};
    }
    return {taskButtom->gift01, taskButtom->gift02, taskButtom->gift03};
}

// Needs a non-null data, which RefreshData checks before it sorts. The result is used only by its
// sign.
int UITask::SortFunc(const TaskDB& x, const TaskDB& y) const {
    // In 64 bits, so that no target or progress overflows; a progress below 0 (which
    // the record refuses) would count as none rather than divide by zero.
    auto ratio = [this](const TaskDB& row) {
        const std::int64_t progress = std::max(data->GetNum(row.id()), 0);
        // Adding 1 on both sides avoids a division by zero, and the integer division drops the
        // fraction. Target 10 with progress 4 gives 11 / 5 = 2, target 3 with progress 3 gives 4 /
        // 4 = 1, so the finished task goes first.
        return (static_cast<std::int64_t>(row.num()) + 1) / (progress + 1);
    };
    // The claim state counts double and outweighs the ratio, which adds at most 1 either way. A
    // claimed row with the smaller ratio scores -1 + 2 = 1 and still goes after an unclaimed one.
    return Compare(ratio(x), ratio(y)) +
           2 * Compare(data->GetState(x.id()), data->GetState(y.id()));
}

void UITask::RefreshData() {
    data = TaskManager::Instance().Data;
    if (data == nullptr || NodeGO == nullptr) {
        return;
    }
    auto before = [this](const TaskDB& x, const TaskDB& y) { return SortFunc(x, y) < 0; };
    if (ctrl->selectedIndex() != 0) {
        achieveCfg.clear();
        // Filtered from the table again each time, so an achievement that has entered or left the
        // record appears or disappears with the next refresh.
        for (const auto& row : RowsOfType(kAchieveType)) {
            if (data->IsAchieveExist(row.id())) {
                achieveCfg.push_back(row);
            }
        }
        std::stable_sort(achieveCfg.begin(), achieveCfg.end(), before);
        taskList->set_numItems(static_cast<int>(achieveCfg.size()));
        // The bar and the boxes depend on the daily rows alone, so this tab leaves them as they
        // are.
        return;
    }
    // Sorted in place: rows that compare equal keep the order of the previous refresh, not
    // necessarily that of the table.
    std::stable_sort(taskCfg.begin(), taskCfg.end(), before);
    taskList->set_numItems(static_cast<int>(taskCfg.size()));
    int claimed = 0;
    for (const auto& row : taskCfg) {
        claimed += data->GetState(row.id()) == 1 ? 1 : 0;
    }
    auto bar = taskButtom->giftBar->self;
    // The bar counts claimed tasks, not finished ones: with 8 daily rows, 5 finished and 3
    // claimed, it stands at 3 of 8.
    bar->set_max(static_cast<double>(taskCfg.size()));
    bar->set_value(claimed);
    RefreshButtom();
}

void UITask::RenderListItem(int idx, std::shared_ptr<UIObject> item) {
    const auto& rows = Rows();
    auto com = item ? item->asCom() : nullptr;
    // The index is checked against the tab's present rows, because a list item may be drawn after
    // the rows have changed.
    if (com == nullptr || data == nullptr || idx < 0 || idx >= static_cast<int>(rows.size())) {
        return;
    }
    const TaskDB& row = rows[static_cast<std::size_t>(idx)];
    const int progress = data->GetNum(row.id());
    if (auto loader = platform::uikit::ChildAs<platform::uikit::UILoader>(com, "iconLoader")) {
        loader->set_url(fmt::format("ui://Icon/{0}", row.reward()));
    }
    if (auto button = platform::uikit::ChildAs<platform::uikit::UIButton>(com, "getBtn")) {
        // OnClick reads this index back through IntOf, so it has to refer to the same order that
        // Rows returns.
        button->data = idx;
        button->onClick.Add(EventListener::Callback::Of<&UITask::OnClick>(this));
        if (auto state = button->GetController("ctrl")) {
            // Page 1 is unfinished, 2 claimed, 0 ready to claim. Progress is tested first: 3 of 5
            // gives page 1 whatever the claim state says.
            state->set_selectedIndex(progress < row.num()            ? 1
                                     : data->GetState(row.id()) == 1 ? 2
                                                                     : 0);
        }
    }
    if (auto text = platform::uikit::ChildAs<platform::uikit::UITextField>(com, "descText")) {
        text->set_text(row.name());
    }
    if (auto bar = platform::uikit::ChildAs<platform::uikit::UIProgressBar>(com, "progressBar")) {
        bar->set_max(row.num());
        // Capped at the target, so progress 7 on a target of 5 draws a full bar of 5.
        bar->set_value(std::min(row.num(), progress));
    }
}

void UITask::OnClick(EventContext& context) {
    if (isAction || data == nullptr) {
        return;
    }
    const auto& rows = Rows();
    const int idx = IntOf(context.sender);
    if (idx < 0 || idx >= static_cast<int>(rows.size())) {
        return;
    }
    // Keeps a copy of the row: a refresh may reorder the list before the preview arrives, and the
    // index would then name another task.
    itemData = rows[static_cast<std::size_t>(idx)];
    // The same conditions as the button's claim page, checked again at the tap because the record
    // may have moved on since the row was drawn.
    if (data->GetState(itemData->id()) == 0 && data->GetNum(itemData->id()) >= itemData->num()) {
        sendProto = std::make_shared<ACTIVE_CS_EXPECT_MONEY_PROTO>();
        sendProto->set_way(RewardFlow::kTaskClaim.way);
        sendProto->set_mold(itemData->reward() == kPPReward ? 1 : 2);
        RewardFlow::Instance().Ask(RewardFlow::kTaskClaim.window, *sendProto);
        isAction = true;
        return;
    }
    // Not finished, or taken already: off to play.
    RemoveSelf();
}

void UITask::OnPreviewAward() {
    // The flow hands this window its own previews only.
    if (NodeGO == nullptr) {
        return;
    }
    const auto& players = PlayerManager::Instance();
    const auto preview = players.Data ? players.Data->preViewData : nullptr;
    if (preview == nullptr) {
        return;
    }
    // The card keeps the refresh callback and may outlive this window; the weak pointer turns a
    // late call into nothing instead of a use of a destroyed object.
    std::weak_ptr<UITask> weak = std::static_pointer_cast<UITask>(shared_from_this());
    auto refresh = [weak] {
        if (auto window = weak.lock()) {
            window->RefreshData();
        }
    };
    // Box and task claims come back through this one handler, and the preview's mold tells them
    // apart. The card gets the box number for the first and the task id for the second, or 0 when
    // no row was tapped.
    if (preview->mold() == kPuzzleMold) {
        RewardFlow::OpenCard(RewardFlow::kTaskBox, refresh, {curPuzzleIdx});
    } else {
        RewardFlow::OpenCard(RewardFlow::kTaskClaim, refresh, {itemData ? itemData->id() : 0});
        auto& bus = EventManager::Instance();
        bus.RemoveEventListener(EventEnum::ResultViewCall, LogoAfterResult());
        bus.AddEventListener(EventEnum::ResultViewCall, LogoAfterResult());
    }
    sendProto = nullptr;
}

// Takes a box index from 0, unlike the record's GetState, which takes a task id. With a target of
// 60, 40 points give 1; from 60 on it is 2, or 3 once the reward is taken.
int UITask::GetState(int box) const {
    const auto active = data ? data->ActiveData : nullptr;
    if (active == nullptr || box < 0 || box >= static_cast<int>(active->list().size())) {
        return 0;
    }
    const auto& row = active->list()[static_cast<std::size_t>(box)];
    if (active->active() < row.num()) {
        return 1;
    }
    return row.is_reward() != 0 ? 3 : 2;
}

void UITask::RefreshButtom() {
    if (NodeGO == nullptr) {
        return;
    }
    data = TaskManager::Instance().Data;
    // Stops the old shakes before the list is rebuilt; otherwise a box claimed since the last
    // refresh would go on moving.
    for (const auto& ani : aniList) {
        ani->Stop();
    }
    aniList.clear();
    const auto active = data ? data->ActiveData : nullptr;
    const auto boxes = Boxes();
    // The server's list may be longer than the three boxes or absent: 5 rows draw 3 boxes, no
    // record draws none.
    const int rows = active ? std::min<int>(static_cast<int>(active->list().size()), kBoxes) : 0;
    const auto& bar = taskButtom->giftBar->self;
    for (int i = 0; i < rows; ++i) {
        const auto& box = boxes[static_cast<std::size_t>(i)];
        if (box == nullptr) {
            continue;
        }
        const auto& row = active->list()[static_cast<std::size_t>(i)];
        box->self->onClick.Add(EventListener::Callback::Of<&UITask::OnClickGift>(this));
        box->self->data = i;
        // Centres the box on its target, with the bar divided into 11 equal steps. For a bar 550
        // wide and a target of 4 the centre lies 200 from the bar's left edge; half the button's
        // width is taken off to get x.
        box->self->set_x(bar->x() - box->boxBtn->self->width() * 0.5 +
                         bar->width() / 11 * row.num());
        const int state = GetState(i);
        box->ctrl->set_selectedIndex(state == 2 ? 1 : 0);
        if (state == 1) {
            box->self->set_enabled(true);  // a tap explains the lock
        } else if (state == 2) {
            aniList.push_back(box->boxAni);
            box->boxAni->SetAutoPlay(true, -1, 0);
        } else {
            box->self->set_enabled(false);
        }
    }
    getTip->self->set_visible(false);
}

void UITask::AniBoxEffCall(const std::any& /*param*/) {
    // Only boxes in state 2 are in aniList, so locked and claimed ones stay still.
    for (const auto& ani : aniList) {
        ani->Play();
    }
}

void UITask::OnClickGift(EventContext& context) {
    if (isAction) {
        return;
    }
    const int box = IntOf(context.sender);
    if (box < 0) {
        return;
    }
    // Boxes are numbered from 0 on screen and from 1 in the request and the card: box 0 is sent as
    // mold 1.
    curPuzzleIdx = box + 1;
    switch (GetState(box)) {
        case 1:
            UITips::Instance()->ClickTips(kLockedTip);
            return;
        case 2: {
            // Leaves before anything is sent, so isAction stays false and the boxes still answer
            // taps.
            if (PlayerManager::Instance().CheckPuzzleFull()) {
                return;
            }
            ACTIVE_CS_EXPECT_MONEY_PROTO claim;
            claim.set_way(RewardFlow::kTaskBox.way);
            claim.set_mold(curPuzzleIdx);
            // Takes over the result of the send: if it returns false, no claim is pending and taps
            // stay open.
            isAction = ActivityManager::Instance().SendPuzzle(claim, RewardFlow::kTaskBox.window);
            return;
        }
        default:
            return;
    }
}

// Carries no sender, so a money gain from elsewhere ends the wait as well.
void UITask::OnMoneyAdd() {
    isAction = false;
}

void UITask::OnMoneyEventClose(std::string viewName) {
    // Another window's card leaves this window's claim pending.
    if (viewName == RewardFlow::kTaskClaim.window) {
        isAction = false;
    }
}

void UITask::OnClickSelf(EventContext& context) {
    context.StopPropagation();
    if (getTip->self->visible()) {
        getTip->self->set_visible(false);
    }
    // Works once per registration: after this tap the window no longer listens until the handler
    // is added again.
    self->onClick.Remove(EventListener::Callback::Of<&UITask::OnClickSelf>(this));
}

}  // namespace diceboard
