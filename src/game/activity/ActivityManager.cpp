/*
 * Routes the server's activity messages into one shared ActivityData record and turns two kinds of
 * them into pop-ups that wait for a window to close. Init() has to run before the first message,
 * because the storing handlers use Data without testing it. The deposit and ad-free-out handlers
 * raise flags; CheckPiggyPopup and OnPopupADFree, both bound to OnCloseView, lower them and open
 * the window. SendPuzzle works the other way and picks one of two requests from the stored
 * lucky-spin counts.
 */
#include "game/activity/ActivityManager.h"

#include "game/MessageCast.h"
#include "game/activity/OpenManager.h"
#include "game/board/RewardFlow.h"
#include "messages/ORDER.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIGetFreeAD.h"
#include "views/ENAddition/FUIPiggybank.h"
#include "windows/board/ResultView.h"
#include "windows/features/UIGetFreeAD.h"
#include "windows/features/UIPiggybank.h"

namespace diceboard {

namespace {

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (ActivityManager::*Handler)(std::shared_ptr<sproto::SprotoRecord>)>
ProtoListener Listener() {
    // The handler is a template argument, so the lambda captures nothing and looks the manager up
    // again for each message.
    return ProtoListener::Lambda([](std::shared_ptr<sproto::SprotoRecord> message) {
        (ActivityManager::Instance().*Handler)(std::move(message));
    });
}

// The registry names of the two pop-up windows.
constexpr const char* kPiggybankWindow = "Piggybank";
constexpr const char* kFreeADWindow = "GetFreeAD";

bool IsOpenWindow(const char* name) {
    return PanelManager::Instance().GetFUI(name) != nullptr;
}

}  // namespace

// Both delegates are made once and kept as members, so every Init() hands the bus the same two
// objects.
ActivityManager::ActivityManager()
    : checkPiggyPopup_(platform::Delegate<void(std::string)>::Lambda(
          [this](std::string name) { CheckPiggyPopup(std::move(name)); })),
      onPopupADFree_(platform::Delegate<void(std::string)>::Lambda(
          [this](std::string name) { OnPopupADFree(std::move(name)); })) {}

// Data stays set after the countdown ends, so its last values can still be read. Before the first
// Init() there is no record and nothing happens.
void ActivityManager::Dispose() {
    if (Data != nullptr) {
        Data->StopCountdown();
    }
}

void ActivityManager::Init() {
    if (Data != nullptr) {
        Data->StopCountdown();  // the record of an earlier run counts no more
    }
    Data = ActivityData::Create();

    // One listener per message: the phone-puzzle order (ORDER_SC_PUZZLE_PROTO) belongs to
    // the player manager alone, so one message opens its window once.
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<ACTIVITY_SC_DATA_PROTO>(Listener<&ActivityManager::ActivityBaseData>());
    bus.AddProtoListener<ACTIVITY_SC_SIGN_PROTO>(Listener<&ActivityManager::ActivitySignData>());
    bus.AddProtoListener<ACTIVITY_SC_AIM_PROTO>(Listener<&ActivityManager::ActivityAimData>());
    bus.AddProtoListener<ACTIVITY_SC_PRIVILEGE_PROTO>(
        Listener<&ActivityManager::ActivityPrivilege>());
    bus.AddProtoListener<ACTIVITY_SC_CLOCK_PROTO>(Listener<&ActivityManager::ActivityClock>());
    bus.AddProtoListener<ACTIVE_SC_LOTTERY_PROTO>(
        Listener<&ActivityManager::ActivityLotteryBase>());
    bus.AddProtoListener<ACTIVE_SC_ROTARY_PROTO>(Listener<&ActivityManager::ActivitySpin>());
    bus.AddProtoListener<ACTIVITY_SC_AD_FREE_PROTO>(
        Listener<&ActivityManager::OnACTIVITY_SC_AD_FREE_PROTO>());
    bus.AddProtoListener<ACTIVITY_SC_PIGGY_ADD_PROTO>(
        Listener<&ActivityManager::OnACTIVITY_SC_PIGGY_ADD_PROTO>());
    bus.AddProtoListener<ACTIVITY_SC_PIGGY_PROTO>(
        Listener<&ActivityManager::OnACTIVITY_SC_PIGGY_PROTO>());
    bus.AddProtoListener<ACTIVITY_SC_AD_FREE_OUT_PROTO>(
        Listener<&ActivityManager::OnACTIVITY_SC_AD_FREE_OUT_PROTO>());
    bus.AddProtoListener<ACTIVITY_SC_PIGGY_GET_PROTO>(
        Listener<&ActivityManager::OnACTIVITY_SC_PIGGY_GET_PROTO>());
    bus.AddEventListener(EventEnum::OnCloseView, checkPiggyPopup_);
    bus.AddEventListener(EventEnum::OnCloseView, onPopupADFree_);
}

// With 3 of 10 pieces the claim goes through RewardFlow and the result is true; with 10 of 10, or
// without a record, the order request goes out and the result is false. False therefore still
// means that a request was sent.
bool ActivityManager::SendPuzzle(const ACTIVE_CS_EXPECT_MONEY_PROTO& netProto,
                                 std::string_view asker) {
    // The conditional makes a new shared_ptr, and the const reference keeps it to the end of the
    // method: the record read here stays alive even if a newer message replaces SpinData
    // meanwhile.
    const auto& spin = Data ? Data->SpinData : nullptr;
    if (spin != nullptr && spin->puzzle() < spin->max_puzzle()) {
        RewardFlow::Instance().Ask(asker, netProto);
        return true;
    }
    // Without a lucky-spin record the pieces are not known to be missing: the order
    // request lets the server decide.
    CommonHelper::SendData(ORDER_CS_PUZZLE_PROTO{});
    return false;
}

void ActivityManager::ActivityBaseData(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetBaseData(MessageAs<ACTIVITY_SC_DATA_PROTO>(msg));
}

void ActivityManager::ActivitySignData(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetSignData(MessageAs<ACTIVITY_SC_SIGN_PROTO>(msg));
}

void ActivityManager::ActivityAimData(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetAimData(MessageAs<ACTIVITY_SC_AIM_PROTO>(msg));
}

void ActivityManager::ActivityPrivilege(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetPrivilege(MessageAs<ACTIVITY_SC_PRIVILEGE_PROTO>(msg));
}

void ActivityManager::ActivityClock(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetClockData(MessageAs<ACTIVITY_SC_CLOCK_PROTO>(msg));
}

// Writes the field directly, which equals SetLotteryBase: no event tells the windows about a new
// lottery record.
void ActivityManager::ActivityLotteryBase(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->lotteryBase = MessageAs<ACTIVE_SC_LOTTERY_PROTO>(msg);
}

// The cap that SetSpinData applies lets the less-than test in SendPuzzle stand for "not full": 12
// pieces of 10 are stored as 10.
void ActivityManager::ActivitySpin(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetSpinData(MessageAs<ACTIVE_SC_ROTARY_PROTO>(msg));
}

void ActivityManager::OnACTIVITY_SC_AD_FREE_PROTO(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetFreeAD(MessageAs<ACTIVITY_SC_AD_FREE_PROTO>(msg));
}

void ActivityManager::OnACTIVITY_SC_PIGGY_ADD_PROTO(std::shared_ptr<sproto::SprotoRecord> msg) {
    auto deposit = MessageAs<ACTIVITY_SC_PIGGY_ADD_PROTO>(msg);
    Data->PiggyAddData = deposit;
    // The flag only goes up here. A deposit with pop 1 followed by one with pop 0 leaves the
    // pop-up waiting; CheckPiggyPopup alone takes it back.
    if (!isPopupPiggy && deposit->pop() == 1) {
        isPopupPiggy = true;
    }
}

void ActivityManager::OnACTIVITY_SC_PIGGY_PROTO(std::shared_ptr<sproto::SprotoRecord> msg) {
    Data->SetPiggybank(MessageAs<ACTIVITY_SC_PIGGY_PROTO>(msg));
}

// Nothing of the message is stored: its arrival is the signal, and what the ladder shows comes
// from the separate ad-free record in Data.
void ActivityManager::OnACTIVITY_SC_AD_FREE_OUT_PROTO(std::shared_ptr<sproto::SprotoRecord> msg) {
    MessageAs<ACTIVITY_SC_AD_FREE_OUT_PROTO>(msg);
    isPopupADFree = true;
}

// Goes past the record: the message is handed straight to the result view and Data is not touched.
void ActivityManager::OnACTIVITY_SC_PIGGY_GET_PROTO(std::shared_ptr<sproto::SprotoRecord> msg) {
    ResultView::Show()->ShowDoubleMoney(*MessageAs<ACTIVITY_SC_PIGGY_GET_PROTO>(msg));
}

void ActivityManager::CheckPiggyPopup(std::string /*viewName*/) {
    // While one of these tests fails the flag stays raised, so the request is tried again at the
    // next window close, until the main screen is back and feature 15 is open.
    if (!PanelManager::Instance().IsMain() || !isPopupPiggy ||
        !OpenManager::Instance().GetVisible(15)) {
        return;
    }
    // Lowered before the window test, so an already open piggy bank uses the request up as well,
    // and later closes do not open it again.
    isPopupPiggy = false;
    // A piggy bank that is open already (another opener of this close came first) answers
    // the request: a second one never opens over it.
    if (IsOpenWindow(kPiggybankWindow)) {
        return;
    }
    PanelManager::Instance().ShowPanel<UIPiggybank>(ENAddition::FUIPiggybank::CreateGObject(),
                                                    LayerEnum::Panel, 3);
}

// Off the main screen the request is kept for a later close. Once there it is used up at once: a
// closed feature 16, a missing ad-free record or an open ladder drops it, whereas CheckPiggyPopup
// keeps its request until feature 15 opens.
void ActivityManager::OnPopupADFree(std::string /*viewName*/) {
    if (!isPopupADFree || !PanelManager::Instance().IsMain()) {
        return;
    }
    isPopupADFree = false;
    if (!OpenManager::Instance().GetVisible(16) || Data->freeAD == nullptr ||
        IsOpenWindow(kFreeADWindow)) {
        return;
    }
    PanelManager::Instance().ShowPanel<UIGetFreeAD>(ENAddition::FUIGetFreeAD::CreateGObject(),
                                                    LayerEnum::Panel, 3);
}

}  // namespace diceboard
