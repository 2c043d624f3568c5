/*
 * Runs the bottom bar of the main window: it wires the buttons, sends the roll request and keeps
 * the cash-out and piggy bank countdowns current. A roll goes from OnClickDice or OnSimulationDice
 * through DiceFunc to the server; the OnShowPoint event then opens the point panel or starts the
 * move, and OnOpenRun locks the button until OnUpdate has counted down. The flags isClick and
 * isSimulation carry the kind of roll between these steps. Timers and listeners are bound to the
 * raw object pointer, so Dispose must run before the object is destroyed.
 */
#include "windows/main/MainBottomComponent.h"

#include <fmt/format.h>

#include "game/activity/ActivityManager.h"
#include "game/activity/OpenManager.h"
#include "game/activity/RedPointManager.h"
#include "game/board/BuildManager.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Timers.h"
#include "sdk/VostrelSDKUtils.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIDiceGet.h"
#include "views/Cash/FUIPrivilege.h"
#include "views/ENAddition/FUIClockIn2.h"
#include "views/ENAddition/FUIPiggybank.h"
#include "views/Main/FUIShowPoint.h"
#include "windows/board/UIDiceGet.h"
#include "windows/board/UIShowPoint.h"
#include "windows/features/UIClockIn.h"
#include "windows/features/UIPiggybank.h"
#include "windows/features/UIPrivilege.h"
#include "windows/features/UISevenDaySign.h"
#include "windows/features/UISevenDaytarget.h"
#include "windows/features/UITask.h"
#include "windows/main/MainLeftComponent.h"
#include "windows/main/UIMain.h"
#include "windows/minigames/UILuckSpin.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using Listener0 = platform::Delegate<void()>;

namespace {

#ifdef NDEBUG
// With NDEBUG defined, DelayCall skips RefreshTest, so the test controls of the main window are
// left as they are.
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

// The board is not the player's own (an attack, a steal, a visit, a map preview, or a
// target named for the trip): no roll starts there, as a roll would play on that board
// and nothing would release it.
bool OnOtherBoard() {
    if (!KorvanManager::Instance().isOther() && MapManager::Instance().mapState == 0) {
        return false;
    }
    Logger::W("[MainBottom] no roll while the board is not the player's own");
    return true;
}

// A button missing from the view is skipped, so one absent entry does not stop the rest of the bar
// from being wired.
template <class View>
void OnClick(const std::shared_ptr<View>& button, EventListener::Callback0 handler) {
    if (button && button->self) {
        button->self->onClick.Add(std::move(handler));
    }
}

template <class View>
void RedDot(const std::shared_ptr<View>& button, RedType kind) {
    if (button && button->self) {
        RedPointManager::Instance().RegisterNode(button->self, kind, RedType::None);
    }
}

// Null until both the activity data and its base part exist; callers have to check before reading
// the clock.
std::shared_ptr<ACTIVITY_SC_DATA_PROTO> ActivityBase() {
    const auto& activity = ActivityManager::Instance().Data;
    return activity ? activity->baseData : nullptr;
}

}  // namespace

// The request messages are allocated once here and sent again on later clicks. Handlers get the
// raw pointer, while the returned shared pointer is what keeps the component alive.
std::shared_ptr<MainBottomComponent> MainBottomComponent::Create(
    std::shared_ptr<Main::FUIBottomNode> view) {
    auto com = std::make_shared<MainBottomComponent>();
    auto* self = com.get();
    com->diceProto = std::make_shared<KORVAN_CS_DICE_PROTO>();
    com->activeProto = std::make_shared<ORDER_CS_ACTIVE_INFO_PROTO>();
    com->orderProto = std::make_shared<ORDER_CS_LIST_PROTO>();
    com->owner = std::move(view);
    com->data = KorvanManager::Instance().Data;
    auto& bar = *com->owner;

    OnClick(bar.diceBtn, EventListener::Callback0::Of<&MainBottomComponent::OnClickDice>(self));
    OnClick(bar.taskBtn, EventListener::Callback0::Of<&MainBottomComponent::OnTaskClick>(self));
    OnClick(bar.luckyBtn,
            EventListener::Callback0::Of<&MainBottomComponent::OnClickLuckySpine>(self));
    OnClick(bar.buildBtn,
            EventListener::Callback0::Lambda([] { BuildManager::Instance().OnShowBuildUp(); }));
    OnClick(bar.privilegeBtn,
            EventListener::Callback0::Of<&MainBottomComponent::OnClickPrivilege>(self));
    OnClick(bar.addDiceBtn, EventListener::Callback0::Of<&MainBottomComponent::OnAddDice>(self));

    bar.timeText->set_text(CommonHelper::GetTips(188));
    // Fills in the dice count at once, because the OnEnergy listener is added only by Listen at
    // the end of Create.
    com->OnEnergy();

    RedDot(bar.luckyBtn, RedType::LuckySpin);
    Timers::Instance().AddUpdate(Timers::Callback::Of<&MainBottomComponent::OnUpdate>(self));
    RedDot(bar.privilegeBtn, RedType::Privilege);
    RedDot(bar.taskBtn, RedType::Task);

    OnClick(bar.aimBtn, EventListener::Callback0::Of<&MainBottomComponent::OnClickAim>(self));
    OnClick(bar.cashOutBtn,
            EventListener::Callback0::Of<&MainBottomComponent::OnClickDouble>(self));
    OnClick(bar.lotteryBtn,
            EventListener::Callback0::Of<&MainBottomComponent::OnClickLottery>(self));
    // Wired by hand because its handler takes the event context, while the OnClick helper accepts
    // only handlers without arguments.
    if (bar.settingBtn && bar.settingBtn->self) {
        bar.settingBtn->self->onClick.Add(
            EventListener::Callback::Of<&MainBottomComponent::OnClickSetting>(self));
    }
    RedDot(bar.aimBtn, RedType::Aim);
    RedDot(bar.lotteryBtn, RedType::PuzzlesTask);

    CommonHelper::SendData(*com->activeProto);

    OnClick(bar.inCBtn, EventListener::Callback0::Of<&MainBottomComponent::OnClickClock>(self));
    RedDot(bar.inCBtn, RedType::ClockIn);

    // In review mode the piggy bank button gets no click handler, no visibility update, no timer
    // and no red dot from this component.
    if (!GameManager::Instance().IsReview()) {
        OnClick(bar.piggyBtn,
                EventListener::Callback0::Of<&MainBottomComponent::OnClickPiggy>(self));
        // Sets the visibility once directly, as an OnPiggybank event fired before this point would
        // have been missed.
        com->OnPiggyBtnShow();
        EventManager::Instance().AddEventListener(
            EventEnum::OnPiggybank, Listener0::Of<&MainBottomComponent::OnPiggyBtnShow>(self));
        Timers::Instance().Add(1, 0, Timers::Callback::Of<&MainBottomComponent::TimerCall>(self));
        const auto& activity = ActivityManager::Instance().Data;
        if (activity && activity->PiggybankData) {
            RedDot(bar.piggyBtn, RedType::PiggyBank);
        }
    }

    OnClick(bar.signBtn, EventListener::Callback0::Of<&MainBottomComponent::OnClickSign>(self));
    RedDot(bar.signBtn, RedType::Sign);

    // Runs once after half a second and gives the cash-out button its first refresh, even if no
    // event arrives after Listen.
    Timers::Instance().Add(0.5, 1, Timers::Callback::Of<&MainBottomComponent::DelayCall>(self));
    com->Listen(true);
    return com;
}

// One table serves both adding and removing, so each listener added here is also removed with the
// same event and delegate. A new listener belongs in this list. OnOrderActive is bound to two
// events because the cash-out button depends on the order data and on the activity data.
void MainBottomComponent::Listen(bool add) {
    auto& bus = EventManager::Instance();
    auto each = [&](EventName<> name, Listener0 listener) {
        if (add) {
            bus.AddEventListener(name, listener);
        } else {
            bus.RemoveEventListener(name, listener);
        }
    };
    each(EventEnum::OnEnergy, Listener0::Of<&MainBottomComponent::OnEnergy>(this));
    each(EventEnum::OnOrderActive, Listener0::Of<&MainBottomComponent::OnOrderActive>(this));
    each(EventEnum::OnActivityBase, Listener0::Of<&MainBottomComponent::OnOrderActive>(this));
    each(EventEnum::OnOpenRun, Listener0::Of<&MainBottomComponent::OnOpenRun>(this));
    each(EventEnum::OnShowPoint, Listener0::Of<&MainBottomComponent::OnShowPoint>(this));
    each(EventEnum::OnSimulationDice, Listener0::Of<&MainBottomComponent::OnSimulationDice>(this));
}

// The delegates must name the same method and object as when they were added, or the removal finds
// nothing. DelayCall is included because the bar can close before its half second is over.
void MainBottomComponent::Dispose() {
    auto& timers = Timers::Instance();
    timers.Remove(Timers::Callback::Of<&MainBottomComponent::OnUpdate>(this));
    timers.Remove(Timers::Callback::Of<&MainBottomComponent::TimerCall>(this));
    timers.Remove(Timers::Callback::Of<&MainBottomComponent::ShowLeftTime>(this));
    timers.Remove(Timers::Callback::Of<&MainBottomComponent::DelayCall>(this));
    // Removing a listener that was never added (review mode) changes nothing.
    EventManager::Instance().RemoveEventListener(
        EventEnum::OnPiggybank, Listener0::Of<&MainBottomComponent::OnPiggyBtnShow>(this));
    Listen(false);
}

// ---- dice ------------------------------------------------------------------------

void MainBottomComponent::OnEnergy() {
    const auto& info = data ? data->diceInfo : nullptr;
    if (info == nullptr) {
        return;
    }
    // With 12 dice and a limit of 50 the text reads "12/50".
    owner->diceSeat->stepNum->set_text(
        fmt::format("{0}/{1}", info->dice_num(), info->dice_limit()));
}

// The board is checked before the dice count, so on another board a player without dice does not
// get the panel for more dice either.
void MainBottomComponent::OnClickDice() {
    if (OnOtherBoard()) {
        return;
    }
    const auto& info = data ? data->diceInfo : nullptr;
    if (info == nullptr || info->dice_num() < 1) {
        OnAddDice();
        return;
    }
    // Cleared for a clicked roll and set again by OnOpenRun; a simulated roll enters at DiceFunc
    // and leaves it alone.
    GameManager::Instance().set_IsOpen(false);
    DiceFunc(false);
}

// Repeats the board check because OnSimulationDice comes here without passing OnClickDice. The
// button stays on page 1 until OnShowPoint or OnOpenRun puts it back to 0.
void MainBottomComponent::DiceFunc(bool simulation) {
    if (OnOtherBoard()) {
        return;
    }
    // Must be false while the roll is pending: OnUpdate clears isSimulation as soon as isClick is
    // true, and the result would then be handled as a normal roll.
    isClick = false;
    isSimulation = simulation;
    owner->diceBtn->numCtrl->set_selectedIndex(1);
    CommonHelper::SendData(*diceProto);
}

void MainBottomComponent::OnSimulationDice() {
    DiceFunc(true);
}

// A simulated roll skips the point panel and begins the move directly. isSimulation is still valid
// here, since OnUpdate resets it only on a later update, after isClick has become true.
void MainBottomComponent::OnShowPoint() {
    isClick = true;
    if (isSimulation) {
        EventManager::Instance().TriggerEvent(EventEnum::OnBeginMove);
    } else {
        PanelManager::Instance().ShowPanel<UIShowPoint>(Main::FUIShowPoint::CreateGObject(),
                                                        LayerEnum::Tips, 0);
    }
    owner->diceBtn->numCtrl->set_selectedIndex(0);
}

void MainBottomComponent::OnOpenRun() {
    GameManager::Instance().set_IsOpen(true);
    // Counted in updates, not seconds: the first OnUpdate makes it 59, the sixtieth makes it 0 and
    // enables the button in that same call.
    diceTime = 60;
    owner->diceBtn->self->set_touchable(false);
    owner->diceBtn->numCtrl->set_selectedIndex(0);  // a refused roll showed no point display
}

void MainBottomComponent::OnUpdate(const std::any& /*param*/) {
    if (isClick) {
        isSimulation = false;
    }
    if (diceTime >= 1) {
        --diceTime;
    }
    const auto& button = owner->diceBtn->self;
    // Tests the button's real state, so a button disabled elsewhere is also enabled again here
    // whenever the countdown is at 0.
    if (!button->touchable() && diceTime < 1) {
        button->set_touchable(true);
    }
}

// ---- feature buttons ----------------------------------------------------------------

void MainBottomComponent::OnAddDice() {
    PanelManager::Instance().ShowPanel<UIDiceGet>(Main::FUIDiceGet::CreateGObject(),
                                                  LayerEnum::Panel, 3);
}

void MainBottomComponent::OnTaskClick() {
    UITask::Open();
}

void MainBottomComponent::OnClickAim() {
    UISevenDaytarget::Open();
}

void MainBottomComponent::OnClickSign() {
    UISevenDaySign::Open();
}

void MainBottomComponent::OnClickLuckySpine() {
    UILuckSpin::Open();
}

void MainBottomComponent::OnClickPrivilege() {
    PanelManager::Instance().ShowPanel<UIPrivilege>(Cash::FUIPrivilege::CreateGObject(),
                                                    LayerEnum::Panel, 3);
}

void MainBottomComponent::OnClickClock() {
    PanelManager::Instance().ShowPanel<UIClockIn>(ENAddition::FUIClockIn2::CreateGObject(),
                                                  LayerEnum::Panel, 3);
}

void MainBottomComponent::OnClickPiggy() {
    PanelManager::Instance().ShowPanel<UIPiggybank>(ENAddition::FUIPiggybank::CreateGObject(),
                                                    LayerEnum::Panel, 3);
}

void MainBottomComponent::OnClickSetting(EventContext& /*context*/) {
    PanelManager::Instance().ShowPanel<MainLeftComponent>(Main::FUIMainLeft::CreateGObject(),
                                                          LayerEnum::Panel, 3);
}

// Only sends the request; no panel is opened from here.
void MainBottomComponent::OnClickLottery() {
    CommonHelper::SendData(ORDER_CS_PUZZLE_PROTO{});
}

// ---- cash-out button ---------------------------------------------------------------

void MainBottomComponent::OnClickDouble() {
    // While the activity clock runs, the click asks for the active order information; without
    // activity data, or with the clock at 0, it asks for the order list with mold 1 instead.
    auto base = ActivityBase();
    if (base != nullptr && base->clock() > 0) {
        // Set before sending, so it is already true when a reply is handled.
        PlayerManager::Instance().IsActivityBtn = true;
        CommonHelper::SendData(*activeProto);
        return;
    }
    orderProto->set_mold(1);
    CommonHelper::SendData(*orderProto);
    // Reported only for the order list branch, and not in review mode.
    if (!GameManager::Instance().IsReview()) {
        VostrelSDKUtils::getInstance().stuffHomePageImpression();
    }
}

// Does nothing until player data, its active order and the activity base are all present, so it
// may be called early and repeatedly. The button shows only if time is left and feature 14 is
// open.
void MainBottomComponent::OnOrderActive() {
    const auto& player = PlayerManager::Instance().Data;
    auto base = ActivityBase();
    if (player == nullptr || player->OrderActive == nullptr || base == nullptr) {
        return;
    }
    owner->cashOutBtn->self->set_visible(base->clock() > 0 &&
                                         OpenManager::Instance().GetVisible(14));
    // The timer is added before the direct call on purpose: with the clock at 0, ShowLeftTime
    // removes it again at once. In the reverse order the removal would come first and the timer
    // would still be added.
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&MainBottomComponent::ShowLeftTime>(this));
    ShowLeftTime({});
}

// Reads the clock afresh on each call and never counts it down itself. It can hide the button but
// does not show it, so a button hidden because feature 14 is closed stays hidden.
void MainBottomComponent::ShowLeftTime(const std::any& /*param*/) {
    auto base = ActivityBase();
    auto& button = *owner->cashOutBtn;
    if (base == nullptr || base->clock() <= 0) {
        button.self->set_visible(false);
        Timers::Instance().Remove(Timers::Callback::Of<&MainBottomComponent::ShowLeftTime>(this));
        return;
    }
    const auto& player = PlayerManager::Instance().Data;
    const auto& info = player ? player->OrderActiveInfo : nullptr;
    // Moves the button from page 0 to page 1 for a status from 1 to 7. Status 0 or 8 changes
    // nothing, and a button already on another page is left there.
    if (button.ctrl->selectedIndex() == 0 && info != nullptr && info->status() >= 1 &&
        info->status() <= 7) {
        button.ctrl->set_selectedIndex(1);
    }
    button.timeText->set_text(CommonHelper::Int2Time(base->clock(), "", "Completed"));
}

// ---- piggy bank ---------------------------------------------------------------------

void MainBottomComponent::OnPiggyBtnShow() {
    owner->piggyBtn->self->set_visible(OpenManager::Instance().GetVisible(15));
}

// The data is checked on each tick because it may be absent when the timer starts; until it exists
// the text is left unchanged.
void MainBottomComponent::TimerCall(const std::any& /*param*/) {
    const auto& activity = ActivityManager::Instance().Data;
    if (activity && activity->PiggybankData) {
        owner->piggyBtn->timeText->set_text(
            CommonHelper::Int2Time(activity->PiggybankData->piggy_time(), "", "Completed"));
    }
}

// ---- first refresh ------------------------------------------------------------------

void MainBottomComponent::DelayCall(const std::any& /*param*/) {
    // The test state is applied before the cash-out refresh, and only in development builds.
    if (kDevelopmentBuild) {
        RefreshTest();
    }
    OnOrderActive();
}

// Looks up the main window by its panel name and gives up quietly if the window or the map data is
// not there. The is_test value is used directly as the page index, and at 1 the gmText input also
// takes the focus.
void MainBottomComponent::RefreshTest() {
    const auto& map = data ? data->map : nullptr;
    auto main = std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
    if (map == nullptr || main == nullptr) {
        return;
    }
    main->testCtrl->set_selectedIndex(map->is_test());
    if (map->is_test() == 1) {
        main->gmText->RequestFocus();
    }
}

}  // namespace diceboard
