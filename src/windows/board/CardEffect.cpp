/*
 * Plays a card's animation, then the transition t0 towards the card's board cell, then raises
 * OnUpGridProp and closes the window. Awake subscribes OnCompleate to the animation's completion
 * and ShowAni starts the animation; a click, a missing animation or missing art reaches
 * OnCompleate sooner. proto must be set by then, as ShowAni does, because it names the cell.
 */
#include "windows/board/CardEffect.h"

#include <utility>

#include "game/board/MapManager.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using platform::uikit::EventListener;
using Complete = platform::skeleton::AnimationState::CompleteCallback;

const char* CardEffect::AnimationOf(int propId) {
    switch (propId) {
        case 100011:
            return "manmon";
        case 100012:
            return "declinegod";
        case 100013:
            return "confusedgod";
        default:
            return "";
    }
}

void CardEffect::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUICardEffect::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    if (aniCom != nullptr && aniCom->cardAni != nullptr) {
        aniCom->cardAni->set_loop(false);
        aniCom->cardAni->animationState().AddComplete(Complete::Of<&CardEffect::OnCompleate>(this));
    }
    NodeGO->onClick.Add(EventListener::Callback0::Of<&CardEffect::OnClick>(this));
}

void CardEffect::Dispose() {
    // Removed before the base Dispose, with the callback built from the same method and object as
    // in Awake.
    if (aniCom != nullptr && aniCom->cardAni != nullptr) {
        aniCom->cardAni->animationState().RemoveComplete(
            Complete::Of<&CardEffect::OnCompleate>(this));
    }
    Common::FUICardEffect::Dispose();
}

void CardEffect::ShowAni(std::shared_ptr<KORVAN_SC_NEW_PROP_PROTO> _proto) {
    proto = std::move(_proto);
    if (aniCom == nullptr || aniCom->cardAni == nullptr) {
        OnCompleate(nullptr);
        return;
    }
    aniCom->cardAni->set_animationName(AnimationOf(proto->prop_id()));
    // A card without an animation of its own has nothing to wait for.
    if (aniCom->cardAni->animationState().GetCurrent(0) == nullptr) {
        OnCompleate(nullptr);
    }
}

void CardEffect::OnClick() {
    if (NodeGO != nullptr) {
        // Unsubscribed at once, so only the first click skips the animation.
        NodeGO->onClick.Remove(EventListener::Callback0::Of<&CardEffect::OnClick>(this));
    }
    // The Update below can run OnCompleate and, when there is no t0, close this window through
    // AniCall; keep holds the object alive until the method returns.
    auto keep = shared_from_this();
    if (aniCom != nullptr && aniCom->cardAni != nullptr) {
        auto& state = aniCom->cardAni->animationState();
        if (auto entry = state.GetCurrent(0)) {
            // Running to the end completes the animation, which starts the flight.
            state.Update(entry->AnimationEnd);
        }
    }
}

void CardEffect::OnCompleate(std::shared_ptr<platform::skeleton::TrackEntry> /*entry*/) {
    // A click and the animation's own end can both report completion; flying_ lets only the first
    // start the flight and raise the event.
    if (flying_ || proto == nullptr) {
        return;
    }
    flying_ = true;
    auto cell = MapManager::Instance().GetGrid(proto->grid_id(), true);
    if (t0 == nullptr) {
        AniCall();
        return;
    }
    // Without a cell endPos is left as it is; the transition still plays, so AniCall still closes
    // the window.
    if (cell != nullptr && cell->SelfTF != nullptr) {
        const auto point = CommonHelper::W2F(cell->SelfTF->position());
        t0->SetValue("endPos", {point.x, point.y});
    }
    t0->Play(platform::uikit::Transition::Callback::Of<&CardEffect::AniCall>(this));
}

void CardEffect::AniCall() {
    auto keep = shared_from_this();
    EventManager::Instance().TriggerEvent(EventEnum::OnUpGridProp);
    CloseWindow(keep);
}

}  // namespace diceboard
