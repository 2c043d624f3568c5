/*
 * Routes the server's player, order and reward messages into one PlayerData record and decides
 * which cash window follows. Init creates that record and subscribes the handlers, so it has to
 * run before such messages are dispatched. A typical handler casts its message, stores it, then
 * opens or redraws a window. Prompts that must wait for the main window are held as flags or as a
 * close listener and tried again when a view closes. The reward popup ends in ResultViewCall,
 * which runs the waiting callback, clears the one-shot flags and announces the end.
 */
#include "game/player/PlayerManager.h"

#include <utility>

#include "game/MessageCast.h"
#include "game/activity/ActivityManager.h"
#include "messages/ACTIVE.h"
#include "messages/KORVAN.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"
#include "messages/TASK.h"
#include "platform/uikit/UIRuntime.h"
#include "sdk/VostrelSDKUtils.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "game/SoundManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Common/FUIScore.h"
#include "views/ENAddition/FUICashMore.h"
#include "views/ENAddition/FUICashStep.h"
#include "views/ENAddition/FUICashTen01.h"
#include "views/ENAddition/FUICashTen03.h"
#include "views/ENAddition/FUIPhonePuzzles2.h"
#include "windows/board/ResultView.h"
#include "windows/cashout/UICashMore.h"
#include "windows/cashout/UICashStep.h"
#include "windows/cashout/UICashTen.h"
#include "windows/cashout/UICashTenResult.h"
#include "windows/cashout/UIPhonePuzzles.h"
#include "windows/main/UIMain.h"
#include "windows/main/UIScore.h"

namespace diceboard {

namespace {

// The voice row of the home music.
constexpr int kHomeMusic = 22;

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (PlayerManager::*Handler)(std::shared_ptr<sproto::SprotoRecord>)>
ProtoListener Listener() {
    // The handler is a template argument, so the lambda captures nothing and looks the manager up
    // when a message arrives.
    return ProtoListener::Lambda([](std::shared_ptr<sproto::SprotoRecord> message) {
        (PlayerManager::Instance().*Handler)(std::move(message));
    });
}

bool MainOnTop() {
    return PanelManager::Instance().IsMain();
}

bool IsOpen(std::string_view window) {
    return PanelManager::Instance().GetFUI(window) != nullptr;
}

// The open window of that name, else a new one (panel type 3). A window of another class
// under the name is left alone: nothing is drawn on it.
template <class T, class View>
std::shared_ptr<T> ReuseOrOpen(std::string_view name, LayerEnum layer) {
    // The result is null when the open window under this name is not a T, so callers test it
    // before drawing.
    auto& panels = PanelManager::Instance();
    if (auto open = panels.GetFUI(name)) {
        return std::dynamic_pointer_cast<T>(open);
    }
    return panels.ShowPanel<T>(View::CreateGObject(), layer, 3);
}

void OpenCashTen() {
    if (auto window = ReuseOrOpen<UICashTen, ENAddition::FUICashTen01>("CashTen01",
                                                                        LayerEnum::Panel)) {
        window->RefreshData();
    }
}

}  // namespace

// The close callback is a member so that SetOrderListData and OnCloseViewCall add and remove the
// same delegate.
PlayerManager::PlayerManager()
    : onCloseViewCall_(platform::Delegate<void(std::string)>::Lambda(
          [](std::string name) { Instance().OnCloseViewCall(std::move(name)); })) {}

void PlayerManager::Init() {
    // Created before the listeners are added, since the handlers use Data without a null check.
    // Running Init again would replace the record with an empty one.
    Data = std::make_shared<PlayerData>();
    isFirst = false;
    Bgm = 0;
    IsShock = false;
    // Reads Bgm at the time of the call, so a later change made by VoiceCall takes effect without
    // installing the function again.
    SoundManager::Instance().soundSetting = [] { return Instance().Bgm; };

    auto& bus = EventManager::Instance();
    bus.AddProtoListener<PLAYERINFO_SC_PROTO>(Listener<&PlayerManager::PlayerInfo>());
    bus.AddProtoListener<PLAYERINFO_SC_MONEY_PROTO>(Listener<&PlayerManager::PlayerMoney>());
    bus.AddProtoListener<PLAYERINFO_SC_DIAMOND_COMMON_PROTO>(
        Listener<&PlayerManager::UpdataDiamond>());
    bus.AddProtoListener<PLAYERINFO_SC_GOLD_COMMON_PROTO>(Listener<&PlayerManager::UpdataGold>());
    bus.AddProtoListener<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>(
        Listener<&PlayerManager::MultipleDiamond>());
    bus.AddProtoListener<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>(Listener<&PlayerManager::MultipleGold>());
    bus.AddProtoListener<PLAYERINFO_SC_DIAMOND_BACK_PROTO>(Listener<&PlayerManager::DiamondBack>());
    bus.AddProtoListener<TASK_SC_FIRST_LOGIN_PROTO>(Listener<&PlayerManager::FirstFlag>());
    bus.AddProtoListener<ORDER_SC_LIST_PROTO>(Listener<&PlayerManager::SetOrderListData>());
    bus.AddProtoListener<ACTIVE_SC_MONEY_ADD_PROTO>(Listener<&PlayerManager::RewardTips>());
    bus.AddProtoListener<::diceboard::ORDER_SC_ACTIVE_PROTO>(
        Listener<&PlayerManager::ORDER_SC_ACTIVE_PROTO>());
    bus.AddProtoListener<::diceboard::ORDER_SC_ACTIVE_INFO_PROTO>(
        Listener<&PlayerManager::ORDER_SC_ACTIVE_INFO_PROTO>());
    bus.AddProtoListener<ORDER_SC_PUZZLE_PROTO>(Listener<&PlayerManager::OrderScPuzzles>());
    bus.AddProtoListener<ORDER_SC_GET_PROTO>(Listener<&PlayerManager::SetOrderData>());
    bus.AddProtoListener<ACTIVE_SC_EXPECT_MONEY_PROTO>(Listener<&PlayerManager::PreViewAward>());
    bus.AddProtoListener<PLAYERINFO_SC_FIRST_PP_PROTO>(Listener<&PlayerManager::PPFirst1000>());
    bus.AddProtoListener<ACTIVE_SC_PUZZLE_VIDEO_PROTO>(Listener<&PlayerManager::PuzzlesTaskList>());
    bus.AddProtoListener<PLAYERINFO_SC_SCORE_PROTO>(
        Listener<&PlayerManager::OnPLAYERINFO_SC_SCORE_PROTO>());
    bus.AddProtoListener<PLAYERINFO_SC_LOGO_PROTO>(
        Listener<&PlayerManager::OnPLAYERINFO_SC_LOGO_PROTO>());
    // SetMoneyData fires OnAddPP after storing the balances, which gives a pending first-cash
    // prompt its first chance to open.
    bus.AddEventListener(EventEnum::OnAddPP,
                         platform::Delegate<void()>::Lambda([] { Instance().OnMoneyAdd(); }));
    // A closing view is the second chance for prompts that found another window on top.
    bus.AddEventListener(EventEnum::OnCloseView,
                         platform::Delegate<void(std::string)>::Lambda(
                             [](std::string name) { Instance().FirstPP1000(std::move(name)); }));
    bus.AddProtoListener<KORVAN_SC_MUSIC_PROTO>(Listener<&PlayerManager::VoiceCall>());
}

// ---- message handlers ------------------------------------------------------------

void PlayerManager::PlayerInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetPlayerData(*MessageAs<PLAYERINFO_SC_PROTO>(message));
    GetIconAdFlag();
}

void PlayerManager::PlayerMoney(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetMoneyData(*MessageAs<PLAYERINFO_SC_MONEY_PROTO>(message));
}

void PlayerManager::UpdataDiamond(std::shared_ptr<sproto::SprotoRecord> message) {
    auto m = MessageAs<PLAYERINFO_SC_DIAMOND_COMMON_PROTO>(message);
    Data->SetDiamond(m->diamond(), m->add_diamond());
}

void PlayerManager::UpdataGold(std::shared_ptr<sproto::SprotoRecord> message) {
    auto m = MessageAs<PLAYERINFO_SC_GOLD_COMMON_PROTO>(message);
    Data->SetGold(m->gold(), m->add_gold());
}

void PlayerManager::MultipleDiamond(std::shared_ptr<sproto::SprotoRecord> message) {
    auto m = MessageAs<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>(message);
    // An add of 0 redraws the balance without the gain tip; -1 would suppress the redraw as well.
    // The message then travels with its own event for listeners that need its details.
    Data->SetDiamond(m->diamond(), 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnMultipleDiam, m);
}

void PlayerManager::MultipleGold(std::shared_ptr<sproto::SprotoRecord> message) {
    auto m = MessageAs<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>(message);
    Data->SetGold(m->gold(), 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnMultipleGold, m);
}

void PlayerManager::DiamondBack(std::shared_ptr<sproto::SprotoRecord> message) {
    auto m = MessageAs<PLAYERINFO_SC_DIAMOND_BACK_PROTO>(message);
    Data->SetDiamond(m->diamond(), 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnDiamondBack, m);
}

void PlayerManager::FirstFlag(std::shared_ptr<sproto::SprotoRecord> message) {
    // The content is not used; the arrival of the message is what sets the flag.
    MessageAs<TASK_SC_FIRST_LOGIN_PROTO>(message);
    isFirst = true;
}

void PlayerManager::SetOrderListData(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetOrderListData(MessageAs<ORDER_SC_LIST_PROTO>(message));
    // Going through OnCloseViewCall opens or refreshes the list and also removes a close listener
    // left waiting by an earlier list message.
    if (MainOnTop()) {
        OnCloseViewCall({});
    } else if (IsOpen("CashMore")) {
        if (auto list = std::dynamic_pointer_cast<UICashMore>(
                PanelManager::Instance().GetFUI("CashMore"))) {
            list->RefreshData();
        }
    } else {
        // At most one waiting listener: a second one would open the list again after
        // the player has closed it.
        auto& bus = EventManager::Instance();
        bus.RemoveEventListener(EventEnum::OnCloseView, onCloseViewCall_);
        bus.AddEventListener(EventEnum::OnCloseView, onCloseViewCall_);
    }
}

void PlayerManager::RewardTips(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetAddMoneyInfo(MessageAs<ACTIVE_SC_MONEY_ADD_PROTO>(message));
    // With no popup requested, the reward is finished at once, so the callback and the closing
    // events still run. Otherwise the popup is given ResultViewCall as its callback.
    if (!isShowGet) {
        ResultViewCall();
        return;
    }
    const auto& gain = Data->AddMoneyInfo;
    ResultView::Show()->ShowGet(
        gain->mold(), gain->add(), [this] { ResultViewCall(); }, false);
}

void PlayerManager::ORDER_SC_ACTIVE_PROTO(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetOrderActiveData(MessageAs<::diceboard::ORDER_SC_ACTIVE_PROTO>(message));
}

void PlayerManager::ORDER_SC_ACTIVE_INFO_PROTO(std::shared_ptr<sproto::SprotoRecord> message) {
    auto info = MessageAs<::diceboard::ORDER_SC_ACTIVE_INFO_PROTO>(message);
    const auto& held = Data->OrderActiveInfo;
    const bool heldBefore = held != nullptr;
    // Must be worked out before the new record replaces the old one, because held refers to the
    // member that is overwritten next. A change from status 9 to 1 is what opens the result window
    // further down.
    const bool finished = heldBefore && held->status() == 9 && info->status() == 1;
    Data->OrderActiveInfo = info;
    // The first record is only stored, so its arrival opens no window.
    if (!heldBefore) {
        return;
    }
    // Tested ahead of the other cases; a status such as 8 or 9 leaves IsActivityBtn set for a
    // later message.
    if (info->status() >= 8) {
        OpenCashTen();
        return;
    }
    if (finished) {
        PanelManager::Instance().ShowPanel<UICashTenResult>(
            ENAddition::FUICashTen03::CreateGObject(), LayerEnum::Panel, 3);
        return;
    }
    // The flag is spent on this message whatever the status. With status 0 the CashTen01 window is
    // opened or refreshed first, and the step view follows below in either case.
    if (IsActivityBtn) {
        if (info->status() == 0) {
            OpenCashTen();
        }
        IsActivityBtn = false;
    }
    OpenStepView(3);
}

void PlayerManager::OrderScPuzzles(std::shared_ptr<sproto::SprotoRecord> message) {
    auto order = MessageAs<ORDER_SC_PUZZLE_PROTO>(message);
    Data->SetPuzzlesData(order);
    // A nonzero status closes the puzzle window if it is open and moves on to the step view with
    // id 4. Status 0 keeps the player on the puzzle window, opened or refreshed.
    if (order->status() != 0) {
        if (auto window = PanelManager::Instance().GetFUI("PhonePuzzles2")) {
            window->RemoveSelf();
        }
        OpenStepView(4);
        return;
    }
    if (auto window =
            ReuseOrOpen<UIPhonePuzzles, ENAddition::FUIPhonePuzzles2>("PhonePuzzles2", CashLayer())) {
        window->RefreshData();
    }
}

void PlayerManager::SetOrderData(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetOrderData(MessageAs<ORDER_SC_GET_PROTO>(message));
    OpenStepView(0);
}

void PlayerManager::PreViewAward(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetPreviewAward(MessageAs<ACTIVE_SC_EXPECT_MONEY_PROTO>(message));
}

void PlayerManager::PPFirst1000(std::shared_ptr<sproto::SprotoRecord> message) {
    MessageAs<PLAYERINFO_SC_FIRST_PP_PROTO>(message);
    // Only marks the prompt as pending; OnMoneyAdd opens the window once the main window is on
    // top. In review mode the mark is not set.
    if (!GameManager::Instance().IsReview()) {
        isPopupFirst1000 = true;
    }
}

void PlayerManager::PuzzlesTaskList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetPuzzlesTask(MessageAs<ACTIVE_SC_PUZZLE_VIDEO_PROTO>(message));
}

void PlayerManager::OnPLAYERINFO_SC_SCORE_PROTO(std::shared_ptr<sproto::SprotoRecord> message) {
    // A value of 0 turns the score prompt on, and a later nonzero value turns it off again.
    isPopupScore = MessageAs<PLAYERINFO_SC_SCORE_PROTO>(message)->is_score() == 0;
}

void PlayerManager::OnPLAYERINFO_SC_LOGO_PROTO(std::shared_ptr<sproto::SprotoRecord> message) {
    isLogoMax = MessageAs<PLAYERINFO_SC_LOGO_PROTO>(message)->logo() == 0;
}

void PlayerManager::VoiceCall(std::shared_ptr<sproto::SprotoRecord> message) {
    auto music = MessageAs<KORVAN_SC_MUSIC_PROTO>(message);
    // The old value is kept so that a message repeating the current setting does not trigger the
    // music call again. Bgm is updated before that call, so soundSetting already returns the new
    // value.
    const int oldBgm = Bgm;
    Bgm = music->bgm();
    IsShock = music->volume() == 1;
    platform::uikit::UIRuntime::Get().soundEnabled = music->bgm() != 0;
    // The home music follows a switch: stopped when off, started again when on. Before
    // the main window is set up its opening starts the music itself.
    if (Bgm != oldBgm && UIMain::isInited) {
        SoundManager::Instance().PlaySound(kHomeMusic);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnSoundSet);
}

// ---- other operations --------------------------------------------------------------

void PlayerManager::OpenStepView(int otherId) {
    if (auto window = ReuseOrOpen<UICashStep, ENAddition::FUICashStep>("CashStep", CashLayer())) {
        window->RefreshData(otherId);
    }
}

void PlayerManager::OnMoneyAdd() {
    // The pending flag survives when another window is on top, so the next closing view or balance
    // update tries again. It is cleared before the window opens, which keeps the prompt from
    // repeating.
    if (!isPopupFirst1000 || !MainOnTop()) {
        return;
    }
    isPopupFirst1000 = false;
    OpenCashTen();
}

void PlayerManager::FirstPP1000(std::string /*X*/) {
    OnMoneyAdd();
    // The main window is checked again here because OnMoneyAdd may just have opened CashTen01.
    // Clearing isScoreWait makes the score window wait for another set_IsScoreWait call before it
    // can return.
    if (isPopupScore && isScoreWait && MainOnTop()) {
        isScoreWait = false;
        PanelManager::Instance().ShowPanel<UIScore>(Common::FUIScore::CreateGObject(),
                                                    LayerEnum::Panel, 3);
    }
}

void PlayerManager::OnCloseViewCall(std::string /*viewName*/) {
    // Returning before the removal keeps the listener waiting for a later close.
    if (!MainOnTop()) {
        return;
    }
    // Removed before the list opens, so closing the list does not open it again.
    EventManager::Instance().RemoveEventListener(EventEnum::OnCloseView, onCloseViewCall_);
    if (auto list = ReuseOrOpen<UICashMore, ENAddition::FUICashMore>("CashMore", LayerEnum::Panel)) {
        list->RefreshData();
    }
}

void PlayerManager::ResultViewCall() {
    if (getCall) {
        // The local copy keeps the function alive while it runs, even if the callback assigns
        // getCall.
        auto call = getCall;
        call();
    }
    // The flags are reset before the events below, so listeners already see the reward as
    // finished.
    isShowGet = false;
    getCall = nullptr;
    // The free-video reports go out once per flagged reward, the click before the success.
    if (isFreeVideo) {
        isFreeVideo = false;
        auto& sdk = VostrelSDKUtils::getInstance();
        sdk.stuffRewardPageRewardBtnClickFree();
        sdk.stuffRewardPageRewardSuccessFree();
    }
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnMoneyAdd);
    bus.TriggerEvent(EventEnum::ResultViewCall);
}

void PlayerManager::ShowRewardTips(std::function<void()> overCall) {
    getCall = std::move(overCall);
    const auto& gain = Data->AddMoneyInfo;
    if (gain == nullptr) {
        Logger::E("[PlayerManager] no money gain to show");
        return;
    }
    // The popup kind depends on mold here: 1 becomes 4 and other values become 5, whereas
    // RewardTips passes mold through unchanged.
    ResultView::Show()->ShowGet(
        gain->mold() == 1 ? 4 : 5, gain->add(), [this] { ResultViewCall(); }, false);
}

// True means the puzzle request was sent, not that an answer has come. Missing activity or spin
// data counts as not full and sends nothing.
bool PlayerManager::CheckPuzzleFull() {
    const auto& activity = ActivityManager::Instance().Data;
    auto spin = activity ? activity->SpinData : nullptr;
    if (spin == nullptr || spin->max_rand_puzzle() != 1) {
        return false;
    }
    CommonHelper::SendData(ORDER_CS_PUZZLE_PROTO{});
    return true;
}

// Can only raise the flag: false is ignored, as is a true when the server entry is missing or its
// score is not 1. FirstPP1000 lowers it.
void PlayerManager::set_IsScoreWait(bool value) {
    auto entry = GameManager::Instance().ServerInfo(false);
    if (entry == nullptr || !value) {
        return;
    }
    if (entry->Int("score") == 1) {
        isScoreWait = true;
    }
}

bool PlayerManager::IconAdPass() const {
    const auto& activity = ActivityManager::Instance().Data;
    auto counters = activity ? activity->baseData : nullptr;
    // The comparison is strict: with IconAdVideoNum at 3, a total of 3 fails and 4 passes.
    // Counters that have not arrived also fail.
    return IconAdFlag == 1 && counters != nullptr && IconAdVideoNum < counters->total_video();
}

// The step and puzzle windows go to the Top layer while one of these three windows is open, and to
// the Panel layer otherwise. The layer matters only when a window is created, since ReuseOrOpen
// leaves an open one where it is.
LayerEnum PlayerManager::CashLayer() {
    for (const char* window : {"Task", "GiftCards", "LuckSpin"}) {
        if (IsOpen(window)) {
            return LayerEnum::Top;
        }
    }
    return LayerEnum::Panel;
}

}  // namespace diceboard
