/*
 * Runs the steal as a loop over box openings. A box click locks input through isAction, takes the
 * box off playList and starts its "open" animation; the "play" event of that animation shows the
 * gold, and the gold's completion announces the amount and unlocks the next click. The size of
 * playList carries the progress: it selects the amount and, once the list is empty, lets a click
 * on the window lead on to the result.
 */
#include "windows/board/UIStealEffect.h"

#include <algorithm>

#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "platform/core/Delegate.h"
#include "platform/skeleton/AnimationState.h"
#include "shell/EventManager.h"
#include "game/SoundManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/board/UIOtherTop.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback;
using Click0 = platform::uikit::EventListener::Callback0;
using Complete = platform::skeleton::AnimationState::CompleteCallback;
using AniEventCb = platform::skeleton::AnimationState::EventCallback;
using Timers = platform::uikit::Timers;

namespace {

constexpr int kGoldSound = 18;

}  // namespace

void UIStealEffect::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Thief::FUIThief::Awake(std::move(go));
    boxNum = 3;
    otherTop = std::dynamic_pointer_cast<UIOtherTop>(MapManager::Instance().otherTop);
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    if (ctrl) {
        // BoxDelay shakes the boxes only on a page above 0, so this page also switches the
        // repeated shaking on.
        ctrl->set_selectedIndex(1);
    }
    playList.clear();
    if (stealEffect && stealEffect->self) {
        for (const char* name : {"box01", "box02", "box03", "box04"}) {
            auto box = std::dynamic_pointer_cast<platform::uikit::UIAnimationLoader>(
                stealEffect->self->GetChild(name));
            if (box == nullptr) {
                continue;
            }
            box->set_loop(false);
            box->set_animationName("shake");
            box->set_playing(true);
            // The gold waits for an event inside the box animation rather than for the click, so
            // it appears at the moment the opening marks.
            box->animationState().AddEvent(AniEventCb::Of<&UIStealEffect::EventCall>(this));
            box->onClick.Add(Click::Of<&UIStealEffect::OnClickBox>(this));
            playList.push_back(box);
        }
    }
    if (stealEffect && stealEffect->goldAni) {
        stealEffect->goldAni->set_visible(false);
        stealEffect->goldAni->animationState().AddComplete(
            Complete::Of<&UIStealEffect::GoldComplete>(this));
    }
    // Fires every 2 seconds without end, so Dispose has to remove it.
    Timers::Instance().Add(2, 0, Timers::Callback::Of<&UIStealEffect::BoxDelay>(this));
    if (self) {
        self->onClick.Add(Click0::Of<&UIStealEffect::OnClickExit>(this));
    }
    ShowBoxNum();
}

// The timer and the gold listener are both bound to this object, so they are removed before the
// base class takes the view down.
void UIStealEffect::Dispose() {
    Timers::Instance().Remove(Timers::Callback::Of<&UIStealEffect::BoxDelay>(this));
    if (stealEffect && stealEffect->goldAni) {
        stealEffect->goldAni->animationState().RemoveComplete(
            Complete::Of<&UIStealEffect::GoldComplete>(this));
    }
    Thief::FUIThief::Dispose();
}

void UIStealEffect::ShowBoxNum() {
    if (otherTop && otherTop->descText) {
        otherTop->descText->set_text(FormatText(CommonHelper::GetTips(kBoxNumTip), {boxNum}));
    }
}

void UIStealEffect::BoxDelay(const std::any& /*parameter*/) {
    if (ctrl == nullptr || ctrl->selectedIndex() <= 0) {
        return;
    }
    for (const auto& box : playList) {
        box->set_animationName("shake");
        box->set_playing(true);
    }
}

void UIStealEffect::OnClickBox(platform::uikit::EventContext& click) {
    // A second box cannot be opened while one is still in progress. Of four boxes, clicks count
    // with 4, 3 and 2 closed; with 1 left the three openings are used up.
    if (isAction || playList.size() < 2) {
        return;
    }
    auto it = std::find_if(playList.begin(), playList.end(),
                           [&](const auto& box) { return box == click.sender; });
    if (it == playList.end()) {
        return;
    }
    auto box = *it;
    --boxNum;
    box->onClick.Remove(Click::Of<&UIStealEffect::OnClickBox>(this));
    // Taken off the list before it opens, otherwise the next BoxDelay tick would replace its
    // "open" animation with "shake".
    playList.erase(it);
    if (stealEffect && stealEffect->goldAni) {
        auto& gold = stealEffect->goldAni;
        // The gold is moved first because the flight's start point is read from its new place. The
        // end point is the money icon in the target's top bar.
        gold->SetXY(box->x() + 25, box->y() + 40);
        if (moneyFlyAni) {
            const auto start = CommonHelper::T2F(self, gold);
            moneyFlyAni->SetValue("startPos", {start.x, start.y});
            if (otherTop && otherTop->otheTop && otherTop->otheTop->moneyIcon) {
                const auto end = CommonHelper::T2F(self, otherTop->otheTop->moneyIcon);
                moneyFlyAni->SetValue("endPos", {end.x, end.y});
            }
        }
    }
    ShowBoxNum();
    box->set_loop(false);
    box->set_animationName("open");
    box->set_playing(true);
    // Stays set until GoldComplete clears it, so the gold animation has to finish before another
    // box reacts.
    isAction = true;
}

void UIStealEffect::EventCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/,
                              std::string event) {
    // The listener hears every event of the box animations; those with another name are ignored.
    if (event != "play" || stealEffect == nullptr || stealEffect->goldAni == nullptr) {
        return;
    }
    auto& gold = stealEffect->goldAni;
    gold->set_visible(true);
    gold->set_loop(false);
    gold->set_animationName("animation");
    gold->set_playing(true);
    SoundManager::Instance().PlaySound(kGoldSound);
}

void UIStealEffect::GoldComplete(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    isAction = false;
    if (stealEffect && stealEffect->goldAni) {
        stealEffect->goldAni->set_visible(false);
    }
    // The opened box has already left the list, so of four boxes 3 closed means the first opening
    // and selects gold_1, 2 selects gold_2 and 1 selects gold_3. The count is taken before the
    // list is cleared because the choice below still needs it.
    const std::size_t closed = playList.size();
    if (closed <= 1) {
        if (ctrl) {
            ctrl->set_selectedIndex(2);
        }
        // Dropping the last closed box ends its shaking and lets OnClickExit through.
        playList.clear();
    }
    const auto& result = KorvanManager::Instance().Data->StealResult;
    int amount = 0;
    if (closed == 3) {
        amount = result ? result->gold_1() : 0;
    } else if (closed == 2) {
        amount = result ? result->gold_2() : 0;
    } else {
        amount = result ? result->gold_3() : 0;
        if (otherTop) {
            otherTop->PlayEmoji(0, true);
        }
    }
    if (moneyFly && moneyFly->moneyText) {
        moneyFly->moneyText->set_text(std::to_string(amount));
    }
    if (moneyFlyAni) {
        moneyFlyAni->Play();
    }
    // The event goes out even when there is no steal result; the amount is then 0.
    EventManager::Instance().TriggerEvent(EventEnum::OnMonenyUpAni, amount);
}

void UIStealEffect::OnClickExit() {
    // The click listener is on the whole window from the start, so clicks are ignored until
    // GoldComplete has emptied the list after the last opening.
    if (!playList.empty()) {
        return;
    }
    if (ctrl) {
        ctrl->set_selectedIndex(2);
    }
    if (otherTop && otherTop->descText) {
        otherTop->descText->set_text("");
    }
    // Keeps this object alive through ShowResult and CloseWindow, because the lines after them
    // still use NodeGO.
    auto keep = shared_from_this();
    KorvanManager::Instance().ShowResult(2);
    CloseWindow(keep);
    // Disposes the node only if closing the window has not already done so.
    if (NodeGO && !NodeGO->isDisposed()) {
        NodeGO->Dispose();
    }
}

}  // namespace diceboard
