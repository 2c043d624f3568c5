/*
 * Runs a slot play as a chain of callbacks. The start press blocks the button and asks RewardFlow
 * for a preview; its arrival in OnVideoCall starts the reels and raises OnTigerStart. OnTigerStop
 * later plays the star light, whose completion opens the reward card and starts the timer that
 * frees the button. The TigerData record shared through PlayEventManager holds the run state, the
 * jackpot and the winner shown here. What Awake registers, Dispose removes.
 */
#include "windows/minigames/UISlot.h"

#include <fmt/format.h>

#include <utility>

#include "game/board/PlayEventManager.h"
#include "game/board/RewardFlow.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "shell/EventManager.h"
#include "game/SoundManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/MaskComponent.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/common/UIExplain.h"
#include "windows/main/UIMain.h"

namespace diceboard {

using platform::uikit::Timers;
using Click = platform::uikit::EventListener::Callback0;
using Listener = platform::Delegate<void()>;
using Complete = platform::skeleton::AnimationState::CompleteCallback;

namespace {

// May be null, so callers check it before use.
std::shared_ptr<diceboard::TigerData> Tiger() {
    return PlayEventManager::Instance().TigerData;
}

// With the main window open, the money bar stays above the window's matte.
void MoneyOnTop(bool isTop) {
    // If the main window is not open, or the panel found is of another type, nothing is changed.
    if (auto main = std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"))) {
        main->SetMoneyTopLayer(isTop);
    }
}

}  // namespace

void UISlot::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Slot::FUISlot::Awake(std::move(go));
    // Both delegates are kept as members so that the value registered is the one removed later.
    // They must be set before anything is registered with them.
    showResult_ = Timers::Callback::Of<&UISlot::ShowResult>(this);
    onPreview_ = Listener::Of<&UISlot::OnVideoCall>(this);
    MoneyOnTop(true);
    SetMaskFullScreen(true);
    if (viewNode && viewNode->starlight) {
        viewNode->starlight->animationState().AddComplete(Complete::Of<&UISlot::OnComplete>(this));
    }
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnTigerStop, Listener::Of<&UISlot::OnTigerStop>(this));
    bus.AddEventListener(EventEnum::OnHistoryMaxData,
                         Listener::Of<&UISlot::HistoryMaxDataBack>(this));
    bus.AddEventListener(EventEnum::OnJackpot, Listener::Of<&UISlot::OnJackpot>(this));
    // Only the slot's own previews: one that another window or a cell asked for is theirs.
    RewardFlow::Instance().Listen(RewardFlow::kSlot.window, onPreview_);
    Init();
}

void UISlot::Init() {
    // The record does not belong to this window, so a run state left from an earlier opening is
    // cleared here; OnVideoCall would otherwise judge the first preview by it.
    if (auto data = Tiger()) {
        data->State = RunState::None;
    }
    if (viewNode == nullptr) {
        return;
    }
    if (viewNode->explainBtn) {
        viewNode->explainBtn->self->onClick.Add(Click::Of<&UISlot::OnClickExplain>(this));
    }
    if (viewNode->slotMachine) {
        mathine = viewNode->slotMachine->AddComponent<MachineComponent>();
    }
    if (viewNode->startBtn) {
        viewNode->startBtn->self->onClick.Add(Click::Of<&UISlot::OnClickLookVideo>(this));
    }
    if (viewNode->closeBtn) {
        viewNode->closeBtn->self->onClick.Add(Click::Of<&FUI::RemoveSelf>(this));
    }
    if (viewNode->starlight) {
        viewNode->starlight->set_visible(false);
        viewNode->starlight->set_loop(false);
    }
    // Both texts are filled at once from what the record already holds, as the events tell only of
    // later changes.
    HistoryMaxDataBack();
    OnJackpot();
}

void UISlot::Dispose() {
    // Holds the window alive to the end of this method: the base Dispose and the removals may let
    // go of other references while members are still in use.
    auto keep = shared_from_this();
    // Done before the base Dispose, while the view is still there to be reached.
    if (viewNode && viewNode->starlight) {
        viewNode->starlight->animationState().RemoveComplete(
            Complete::Of<&UISlot::OnComplete>(this));
    }
    // A card's half second must not reach a window that is gone.
    Timers::Instance().Remove(showResult_);
    Slot::FUISlot::Dispose();
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnTigerStop, Listener::Of<&UISlot::OnTigerStop>(this));
    bus.RemoveEventListener(EventEnum::OnHistoryMaxData,
                            Listener::Of<&UISlot::HistoryMaxDataBack>(this));
    bus.RemoveEventListener(EventEnum::OnJackpot, Listener::Of<&UISlot::OnJackpot>(this));
    RewardFlow::Instance().Forget(RewardFlow::kSlot.window, onPreview_);
    MoneyOnTop(false);
    mathine = nullptr;
}

void UISlot::OnJackpot() {
    auto data = Tiger();
    if (data && viewNode && viewNode->slotMachine && viewNode->slotMachine->jackpotText) {
        viewNode->slotMachine->jackpotText->set_text(fmt::format("{}", data->JackpotData));
    }
}

// Until there is a winner's record the notice keeps the text it has.
void UISlot::HistoryMaxDataBack() {
    auto data = Tiger();
    if (data == nullptr || data->historyMaxData == nullptr || viewNode == nullptr ||
        viewNode->notice == nullptr) {
        return;
    }
    viewNode->notice->winnersText->set_text("ID:" + data->historyMaxData->name());
    viewNode->notice->bonusText->set_text(fmt::format("{0}", data->historyMaxData->amz()));
}

// Page 1 is set while the explanation is open and page 0 when it closes. A mask of another type,
// or one without a controller, is left alone.
void UISlot::SetMatte(int page) {
    auto matte = std::dynamic_pointer_cast<MaskComponent>(maskNode);
    if (matte != nullptr && matte->ctrl != nullptr) {
        matte->ctrl->set_selectedIndex(page);
    }
}

void UISlot::OnClickExplain() {
    SetMatte(1);
    // The explanation box holds its callback for as long as it stays open, so the window is
    // captured weakly: closing the box after the window is gone does nothing, and the box does not
    // prolong the window's life.
    std::weak_ptr<UISlot> weak = std::static_pointer_cast<UISlot>(shared_from_this());
    UIExplain::Show(CommonHelper::GetTips(kExplainTitleTip), CommonHelper::GetTips(kExplainTextTip),
                    [weak] {
                        if (auto self = weak.lock()) {
                            self->ResetMaskNode();
                        }
                    });
}

void UISlot::ResetMaskNode() {
    SetMatte(0);
}

void UISlot::OnClickLookVideo() {
    if (viewNode && viewNode->startBtn) {
        // Blocked until ShowResult, so that a second press cannot ask for another preview during
        // the same play.
        viewNode->startBtn->self->set_touchable(false);
    }
    RewardFlow::Instance().Ask(RewardFlow::kSlot);
}

void UISlot::OnVideoCall() {
    auto data = Tiger();
    // A preview that arrives while the state is past Normal is dropped, so reels already turning
    // are not started again.
    if (data == nullptr || data->State > RunState::Normal) {
        return;
    }
    // The state is set and the reels are started before OnTigerStart goes out, so its listeners
    // find the play already running.
    LeverPlayEndCall();
    EventManager::Instance().TriggerEvent(EventEnum::OnTigerStart);
    SoundManager::Instance().PlaySound(kSpinSound);
}

void UISlot::LeverPlayEndCall() {
    if (auto data = Tiger()) {
        data->State = RunState::Runing;
    }
    if (mathine) {
        mathine->OnStartUp();
    }
}

void UISlot::OnTigerStop() {
    if (viewNode == nullptr || viewNode->starlight == nullptr) {
        return;
    }
    viewNode->starlight->set_visible(true);
    // Played once and not looped: the end of this single pass is what leads to OnComplete, and
    // from there to the card.
    viewNode->starlight->set_loop(false);
    viewNode->starlight->set_animationName("animation");
    viewNode->starlight->set_playing(true);
}

void UISlot::OnComplete(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    // The half second counts from the end of the star light and not from the closing of the card,
    // so the button can come back while the card is still open.
    Timers::Instance().Add(kRearmDelay, 1, showResult_);
    RewardFlow::OpenCard(RewardFlow::kSlot, nullptr, {});
}

// Ends the play on the view: the star light is hidden again and the start button accepts the next
// press.
void UISlot::ShowResult(const std::any& /*parameter*/) {
    Timers::Instance().Remove(showResult_);
    if (viewNode == nullptr) {
        return;
    }
    if (viewNode->starlight) {
        viewNode->starlight->set_visible(false);
    }
    if (viewNode->startBtn) {
        viewNode->startBtn->self->set_touchable(true);
    }
}

}  // namespace diceboard
