/*
 * Drives the point display as a chain of callbacks. The first segment of showEff leads to
 * PlaySingleCall, which goes straight to PlayDown or first waits for the multiplier animation to
 * complete. PlayDown writes the final number and plays the last segment, whose end runs PlayCall.
 * Where showEff or pointAni is absent the next step is called directly, so the chain still reaches
 * OnBeginMove and the close.
 */
#include "windows/board/UIShowPoint.h"

#include <string>

#include "game/board/KorvanManager.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/UIRoot.h"
#include "shell/EventManager.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using platform::skeleton::AnimationState;
using platform::uikit::Transition;

namespace {

// The two segments of the show transition that are played; the keyframes between
// them are skipped.
constexpr double kShowEnd = 0.5;
constexpr double kDownStart = 1.083;
constexpr double kDownEnd = 2.0;

}  // namespace

void UIShowPoint::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIShowPoint::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    const auto& board = KorvanManager::Instance().Data;
    data = board ? board->PointInfo : nullptr;
    // An empty roll stands in when none is stored, so the later steps can read data without a null
    // check.
    if (data == nullptr) {
        data = std::make_shared<KORVAN_SC_DICE_PROTO>();
    }
    auto root = platform::uikit::UIRoot::Instance();
    NodeGO->SetXY((root->width() - NodeGO->width()) / 2, (root->height() - NodeGO->height()) / 2);
    if (pointItem && pointItem->numText) {
        pointItem->numText->set_text(std::to_string(data->point()));
    }
    if (showEff) {
        showEff->Play(1, 0, 0, kShowEnd,
                      Transition::Callback::Of<&UIShowPoint::PlaySingleCall>(this));
    }
    if (ctrl) {
        ctrl->set_selectedIndex(0);
    }
    if (pointAni) {
        pointAni->set_loop(false);
        pointAni->animationState().AddComplete(
            AnimationState::CompleteCallback::Of<&UIShowPoint::AniCompleteCall>(this));
    }
    // Has to come last: without a transition the chain runs on from this call, and the page reset
    // and the completion listener above must be in place by then.
    if (!showEff) {
        PlaySingleCall();
    }
}

int UIShowPoint::Times() const {
    return data->num() > 1 ? data->num() : 1;
}

void UIShowPoint::PlaySingleCall() {
    const bool multiplied = Times() > 1;
    if (ctrl) {
        ctrl->set_selectedIndex(multiplied ? 1 : 0);
    }
    if (!multiplied || pointAni == nullptr) {
        PlayDown();
        return;
    }
    // Multipliers above 2 share "triple", but the number uses the real one: point 4 with num 3
    // ends at 12.
    pointAni->set_animationName(Times() == 2 ? "double" : "triple");
    pointAni->set_playing(true);
}

void UIShowPoint::AniCompleteCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    if (pointAni) {
        // Detached at the first completion, so one roll runs PlayDown once.
        pointAni->animationState().RemoveComplete(
            AnimationState::CompleteCallback::Of<&UIShowPoint::AniCompleteCall>(this));
    }
    PlayDown();
}

void UIShowPoint::PlayDown() {
    if (pointItem && pointItem->numText) {
        pointItem->numText->set_text(std::to_string(data->point() * Times()));
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnArrowTag);
    if (showEff) {
        showEff->Play(1, 0, kDownStart, kDownEnd,
                      Transition::Callback::Of<&UIShowPoint::PlayCall>(this));
    } else {
        PlayCall();
    }
}

void UIShowPoint::PlayCall() {
    // Holds the window while the OnBeginMove listeners run, as one of them could drop the last
    // other reference to it.
    auto keep = shared_from_this();
    EventManager::Instance().TriggerEvent(EventEnum::OnBeginMove);
    CloseWindow(keep);
}

}  // namespace diceboard
