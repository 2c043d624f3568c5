/*
 * Runs the phone prize page from the status of the puzzle order. Awake wires the buttons, draws
 * once through RefreshData and registers two timers and the refresh events, which Dispose takes
 * off again. RefreshData picks the page and the countdown field, and OnUpdateTime writes into that
 * field. A redeem starts in the style window, comes back to OnClickRedeem and goes on through the
 * hourglass or the address form; both ways end in EnterNext, which sends the request. Player and
 * activity data are shared and may be null, so readers check them first.
 */
#include "windows/cashout/UIPhonePuzzles.h"

#include <fmt/format.h>

#include "game/activity/ActivityManager.h"
#include "game/activity/OpenManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/PostalAddress.h"
#include "messages/ACTIVE.h"
#include "messages/ORDER.h"
#include "platform/core/Delegate.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIProgressBar.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/OwnLayer.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIAddress.h"
#include "views/ENAddition/FUIHourglass.h"
#include "views/ENAddition/FUIPhoneStyle.h"
#include "windows/cashout/UIAddressPage.h"
#include "windows/cashout/UIHourglass.h"
#include "windows/cashout/UIPhoneStyle.h"
#include "windows/common/UITips.h"
#include "windows/features/UISevenDaySign.h"
#include "windows/features/UITask.h"
#include "windows/minigames/UILuckSpin.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIList;
using Click = EventListener::Callback0;
using Action = platform::Delegate<void()>;

namespace {

// The events the window redraws on.
constexpr EventName<> kRefreshEvents[] = {EventEnum::OnPuzzles, EventEnum::PuzzlesTask,
                                          EventEnum::OnLuckySpin};

// Null while there is no player data or no puzzle order. RefreshData reads null as status 0, and
// OnClickRedeem reads it as too few pieces.
std::shared_ptr<ORDER_SC_PUZZLE_PROTO> Order() {
    const auto& player = PlayerManager::Instance().Data;
    return player ? player->PuzzlesData : nullptr;
}

std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> Spin() {
    const auto& activity = ActivityManager::Instance().Data;
    return activity ? activity->SpinData : nullptr;
}

// Gives 0 when the activity data or its base part is missing, so a task that asks for at least one
// video then counts as not reached.
int TotalVideo() {
    const auto& activity = ActivityManager::Instance().Data;
    const auto base = activity ? activity->baseData : nullptr;
    return base ? base->total_video() : 0;
}

// A view that is missing, or that has no object of its own, is skipped and gets no handler, so
// Awake can wire the buttons without checking each one.
template <class View>
void OnClick(const std::shared_ptr<View>& button, Click handler) {
    if (button && button->self) {
        button->self->onClick.Add(std::move(handler));
    }
}

}  // namespace

void UIPhonePuzzles::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIPhonePuzzles2::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    OnClick(closeBtn, Click::Of<&UIPhonePuzzles::OnClose>(this));
    // Must be set before RefreshData below, which reads the task rows through it; with data still
    // null the task list would be given zero rows.
    data = PlayerManager::Instance().Data;
    // The task rows are drawn by the first refresh already.
    if (taskList) {
        taskList->itemRenderer = UIList::ItemRenderer::Of<&UIPhonePuzzles::ItemRenderder>(this);
    }
    RefreshData();
    timeText = nullptr;
    // Dispose finds this timer by building the same method-and-object callback again, so a change
    // of the method here needs the same change there. The same goes for the event listeners and
    // the second timer.
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&UIPhonePuzzles::OnUpdateTime>(this));
    auto& bus = EventManager::Instance();
    for (EventName<> name : kRefreshEvents) {
        bus.AddEventListener(name, Action::Of<&UIPhonePuzzles::RefreshData>(this));
    }
    OnClick(goBtn01, Click::Of<&UIPhonePuzzles::OnClickGift>(this));
    OnClick(goBtn02, Click::Of<&UIPhonePuzzles::OnClickLuck>(this));
    OnClick(goBtn03, Click::Of<&UIPhonePuzzles::OnClickTask>(this));
    OnClick(addressBtn, Click::Of<&UIPhonePuzzles::OnClickAddress>(this));
    OnClick(s001, Click::Of<&UIPhonePuzzles::OnClickOpen>(this));
    if (styleCom && styleCom->list) {
        // The renderer goes in before the count, because the list draws its items with it; the
        // indexes are 0 to kPhones - 1.
        styleCom->list->itemRenderer =
            UIList::ItemRenderer::Of<&UIPhonePuzzles::ItemRenderer>(this);
        styleCom->list->set_numItems(kPhones);
    }
    Timers::Instance().Add(2, 0, Timers::Callback::Of<&UIPhonePuzzles::TimerCall>(this));
}

// The timers and the event bus are shared and outlive the window, and their callbacks are bound to
// this object. Anything Awake adds to them has to be removed here as well.
void UIPhonePuzzles::Dispose() {
    ENAddition::FUIPhonePuzzles2::Dispose();
    auto& timers = Timers::Instance();
    timers.Remove(Timers::Callback::Of<&UIPhonePuzzles::OnUpdateTime>(this));
    auto& bus = EventManager::Instance();
    for (EventName<> name : kRefreshEvents) {
        bus.RemoveEventListener(name, Action::Of<&UIPhonePuzzles::RefreshData>(this));
    }
    timers.Remove(Timers::Callback::Of<&UIPhonePuzzles::TimerCall>(this));
}

void UIPhonePuzzles::OnClose() {
    RemoveSelf();
}

// Runs from Awake and on each refresh event. Status 0, 1, 2, 3 and 4 select page 0, 2, 3, 4 and 5,
// so the page is not simply the status; page 1 is not selected here. Any other status leaves the
// page as it was.
void UIPhonePuzzles::RefreshData() {
    // Cleared ahead of the switch, so a status that sets no countdown field leaves OnUpdateTime
    // nothing to write to, rather than the field of the page shown before.
    timeText = nullptr;
    RefreshAddressState();
    const auto order = Order();
    const int status = order ? order->status() : 0;
    switch (status) {
        case 0: {
            if (ctrl) {
                ctrl->set_selectedIndex(0);
            }
            const auto spin = Spin();
            // Without spin data both the maximum and the value are 0, which resets the bar instead
            // of leaving old numbers on it.
            const int max = spin ? spin->max_puzzle() : 0;
            if (puzzlesBar && puzzlesBar->self) {
                puzzlesBar->self->set_max(max);
                puzzlesBar->self->set_value(spin ? spin->puzzle() : 0);
            }
            if (puzzleMax1) {
                puzzleMax1->set_text(FormatText(CommonHelper::GetTips(145), {max}));
            }
            if (taskList) {
                const auto& tasks = data ? data->PuzzleTask : nullptr;
                taskList->set_numItems(tasks ? static_cast<int>(tasks->list().size()) : 0);
            }
            break;
        }
        case 1:
            PanelManager::Instance().Remove(std::string("Address"));
            if (ctrl) {
                ctrl->set_selectedIndex(2);
            }
            timeText = s201;
            // Fills the newly chosen field at once; otherwise it would keep its old text until the
            // next timer call. The later cases do the same.
            OnUpdateTime({});
            break;
        case 2:
            if (ctrl) {
                ctrl->set_selectedIndex(3);
            }
            timeText = s301;
            OnUpdateTime({});
            break;
        case 3:
            if (s401) {
                // The order cannot be null here: a null order gives status 0 and so never reaches
                // this case.
                s401->set_text(fmt::format("{}", order->queue()));
            }
            if (ctrl) {
                ctrl->set_selectedIndex(4);
            }
            timeText = s402;
            OnUpdateTime({});
            break;
        case 4:
            if (ctrl) {
                ctrl->set_selectedIndex(5);
            }
            timeText = s502;
            OnUpdateTime({});
            break;
        default:
            break;
    }
}

// Counts down on the shared order object itself, so the count goes on while no field is shown. An
// expire of 3 becomes 2, and 0 stays 0. Only status 4 asks for the format with days.
void UIPhonePuzzles::OnUpdateTime(const std::any& /*param*/) {
    const auto order = Order();
    if (order == nullptr) {
        return;
    }
    if (order->expire() > 0) {
        order->set_expire(order->expire() - 1);
    }
    if (timeText) {
        timeText->set_text(CommonHelper::Int2Time(
            order->expire(), order->status() == 4 ? "dhms" : "hms", "Completed"));
    }
}

// Called on each refresh and also by the address form opened from the address button, so the mark
// follows a change made in that form.
void UIPhonePuzzles::RefreshAddressState() {
    if (addressBtn && addressBtn->ctrl) {
        addressBtn->ctrl->set_selectedIndex(PostalAddress::Stored() ? 1 : 0);
    }
}

// Draws one task row. Missing data, an item that is no component or an index outside the current
// list leaves the item untouched; children that are not found are skipped one by one.
void UIPhonePuzzles::ItemRenderder(int index, std::shared_ptr<platform::uikit::UIObject> item) {
    const auto& tasks = data ? data->PuzzleTask : nullptr;
    auto com = item ? item->asCom() : nullptr;
    if (tasks == nullptr || com == nullptr || index < 0 ||
        index >= static_cast<int>(tasks->list().size())) {
        return;
    }
    const auto& row = tasks->list()[static_cast<std::size_t>(index)];
    const int total = TotalVideo();
    if (auto num = platform::uikit::ChildAs<platform::uikit::UITextField>(com, "numText")) {
        num->set_text(FormatText("X{0}", {row.puzzle()}));
    }
    if (auto bar = platform::uikit::ChildAs<platform::uikit::UIProgressBar>(com, "puzzlesBar")) {
        bar->set_max(row.video_ask());
        // Capped at the number asked: with video_ask 5, a total of 3 shows 3 of 5 and a total of 8
        // shows 5 of 5.
        bar->set_value(row.video_ask() < total ? row.video_ask() : total);
    }
    if (auto desc = platform::uikit::ChildAs<platform::uikit::UITextField>(com, "descText")) {
        desc->set_text(FormatText(CommonHelper::GetTips(187), {row.video_ask()}));
    }
    if (auto get = platform::uikit::ChildAs<platform::uikit::UIButton>(com, "getBtn")) {
        get->set_touchable(row.puzzle_video() != 1);
        get->onClick.Add(EventListener::Callback::Of<&UIPhonePuzzles::OnClickPuzzlesGet>(this));
        // The button carries the row's id, not its index, so the tap still finds the right task if
        // the list has changed order. It has to be held as an int, since OnClickPuzzlesGet casts
        // to exactly that type.
        get->data = row.id();
        if (auto state = get->GetController("ctrl")) {
            // A puzzle_video of 1 wins over the count and gives state 2. Otherwise the total
            // decides: with video_ask 5, a total of 4 gives 0 and a total of 5 gives 1.
            state->set_selectedIndex(row.puzzle_video() == 1    ? 2
                                     : total >= row.video_ask() ? 1
                                                                : 0);
        }
    }
}

// Looks the task up again by id, so the data at the time of the tap decide and not what was drawn.
// A total equal to video_ask is enough. The row itself is not changed here; only the claim is
// sent.
void UIPhonePuzzles::OnClickPuzzlesGet(EventContext& context) {
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, and the check below then ends the tap quietly.
    const int* id = context.sender ? std::any_cast<int>(&context.sender->data) : nullptr;
    const auto& tasks = data ? data->PuzzleTask : nullptr;
    if (id == nullptr || tasks == nullptr) {
        return;
    }
    const ACTIVE_SC_PUZZLE_VIDEO_LIST* found = nullptr;
    for (const auto& row : tasks->list()) {
        if (row.id() == *id) {
            found = &row;
            break;
        }
    }
    if (found == nullptr) {
        Logger::E("puzzles id {0} not find", *id);
        return;
    }
    if (TotalVideo() < found->video_ask()) {
        UITips::Instance()->ClickTips(135);
        return;
    }
    PlayerManager::Instance().isShowGet = true;
    ACTIVE_CS_PUZZLE_VIDEO_PROTO claim;
    claim.set_id(*id);
    CommonHelper::SendData(claim);
}

// The feature is checked before anything opens or closes, so a closed one leaves this page in
// place. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
void UIPhonePuzzles::Shortcut(int featureKey, void (*open)()) {
    if (!OpenManager::Instance().GetVisible(featureKey)) {
        UITips::Instance()->ClickTips(166);
        return;
    }
    auto keep = shared_from_this();  // closing drops the window's last other owner
    open();
    RemoveSelf();
}

void UIPhonePuzzles::OnClickGift() {
    Shortcut(4, [] { UISevenDaySign::Open(); });
}

void UIPhonePuzzles::OnClickLuck() {
    Shortcut(11, [] { UILuckSpin::Open(); });
}

void UIPhonePuzzles::OnClickTask() {
    Shortcut(3, [] { UITask::Open(); });
}

// The address form and the hourglass open above the page, on its own layer: Top while the
// page itself was opened over a feature window.
void UIPhonePuzzles::OnClickAddress() {
    auto page = PanelManager::Instance().ShowPanel<UIAddressPage>(
        ENAddition::FUIAddress::CreateGObject(), OwnLayer(*this), 3);
    if (page) {
        // This form only redraws the address mark. Even if an earlier redeem left
        // redeemWaitsForAddress_ set, saving an address from here sends no request.
        page->RefreshStateCall = Action::Of<&UIPhonePuzzles::RefreshAddressState>(this);
    }
}

// The pictures count from 1: index 0 loads iphone01 and index 3 loads iphone04. The zero is a
// fixed character, so index 9 would give iphone010.
void UIPhonePuzzles::ItemRenderer(int idx, std::shared_ptr<platform::uikit::UIObject> item) {
    if (auto loader = platform::uikit::ChildAs<platform::uikit::UILoader>(
            item ? item->asCom() : nullptr, "iconLoader")) {
        loader->set_url(fmt::format("ui://ENAddition/iphone0{}", idx + 1));
    }
}

// Steps the picture through 0, 1, 2, 3 and back to 0. The >= also brings a phoneIdx beyond the
// last picture back to 0.
void UIPhonePuzzles::TimerCall(const std::any& /*param*/) {
    phoneIdx = phoneIdx >= kPhones - 1 ? 0 : phoneIdx + 1;
    if (styleCom && styleCom->ctrl) {
        styleCom->ctrl->set_selectedIndex(phoneIdx);
    }
}

void UIPhonePuzzles::OnClickOpen() {
    auto style = PanelManager::Instance().ShowPanel<UIPhoneStyle>(
        ENAddition::FUIPhoneStyle::CreateGObject(), PlayerManager::CashLayer(), 3);
    if (style) {
        // The style window makes no request of its own; its redeem button comes back to this page,
        // where pieces and address are checked.
        style->redeemCall = Action::Of<&UIPhonePuzzles::OnClickRedeem>(this);
    }
}

// Checks the pieces first and the address second, and only then starts the wait. With 30 asked, 29
// are refused and 30 pass. A missing order is refused too, with 0 as the number in the toast.
void UIPhonePuzzles::OnClickRedeem() {
    const auto order = Order();
    if (order == nullptr || order->puzzle() < order->puzzle_ask()) {
        // The tip is a format; the toast names the pieces the order asks for.
        const int needed = order == nullptr ? 0 : order->puzzle_ask();
        UITips::Instance()->ClickTips(FormatText(CommonHelper::GetTips(145), {needed}), 1);
        return;
    }
    const auto stored = PostalAddress::Load();
    if (!stored || !stored->Complete()) {
        // An address stored in part (the older form could lose parts) is refused; the
        // form opens so the player can complete it.
        if (stored) {
            UITips::Instance()->ClickTips(176);
        }
        // Marks the form as opened for a redeem. RedeemAfterAddress sends nothing unless this is
        // set, and lowers it once it goes ahead.
        redeemWaitsForAddress_ = true;
        auto page = PanelManager::Instance().ShowPanel<UIAddressPage>(
            ENAddition::FUIAddress::CreateGObject(), OwnLayer(*this), 3);
        if (page) {
            page->RefreshStateCall = Action::Of<&UIPhonePuzzles::RedeemAfterAddress>(this);
        }
        return;
    }
    UIHourglass::Open(OwnLayer(*this), 3, Action::Of<&UIPhonePuzzles::EnterNext>(this));
}

// Stands in for the hourglass step: a complete address leads straight to the request. A refresh
// with an incomplete one leaves the flag set, so the player can go on with the form and a later
// refresh can still send.
void UIPhonePuzzles::RedeemAfterAddress() {
    RefreshAddressState();
    const auto stored = PostalAddress::Load();
    if (!redeemWaitsForAddress_ || !stored || !stored->Complete()) {
        return;
    }
    // Lowered before the request goes out, so a further refresh, even one raised during EnterNext,
    // cannot send a second one.
    redeemWaitsForAddress_ = false;
    EnterNext();
}

// Loads the address again instead of taking it from the caller, because the hourglass runs between
// the check in OnClickRedeem and this call. An address that is no longer complete gives a toast
// and no request.
void UIPhonePuzzles::EnterNext() {
    const auto stored = PostalAddress::Load();
    if (!stored || !stored->Complete()) {
        UITips::Instance()->ClickTips(176);
        return;
    }
    // Reads the choice UIPhoneStyle saved, or 0 if none was saved. The style has no field of its
    // own in the request as filled here; it goes into the address text.
    const int style =
        platform::settings::StoredSettings::Instance().GetInt(UIPhoneStyle::kStyleKey, 0);
    ORDER_CS_PUZZLE_OUT_PROTO out;
    out.set_address(stored->PayoutText(style));
    CommonHelper::SendData(out);
    PlayerManager::Instance().IconAdFlag = 1;
}

}  // namespace diceboard
