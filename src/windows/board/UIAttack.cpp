/*
 * Runs the attack as a chain of callbacks in which each step starts the next: a click on a
 * building aims the hammer, the end of that transition starts the hit skeleton, and its completion
 * may start the gold skeleton. When the gold ends, a tap on the window opens the award card, and
 * closing that card leads through the transition panel to the main state. The selected page of
 * `ctrl` is the state shared between the steps: the skeleton's event sets it and the completion
 * handler reads it. Callbacks are attached when a step begins and detached when it has run or the
 * window is disposed.
 */
#include "windows/board/UIAttack.h"

#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "platform/core/Delegate.h"
#include "platform/skeleton/AnimationState.h"
#include "shell/EventManager.h"
#include "game/SoundManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/MapPassing/FUIPassing.h"
#include "windows/board/ResultView.h"
#include "windows/board/UIOtherTop.h"
#include "windows/common/CloseWindow.h"
#include "windows/passing/UIMapPassing.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback;
using Click0 = platform::uikit::EventListener::Callback0;
using Complete = platform::skeleton::AnimationState::CompleteCallback;
using AniEventCb = platform::skeleton::AnimationState::EventCallback;

namespace {

constexpr int kBoomSound = 17;
constexpr int kGoldSound = 18;

}  // namespace

void UIAttack::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    AttackEffect::FUIAttack::Awake(std::move(go));
    // Without a view nothing is wired up, and `data` and `otherTop` stay unset, so the later steps
    // test them before use.
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    // The cast gives null when the manager holds no top bar or one of another type; WinAniEndCall
    // then skips the emoji.
    otherTop = std::dynamic_pointer_cast<UIOtherTop>(MapManager::Instance().otherTop);
    data = KorvanManager::Instance().Data;
    if (buildCom) {
        for (const auto& button : {buildCom->choiceBtn1, buildCom->choiceBtn2, buildCom->choiceBtn3,
                                   buildCom->choiceBtn4, buildCom->choiceBtn5}) {
            if (button && button->self) {
                button->self->onClick.Add(Click::Of<&UIAttack::OnClickTag>(this));
            }
        }
    }
}

// The skeletons' callbacks are bound to this object, so they are taken off before the base class
// tears the view down. The list matches what PlayHitAni and AttackComplete attach, and a new
// callback there needs its removal here.
void UIAttack::Dispose() {
    if (hitProp && hitProp->attackAni) {
        auto& state = hitProp->attackAni->animationState();
        state.RemoveEvent(AniEventCb::Of<&UIAttack::AniEvent>(this));
        state.RemoveComplete(Complete::Of<&UIAttack::AttackComplete>(this));
    }
    if (goldAni) {
        goldAni->animationState().RemoveComplete(Complete::Of<&UIAttack::WinAniEndCall>(this));
    }
    AttackEffect::FUIAttack::Dispose();
}

// Shows or hides the five building buttons together, skipping those the view lacks. OnClickTag
// hides them once a building is chosen and PlayResult brings them back.
void UIAttack::ChoiceButtonsVisible(bool visible) {
    if (buildCom == nullptr) {
        return;
    }
    for (const auto& button : {buildCom->choiceBtn1, buildCom->choiceBtn2, buildCom->choiceBtn3,
                               buildCom->choiceBtn4, buildCom->choiceBtn5}) {
        if (button && button->self) {
            button->self->set_visible(visible);
        }
    }
}

void UIAttack::PlayResult() {
    ChoiceButtonsVisible(true);
    if (hitProp && hitProp->attackAni) {
        auto& state = hitProp->attackAni->animationState();
        // PlayHitAni attaches both handlers again for every hit, so they are removed here and a
        // new round starts without those of the last one.
        state.RemoveEvent(AniEventCb::Of<&UIAttack::AniEvent>(this));
        state.RemoveComplete(Complete::Of<&UIAttack::AttackComplete>(this));
    }
    if (ctrl) {
        // Leaves page 2 behind, which AttackComplete would otherwise still find from an earlier
        // round.
        ctrl->set_selectedIndex(0);
    }
    if (buildCom && buildCom->choiceAni) {
        buildCom->choiceAni->Play();
    }
}

void UIAttack::OnClickTag(platform::uikit::EventContext& click) {
    if (hitProp == nullptr) {
        return;
    }
    if (hitProp->hammerAni) {
        hitProp->hammerAni->Stop();
    }
    // Converts the clicked button's place into the coordinates of `hitProp`, where the hammer's
    // transition runs.
    const auto p = CommonHelper::T2F(hitProp->self, click.sender);
    if (hitProp->hammerAni2) {
        // The hammer's target is shifted by a fixed offset from the button's point: a button at
        // (500, 400) gives `tagPos` (220, 214). The value has to be set before Play so that this
        // run uses it.
        hitProp->hammerAni2->SetValue("tagPos", {p.x - 280, p.y - 186});
        hitProp->hammerAni2->Play(
            platform::uikit::Transition::Callback::Of<&UIAttack::PlayHitAni>(this));
    }
    // With the buttons gone, no second building can be clicked while the hammer is on its way.
    ChoiceButtonsVisible(false);
}

// Runs when the hammer's transition ends. The skeleton plays once without looping, so its
// completion marks the end of the hit; its named events arrive during playback and go to AniEvent.
void UIAttack::PlayHitAni() {
    if (hitProp == nullptr || hitProp->attackAni == nullptr) {
        return;
    }
    auto& ani = *hitProp->attackAni;
    ani.set_loop(false);
    ani.set_animationName("animation");
    ani.set_playing(true);
    ani.animationState().AddEvent(AniEventCb::Of<&UIAttack::AniEvent>(this));
    ani.animationState().AddComplete(Complete::Of<&UIAttack::AttackComplete>(this));
}

void UIAttack::AniEvent(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/,
                        std::string event) {
    if (event == "Shield") {
        if (ctrl) {
            // Page 2 is more than a picture: AttackComplete plays the gold only if this event has
            // selected it by the time the hit ends.
            ctrl->set_selectedIndex(2);
        }
    } else if (event == "boom1") {
        SoundManager::Instance().PlaySound(kBoomSound);
    }
}

// Starts the gold skeleton after the hit, provided page 2 is selected and the skeleton exists. In
// any other case it returns and starts nothing further.
void UIAttack::AttackComplete(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    if (ctrl == nullptr || ctrl->selectedIndex() != 2 || goldAni == nullptr) {
        return;
    }
    goldAni->set_loop(false);
    goldAni->set_visible(true);
    // WinAniEndCall takes this handler off again, so each showing of the gold has one of its own.
    goldAni->animationState().AddComplete(Complete::Of<&UIAttack::WinAniEndCall>(this));
    goldAni->set_animationName("animation");
    goldAni->set_playing(true);
    SoundManager::Instance().PlaySound(kGoldSound);
}

void UIAttack::WinAniEndCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    if (goldAni) {
        goldAni->animationState().RemoveComplete(Complete::Of<&UIAttack::WinAniEndCall>(this));
        goldAni->set_visible(false);
    }
    if (otherTop) {
        otherTop->PlayEmoji(1, true);
    }
    if (ctrl) {
        ctrl->set_selectedIndex(3);
    }
    // Without attack data or a result the amount is 0, and the event still goes out with that
    // value.
    const int gold = data && data->AtkResult ? data->AtkResult->add_gold() : 0;
    EventManager::Instance().TriggerEvent(EventEnum::OnMonenyUpAni, gold);
    if (self) {
        // The window reacts to a tap only from here on, so the award card can't be opened while
        // the hit or the gold is still playing.
        self->onClick.Add(Click0::Of<&UIAttack::ShowResult>(this));
    }
}

void UIAttack::ShowResult() {
    if (self) {
        // Removed on the first tap, so further taps don't open a second award card.
        self->onClick.Remove(Click0::Of<&UIAttack::ShowResult>(this));
    }
    const int gold = data && data->AtkResult ? data->AtkResult->add_gold() : 0;
    // The card's callback holds the window weakly: it doesn't keep a closed window alive, and it
    // does nothing if the window has gone before the card is closed.
    std::weak_ptr<UIAttack> weak = std::static_pointer_cast<UIAttack>(shared_from_this());
    ResultView::Show()->ShowAtkSteal(2, gold, [weak] {
        if (auto window = weak.lock()) {
            window->OnClickCall();
        }
    });
}

// Opens the transition panel and hands it the way home as a callback. The callback holds this
// window weakly, because the panel may call it after the window has gone.
void UIAttack::OnClickCall() {
    auto pass = PanelManager::Instance().ShowPanel<UIMapPassing>(
        MapPassing::FUIPassing::CreateGObject(), LayerEnum::Top, 0);
    std::weak_ptr<UIAttack> weak = std::static_pointer_cast<UIAttack>(shared_from_this());
    auto home = [weak] {
        if (auto window = weak.lock()) {
            window->ShowTransition();
        }
    };
    if (pass->NodeGO == nullptr) {
        home();  // without a curtain the way home is still taken
        return;
    }
    pass->BestWait(home);
}

void UIAttack::ShowTransition() {
    // The panel is looked up by name because OnClickCall keeps no pointer to it. If it's no longer
    // open, the way home is taken without it.
    if (auto pass = PanelManager::Instance().GetPanel<UIMapPassing>("Passing")) {
        pass->BestPlay();
    }
    TirggerHome();
}

void UIAttack::TirggerHome() {
    // Holds the window until the function ends, since a listener of the event or CloseWindow may
    // drop the last other reference while members are still needed below.
    auto keep = shared_from_this();
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
    CloseWindow(keep);
    // CloseWindow may have disposed the node already; the test keeps it from being disposed twice.
    if (NodeGO && !NodeGO->isDisposed()) {
        NodeGO->Dispose();
    }
}

}  // namespace diceboard
