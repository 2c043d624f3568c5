/*
 * Drives a prize wheel and two progress boxes that share one reward channel. A press on the spin
 * button asks for a preview; BeginSpin receives it and turns the wheel to the angle for its kind,
 * and ShowResult then settles a free spin directly or opens a card. A box click sends a claim
 * whose preview also arrives at BeginSpin, told apart by its mold and by sendProto. isSpin,
 * isAction and the locked spin button keep these requests apart, and ResetClick unlocks the button
 * once money is added or the window's card closes.
 */
#include "windows/minigames/UILuckSpin.h"

#include <utility>

#include "game/activity/ActivityManager.h"
#include "game/activity/RedPointManager.h"
#include "game/ads/VideoManager.h"
#include "game/board/RewardFlow.h"
#include "game/player/PlayerManager.h"
#include "platform/app/Application.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/Timers.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/UITips.h"
#include "windows/main/UIMain.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using Text = platform::Delegate<void(std::string)>;
using Click0 = platform::uikit::EventListener::Callback0;
using Click = platform::uikit::EventListener::Callback;
using Timers = platform::uikit::Timers;

constexpr int kNotClaimableTip = 129;
// Where the wheel rests for each kind of cash.
constexpr int kPPAngle = 60;
constexpr int kOtherAngle = 120;

std::shared_ptr<UIMain> MainWindow() {
    return PanelManager::Instance().GetPanel<UIMain>("MainUI");
}

// Null while there is no activity data; the callers then count zero spins and no free one.
std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> SpinRecord() {
    const auto& data = ActivityManager::Instance().Data;
    return data ? data->SpinData : nullptr;
}

// 0 when no preview is stored, which BeginSpin treats as a cash kind other than 1.
int PreviewMold() {
    const auto& player = PlayerManager::Instance().Data;
    return player && player->preViewData ? player->preViewData->mold() : 0;
}

// Plays the transition for ever unless it plays already; stops it otherwise.
void Loop(const std::shared_ptr<platform::uikit::Transition>& ani, bool on) {
    if (ani == nullptr) {
        return;
    }
    // RefreshData runs on several events, and without the playing check each one would throw a
    // running loop back to its start.
    if (on && !ani->playing()) {
        ani->Play(-1, 0, {});
    } else if (!on && ani->playing()) {
        ani->Stop();
    }
}

}  // namespace

std::shared_ptr<UILuckSpin> UILuckSpin::Open() {
    return PanelManager::Instance().ShowPanel<UILuckSpin>(ENAddition::FUILuckSpin::CreateGObject(),
                                                          LayerEnum::Panel, 3);
}

void UILuckSpin::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUILuckSpin::Awake(std::move(go));
    // Without a view nothing is wired up, since the lines below use its parts unchecked.
    if (NodeGO == nullptr) {
        return;
    }
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(true);
    }
    closeBtn->self->set_visible(false);
    // Fires once: the close button stays hidden until kCloseDelay has passed.
    Timers::Instance().Add(kCloseDelay, 1, Timers::Callback::Of<&UILuckSpin::ShowClose>(this));
    closeBtn->self->onClick.Add(Click0::Of<&UILuckSpin::OnClose>(this));
    spinBottom->reward01->self->onClick.Add(Click::Of<&UILuckSpin::OnClickReward>(this));
    spinBottom->reward02->self->onClick.Add(Click::Of<&UILuckSpin::OnClickReward>(this));
    rollBtn->self->onClick.Add(Click0::Of<&UILuckSpin::OnClickVideo>(this));
    brake.state = RunState::Normal;
    // Fills the view from the record as it stands; the listeners below bring later changes.
    RefreshData();

    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnAddPP, Plain::Of<&UILuckSpin::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnAddAmz, Plain::Of<&UILuckSpin::RefreshData>(this));
    bus.AddEventListener(EventEnum::OnLuckySpin, Plain::Of<&UILuckSpin::RefreshData>(this));
    // Box claims are sent under kName too, so their previews arrive at the same listener.
    RewardFlow::Instance().Listen(kName, Plain::Of<&UILuckSpin::BeginSpin>(this));
    bus.AddEventListener(EventEnum::OnMoneyAdd, Plain::Of<&UILuckSpin::ResetClick>(this));
    bus.AddEventListener(EventEnum::OnMoneyEventClose, Text::Of<&UILuckSpin::OnCardClose>(this));

    RedPointManager::Instance().RegisterNode(rollBtn->self, RedType::LuckySpinBtn, RedType::None);
    VideoManager::Instance().ShowIconAd(kIconAd, iconAd7791, false);
}

// The listeners and timers are bound to this object and their handlers use the view's parts, so
// they are taken off before the base class disposes of the view.
void UILuckSpin::Dispose() {
    auto& timers = Timers::Instance();
    timers.Remove(Timers::Callback::Of<&UILuckSpin::OnUpdate>(this));
    // The close button's timer goes with the window.
    timers.Remove(Timers::Callback::Of<&UILuckSpin::ShowClose>(this));
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnAddPP, Plain::Of<&UILuckSpin::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnAddAmz, Plain::Of<&UILuckSpin::RefreshData>(this));
    bus.RemoveEventListener(EventEnum::OnLuckySpin, Plain::Of<&UILuckSpin::RefreshData>(this));
    RewardFlow::Instance().Forget(kName, Plain::Of<&UILuckSpin::BeginSpin>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyAdd, Plain::Of<&UILuckSpin::ResetClick>(this));
    bus.RemoveEventListener(EventEnum::OnMoneyEventClose, Text::Of<&UILuckSpin::OnCardClose>(this));
    if (auto main = MainWindow()) {
        main->SetMoneyTopLayer(false);
    }
    VideoManager::Instance().CloseIconAd(kIconAd);
    ENAddition::FUILuckSpin::Dispose();
}

void UILuckSpin::RefreshData() {
    data = SpinRecord();
    const int rotary = data ? data->rotary() : 0;
    auto& bar = *spinBottom->progressBar->barCom->self;
    bar.set_max(kBarMax);
    bar.set_value(rotary);
    auto& first = *spinBottom->reward01->ctrl;
    auto& second = *spinBottom->reward02->ctrl;
    // The record's own value goes in first, then page 2 may replace it. Page 1 means claimed and
    // page 2 ready to claim: with rotary at kFirstBox, progress_1 of 0 turns into page 2 and loops
    // its animation, while progress_1 of 1 keeps page 1 and stands still.
    first.set_selectedIndex(data ? data->progress_1() : 0);
    second.set_selectedIndex(data ? data->progress_2() : 0);
    if (rotary < kFirstBox || first.selectedIndex() == 1) {
        Loop(spinBottom->reward01Ani, false);
    } else {
        first.set_selectedIndex(2);
        Loop(spinBottom->reward01Ani, true);
    }
    if (rotary >= kSecondBox && second.selectedIndex() != 1) {
        second.set_selectedIndex(2);
        Loop(spinBottom->reward02Ani, true);
    } else {
        Loop(spinBottom->reward02Ani, false);
    }
}

void UILuckSpin::OnClickVideo() {
    VideoManager::Instance().CloseIconAd(kIconAd);
    const auto spin = SpinRecord();
    // Noted at the press, because ShowResult needs it after the wheel has come to rest.
    isFree = spin != nullptr && spin->daily_free_rotary() == 1;
    if (isSpin) {
        return;
    }
    PlayerManager::Instance().isShowGet = false;
    // Raised before the request: BeginSpin turns the wheel only while isSpin is set, so an answer
    // that came at once would otherwise skip the turn.
    isSpin = true;
    RewardFlow::Instance().Ask(RewardFlow::kLuckSpin);
    rollBtn->self->set_touchable(false);
}

void UILuckSpin::BeginSpin() {
    const int mold = PreviewMold();
    if (mold == kPuzzleMold) {
        // sendProto is set by a box click and cleared when its card opens, so null here means that
        // no claim is waiting for this preview.
        if (sendProto == nullptr) {
            platform::Log::Warning("[UILuckSpin] a puzzle preview without a box claim; ignored");
            return;
        }
        // The card holds the callback and may outlive this window, so it gets a weak reference.
        std::weak_ptr<UILuckSpin> weak = std::static_pointer_cast<UILuckSpin>(shared_from_this());
        RewardFlow::OpenCard(RewardFlow::kSpinBox,
                             [weak] {
                                 if (auto self = weak.lock()) {
                                     self->RefreshData();
                                 }
                             },
                             {sendProto->mold()});
        // Cleared after OpenCard, whose arguments still read the claimed box from it.
        sendProto = nullptr;
        return;
    }
    // Kept apart from the stored preview, which could be replaced while the wheel turns.
    spinMold_ = mold;
    if (isSpin) {
        SpinAction(mold);
        return;
    }
    // With no spin pending there is no wheel to wait for, so the outcome is shown at once.
    ShowResult();
}

void UILuckSpin::SpinAction(int mold) {
    brake.Reset();
    brake.state = RunState::Runing;
    // Kind 1 rests at 60 degrees; any other kind, including the 0 of a missing preview, rests at
    // 120.
    brake.SetTarget(mold == 1 ? kPPAngle : kOtherAngle);
    Timers::Instance().AddUpdate(Timers::Callback::Of<&UILuckSpin::OnUpdate>(this));
}

float UILuckSpin::Rotation() const {
    return static_cast<float>(wheelCom->self->rotation());
}

void UILuckSpin::OnUpdate(const std::any& /*param*/) {
    float rotation = Rotation();
    // Step works on the local rotation, which is written back before the rest is acted on, so the
    // wheel stands at its final angle when the result appears.
    const bool rested = brake.Step(
        static_cast<float>(platform::app::Application::Instance().deltaTime()), rotation);
    wheelCom->self->set_rotation(rotation);
    if (rested) {
        ShowResult();
    }
}

void UILuckSpin::ShowResult() {
    // Both the flag and the frame callback go first, so that a resting wheel reports once. The
    // spin button stays locked here; ResetClick frees it.
    isSpin = false;
    Timers::Instance().Remove(Timers::Callback::Of<&UILuckSpin::OnUpdate>(this));
    if (isFree) {
        // Used once: a later preview of this window is never taken for a free spin.
        isFree = false;
        RewardFlow::Instance().TakePreview(kName);  // paid without a card
        auto& players = PlayerManager::Instance();
        players.isFreeVideo = spinMold_ == 1;
        players.isShowGet = true;
        // No card opens on this path, so no card close will unlock the button: that is left to
        // OnMoneyAdd.
        CommonHelper::SendData(ACTIVE_CS_ROTARY_PROTO{});
        return;
    }
    std::weak_ptr<UILuckSpin> weak = std::static_pointer_cast<UILuckSpin>(shared_from_this());
    RewardFlow::OpenCard(RewardFlow::kLuckSpin,
                         [weak] {
                             if (auto self = weak.lock()) {
                                 self->RefreshData();
                             }
                         },
                         {});
}

void UILuckSpin::ShowClose(const std::any& /*param*/) {
    closeBtn->self->set_visible(true);
}

void UILuckSpin::OnClickReward(platform::uikit::EventContext& click) {
    VideoManager::Instance().CloseIconAd(kIconAd);
    // A claim is already under way; a second one would overwrite sendProto before its preview
    // came.
    if (isAction) {
        return;
    }
    if (isSpin) {
        // The wheel's own preview is pending or the wheel turns: a box preview now would
        // take the spin's place.
        return;
    }
    rollBtn->self->set_touchable(false);
    if (brake.state != RunState::Normal) {
        return;  // the spin button stays locked until the card's outcome
    }
    // Both boxes share this handler, and the sender tells which one was pressed.
    const bool first = click.sender == spinBottom->reward01->self;
    const int claimed = data ? (first ? data->progress_1() : data->progress_2()) : 0;
    const int rotary = data ? data->rotary() : 0;
    // Refused when the box is already claimed or the spins fall short of its own threshold. The
    // button locked above has to be freed here, since no reward event will follow.
    if (claimed == 1 || rotary < (first ? kFirstBox : kSecondBox)) {
        UITips::Instance()->ClickTips(kNotClaimableTip);
        rollBtn->self->set_touchable(true);
        return;
    }
    sendProto = std::make_shared<ACTIVE_CS_EXPECT_MONEY_PROTO>();
    sendProto->set_mold(first ? 1 : 2);
    sendProto->set_way(RewardFlow::kSpinBox.way);
    // isAction takes the result of the send, so a claim that did not go out does not block the
    // next box click.
    isAction = ActivityManager::Instance().SendPuzzle(*sendProto, kName);
}

// Also called for money from elsewhere, as OnMoneyAdd names no source. Putting the brake back to
// Normal is what lets box clicks through again after a spin.
void UILuckSpin::ResetClick() {
    isAction = false;
    rollBtn->self->set_touchable(true);
    brake.state = RunState::Normal;
}

void UILuckSpin::OnCardClose(std::string asker) {
    // Cards opened for other windows raise the same event and must not unlock this one's button.
    if (asker == kName) {
        ResetClick();
    }
}

void UILuckSpin::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
