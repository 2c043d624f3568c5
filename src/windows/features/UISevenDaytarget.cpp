/*
 * Shows the tasks of seven days, opens days by login count, and turns finished tasks into points
 * or cash. The task table is grouped by day, and the position of a row within its day matches one
 * of the three reward flags in the server's record. UpAllData answers both server events by
 * redoing the red dots and then the selected day's list. The two steps share stateList, so that
 * order matters. Claims go out from OnClickGet, either directly or through a video, and unfinished
 * tasks lead to the place where they can be done.
 */
#include "windows/features/UISevenDaytarget.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <utility>

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/ads/VideoManager.h"
#include "game/board/BuildManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextField.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/UITips.h"
#include "windows/features/UISevenDaySign.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::UIObject;
using Plain = platform::Delegate<void()>;

namespace {

// Day indexes count from 0, so 6 is the seventh day. The other constants are tip ids, looked up
// through GetTips or handed to ClickTips.
constexpr int kLastDayIndex = 6;
constexpr int kPointsTip = 80;
constexpr int kTomorrowTip = 89;
constexpr int kLaterDayTip = 79;
constexpr int kCashReadyTip = 178;
constexpr int kCashEmptyTip = 71;

// Gives -1 for a null object, for one without data and for data that is not an int. The pointer
// form of any_cast returns null there instead of throwing.
int IntOf(const std::shared_ptr<UIObject>& object) {
    const int* value = object ? std::any_cast<int>(&object->data) : nullptr;
    return value ? *value : -1;
}

}  // namespace

std::shared_ptr<UISevenDaytarget> UISevenDaytarget::Open() {
    auto go = Cash::FUISevenDaytarget::CreateGObject();
    if (go == nullptr) {  // the package is not loaded
        platform::Log::Errorf("[UISevenDaytarget] no component {0}",
                              Cash::FUISevenDaytarget::UIResName);
        return nullptr;
    }
    return PanelManager::Instance().ShowPanel<UISevenDaytarget>(std::move(go), LayerEnum::Panel, 3);
}

void UISevenDaytarget::Awake(std::shared_ptr<UIObject> go) {
    Cash::FUISevenDaytarget::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    data = ActivityManager::Instance().Data;
    baseData = data ? data->baseData : nullptr;
    seleIdx = 0;
    stateList.assign(static_cast<std::size_t>(dayTaskNum), 0);
    // The table has to be grouped before the buttons and the list are drawn, since both take their
    // rows from dayDict.
    InitConfig();
    dayBtns = {dayBtn01->self, dayBtn02->self, dayBtn03->self, dayBtn04->self,
               dayBtn05->self, dayBtn06->self, dayBtn07->self};
    listNode->itemRenderer =
        platform::uikit::UIList::ItemRenderer::Of<&UISevenDaytarget::ItemRenderer>(this);
    // Called before DayChange is attached, so that choosing the opening day is not treated as a
    // press by the player.
    SetDefCtrl();
    ctrl->onChanged.Add(EventListener::Callback0::Of<&UISevenDaytarget::DayChange>(this));
    closeBtn->self->onClick.Add(EventListener::Callback0::Lambda([this] { RemoveSelf(); }));
    cashBtn->self->onClick.Add(EventListener::Callback0::Of<&UISevenDaytarget::OnClickCash>(this));
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnActivityBase, Plain::Of<&UISevenDaytarget::UpAllData>(this));
    bus.AddEventListener(EventEnum::OnActivityAim, Plain::Of<&UISevenDaytarget::UpAllData>(this));
    DayBtnCtrl();
    RefreshData();
}

void UISevenDaytarget::Dispose() {
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnActivityBase,
                            Plain::Of<&UISevenDaytarget::UpAllData>(this));
    bus.RemoveEventListener(EventEnum::OnActivityAim,
                            Plain::Of<&UISevenDaytarget::UpAllData>(this));
    Cash::FUISevenDaytarget::Dispose();
}

void UISevenDaytarget::InitConfig() {
    dayDict.clear();
    // Rows keep their table order within a day. That order ties them to reward_1, reward_2 and
    // reward_3, so sorting them here would pair tasks with the wrong flags.
    for (const auto& row : DBManager::Instance().GetActivityTaskDB()) {
        dayDict[row.day()].push_back(row);
    }
}

int UISevenDaytarget::TotalLogin() const {
    const auto aim = data ? data->aimData : nullptr;
    return aim ? aim->total_login() : 0;
}

std::vector<int> UISevenDaytarget::FlagsOf(int dayIndex) const {
    // The result has dayTaskNum entries whatever the record holds. With no record, an empty list
    // or a negative index they stay 0, meaning unclaimed.
    std::vector<int> flags(static_cast<std::size_t>(dayTaskNum), 0);
    const auto aim = data ? data->aimData : nullptr;
    if (aim == nullptr || aim->list().empty() || dayIndex < 0) {
        return flags;
    }
    const auto& rows = aim->list();
    // A day past the end of the record reads its last row: index 5 with four rows gives rows[3].
    const auto& row =
        rows[std::min<std::size_t>(static_cast<std::size_t>(dayIndex), rows.size() - 1)];
    const int values[] = {row.reward_1(), row.reward_2(), row.reward_3()};
    for (std::size_t j = 0; j < flags.size() && j < 3; ++j) {
        flags[j] = values[j];
    }
    return flags;
}

const std::vector<ActivityTaskDB>& UISevenDaytarget::RowsOf(int day) const {
    // A static empty list lets the method return a reference for a day without tasks; a local one
    // would be gone by the time the caller reads it.
    static const std::vector<ActivityTaskDB> kNone;
    auto it = dayDict.find(day);
    return it == dayDict.end() ? kNone : it->second;
}

void UISevenDaytarget::SetDefCtrl() {
    const auto aim = data ? data->aimData : nullptr;
    // A login count below none selects the first day; the flags are summed in 64 bits.
    const int total = std::max(TotalLogin(), 0);
    const int rows = aim ? static_cast<int>(aim->list().size()) : 0;
    // Looks only at days before today, since today is the fallback. With 4 logins and 7 rows, n is
    // 3: days 1 to 3 are checked, the first whose flags do not add up to dayTaskNum is selected,
    // and if none is found, selection stays 3, which is day 4. With no logins, selection is -1 and
    // the clamp below makes it 0.
    const int n = std::min(rows, total - 1);
    int selection = total - 1;
    for (int b = 0; b < n; ++b) {
        const auto& row = aim->list()[static_cast<std::size_t>(b)];
        const std::int64_t flags = static_cast<std::int64_t>(row.reward_1()) + row.reward_2() +
                                   row.reward_3();
        if (flags != dayTaskNum) {
            selection = b;
            break;
        }
    }
    // Past the seventh login day the last day stays selected, as the day buttons do.
    seleIdx = std::clamp(selection, 0, kLastDayIndex);
    ctrl->set_selectedIndex(std::min(kLastDayIndex, seleIdx));
}

void UISevenDaytarget::UpAllData() {
    // Has to run before RefreshData, because it leaves stateList holding the flags of the last
    // open day, and RefreshData puts back those of the selected one.
    DayBtnCtrl();
    RefreshData();
}

void UISevenDaytarget::DayBtnCtrl() {
    data = ActivityManager::Instance().Data;
    if (data == nullptr) {
        return;
    }
    const int total = TotalLogin();
    for (int i = 0; i < static_cast<int>(dayBtns.size()); ++i) {
        const auto& button = dayBtns[static_cast<std::size_t>(i)];
        auto redPoint = button->GetChild("redPoint");
        if (redPoint) {
            // Hidden first and shown again only if a reward is waiting, so a dot goes out once its
            // reward is claimed.
            redPoint->set_visible(false);
        }
        // With 3 logins, buttons 0 to 2 are open, button 3 is tomorrow, and 4 to 6 are disabled.
        if (i >= total) {
            if (i == total) {
                button->set_grayed(false);  // tomorrow stays pressable and explains itself
            } else {
                button->set_enabled(false);
            }
            continue;
        }
        stateList = FlagsOf(i);
        const auto& rows = RowsOf(i + 1);
        for (std::size_t j = 0; j < rows.size(); ++j) {
            // A row beyond the flags counts as claimed, so it cannot light the dot. One finished
            // and unclaimed task is enough, hence the break.
            const int flag = j < stateList.size() ? stateList[j] : 1;
            if (data->GetProgress(rows[j].type()) >= rows[j].num() && flag == 0) {
                if (redPoint) {
                    redPoint->set_visible(true);
                }
                break;
            }
        }
        button->set_grayed(false);
    }
}

void UISevenDaytarget::RefreshData() {
    data = ActivityManager::Instance().Data;
    baseData = data ? data->baseData : nullptr;
    const auto aim = data ? data->aimData : nullptr;
    if (aim == nullptr || NodeGO == nullptr) {
        return;
    }
    // The flags and the day must both be set before the item count, since setting it runs
    // ItemRenderer, which reads stateList and curDay.
    stateList = FlagsOf(seleIdx);
    curDay = GetDay();
    listNode->set_numItems(static_cast<int>(RowsOf(curDay).size()));
    cashBar->self->set_max(100);
    cashBar->self->set_value(aim->seven_fraction());
    const int rate = aim->seven_rate();
    // The rate counts in ten-thousandths: 2550 fills the bar to 2550 of 10000 and reads as 25.5
    // percent. At 0 the other page is shown and the video bar keeps its old values.
    bar->set_selectedIndex(rate != 0 ? 1 : 0);
    if (rate != 0) {
        videoBar->self->set_max(10000);
        videoBar->self->set_value(rate);
        videoBar->title->set_text(FormatText("{0}%", {static_cast<double>(rate) / 100}));
    }
}

void UISevenDaytarget::DayChange() {
    const int sel = ctrl->selectedIndex();
    const int total = TotalLogin();
    // The selected index counts from 0 and the logins from 1, so an index equal to the login count
    // is tomorrow. With 3 logins, index 3 gives the tomorrow tip with day 4, and index 5 the
    // later-day tip with day 6.
    if (sel >= total) {
        if (sel == total) {
            UITips::Instance()->ClickTips(
                FormatText(CommonHelper::GetTips(kTomorrowTip), {total + 1}), 1);
        } else {
            UITips::Instance()->ClickTips(
                FormatText(CommonHelper::GetTips(kLaterDayTip), {sel + 1}), 1);
        }
        // The selection stays on the day shown before.
        dayBtns[static_cast<std::size_t>(sel)]->set_selected(false);
        // seleIdx still names the day shown before, because this method writes it only after the
        // check has passed.
        dayBtns[static_cast<std::size_t>(seleIdx)]->set_selected(true);
        RefreshData();
        return;
    }
    seleIdx = sel;
    RefreshData();
}

void UISevenDaytarget::ItemRenderer(int index, std::shared_ptr<UIObject> item) {
    const auto& rows = RowsOf(curDay);
    auto com = item ? item->asCom() : nullptr;
    if (com == nullptr || data == nullptr || index < 0 || index >= static_cast<int>(rows.size())) {
        return;
    }
    const ActivityTaskDB& row = rows[static_cast<std::size_t>(index)];
    const int progress = data->GetProgress(row.type());
    if (auto text = platform::uikit::ChildAs<platform::uikit::UITextField>(com, "condText")) {
        text->set_text(row.name());
    }
    if (auto text = platform::uikit::ChildAs<platform::uikit::UITextField>(com, "progText")) {
        text->set_text(CommonHelper::N2S(row.fraction()));
    }
    // The amount goes to a label of the window, not of the item, so the day's tasks share it. A
    // task without money leaves it alone.
    if (row.money() != 0) {
        // Appended rather than "X" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
        std::string amount = "X";
        amount += CommonHelper::N2S(row.money());
        moneyText->moneyText->set_text(amount);
    }
    if (auto text = platform::uikit::ChildAs<platform::uikit::UITextField>(com, "numText")) {
        text->set_text(FormatText("{0}/{1}", {progress, row.num()}));
    }
    auto button = platform::uikit::ChildAs<platform::uikit::UIButton>(com, "getBtn");
    if (button == nullptr) {
        return;
    }
    button->onClick.Add(EventListener::Callback::Of<&UISevenDaytarget::OnClickGet>(this));
    // The position in the day's list, not a row id. OnClickGet reads it through IntOf, which
    // expects exactly an int.
    button->data = index;
    auto state = button->GetController("ctrl");
    const bool claimed = static_cast<std::size_t>(index) < stateList.size() &&
                         stateList[static_cast<std::size_t>(index)] != 0;
    // Page 2 is claimed, 1 is ready and 0 is unfinished. OnClickGet decides by this page, so the
    // numbers must agree with its switch. A claimed button is also closed to touches.
    if (claimed) {
        if (state) {
            state->set_selectedIndex(2);
        }
        button->set_touchable(false);
        return;
    }
    if (state) {
        // Reaching the target is enough: with a target of 5, progress 5 gives page 1 and progress
        // 4 gives page 0.
        state->set_selectedIndex(progress >= row.num() ? 1 : 0);
    }
    button->set_touchable(true);
}

void UISevenDaytarget::OnClickGet(EventContext& context) {
    const int index = IntOf(context.sender);
    const auto& rows = RowsOf(GetDay());
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return;
    }
    // Remembered for SendCall, which runs after the video and has to find the same task again.
    clickIdx = index;
    const ActivityTaskDB row = rows[static_cast<std::size_t>(index)];
    auto button = context.sender ? context.sender->asCom() : nullptr;
    auto state = button ? button->GetController("ctrl") : nullptr;
    // The button's page, as ItemRenderer left it, decides between claiming and going to the task.
    // Without a controller the value is -1 and the press does nothing.
    switch (state ? state->selectedIndex() : -1) {
        case 1:
            // A task that pays money is claimed through a video, which is given the day and type
            // to identify it; no claim message is sent from here. The callback holds a weak
            // pointer, so a window closed during the video neither stays alive nor gets called.
            if (row.money() != 0) {
                std::weak_ptr<UISevenDaytarget> weak =
                    std::static_pointer_cast<UISevenDaytarget>(shared_from_this());
                VideoManager::Instance().ShowAD(kCashTaskVideo,
                                                [weak] {
                                                    if (auto window = weak.lock()) {
                                                        window->SendCall();
                                                    }
                                                },
                                                {row.day(), row.type()});
                return;
            }
            // Tasks that give points alone are claimed at once. The toast does not wait for the
            // answer, while the button and the dot change when the server's record arrives.
            getProto.set_day(row.day());
            getProto.set_type(row.type());
            CommonHelper::SendData(getProto);
            ClaimToast(row);
            return;
        case 0:
            Goto(row.type());
            return;
        default:
            return;
    }
}

void UISevenDaytarget::ClaimToast(const ActivityTaskDB& row) {
    UITips::Instance()->ClickTips(FormatText(CommonHelper::GetTips(kPointsTip), {row.fraction()}),
                                  1);
}

void UISevenDaytarget::SendCall() {
    const auto& rows = RowsOf(GetDay());
    // The row is looked up again after the video, and the range check covers a list that is
    // shorter by then.
    if (clickIdx >= 0 && clickIdx < static_cast<int>(rows.size())) {
        ClaimToast(rows[static_cast<std::size_t>(clickIdx)]);
    }
}

void UISevenDaytarget::Goto(int type) {
    // RemoveSelf may let go of the last other reference, so this one keeps the window alive until
    // the method returns. The window closes first, and the target opens after it.
    auto keep = shared_from_this();
    RemoveSelf();
    // Type 1 leads to the sign-in window, 3 to building and 6 straight to a video. A type without
    // a case just closes this window.
    switch (type) {
        case 1:
            UISevenDaySign::Open();
            break;
        case 3:
            BuildManager::Instance().OnShowBuildUp();
            break;
        case 6:
            VideoManager::Instance().ShowAD(kVideoTaskVideo, nullptr, {});
            break;
        case 7:
            platform::Log::Info("贵族奖金界面");
            break;
        default:
            break;
    }
}

void UISevenDaytarget::OnClickCash() {
    const auto aim = data ? data->aimData : nullptr;
    // Picks a tip by whether the record has a nonzero rate; nothing is sent to the server. A
    // missing record counts as a rate of 0.
    UITips::Instance()->ClickTips(aim && aim->seven_rate() != 0 ? kCashReadyTip : kCashEmptyTip);
}

}  // namespace diceboard
