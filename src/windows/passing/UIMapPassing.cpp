/*
 * Covers the screen with an animated curtain, runs the caller's work while it is covered, and then
 * uncovers it and closes the window. Goto shows the panel, whose Awake takes the input hold and
 * hooks BestTimes to the animation, and then starts "Close". From there the animation events drive
 * the sequence: "best" runs the stored completion, which starts "Open" and then the work, and
 * "a123" leads to OnExit. OnExit and Dispose both unhook the listener, so either way of ending
 * leaves none behind.
 */
#include "windows/passing/UIMapPassing.h"

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"
#include "windows/passing/CurtainHold.h"

namespace diceboard {

using platform::Log;
using EventCallback = platform::skeleton::AnimationState::EventCallback;

std::shared_ptr<UIMapPassing> UIMapPassing::Goto(Action callback) {
    auto pass = PanelManager::Instance().ShowPanel<UIMapPassing>(
        MapPassing::FUIPassing::CreateGObject(), LayerEnum::TopSlefDispose, 0);
    if (pass->NodeGO == nullptr) {
        // Without a curtain the work is done at once rather than lost.
        Log::Error("[UIMapPassing] no curtain: the MapPassing package is not loaded");
        if (callback) {
            callback();
        }
        return pass;
    }
    std::weak_ptr<UIMapPassing> weak = pass;
    // The curtain stores this lambda in its own bestCall, so a shared pointer captured here would
    // form a cycle and keep the curtain alive. If the curtain is gone, the callback still runs.
    pass->BestWait([weak, callback = std::move(callback)] {
        if (auto curtain = weak.lock()) {
            curtain->BestPlay();
        }
        if (callback) {
            callback();
        }
    });
    return pass;
}

void UIMapPassing::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    MapPassing::FUIPassing::Awake(std::move(go));
    // The base fills in NodeGO. When it stays null, the early return leaves the input unlocked,
    // and Goto sees the same null and runs its callback at once.
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    hold_.Begin(sw);
    if (effCom) {
        effCom->set_loop(false);
        effCom->animationState().AddEvent(EventCallback::Of<&UIMapPassing::BestTimes>(this));
    }
}

void UIMapPassing::BestWait(Action completion) {
    bestCall = std::move(completion);
    Play("Close");
}

void UIMapPassing::BestPlay() {
    Play("Open");
}

void UIMapPassing::Play(const std::string& animation) {
    if (effCom == nullptr || effCom->isDisposed()) {
        return;
    }
    effCom->set_animationName(animation);
    effCom->set_playing(true);
}

void UIMapPassing::BestTimes(std::shared_ptr<platform::skeleton::TrackEntry> track,
                             std::string eventName) {
    (void)track;
    if (eventName == "best") {
        if (bestCall) {
            bestCall();
        }
    } else if (eventName == "a123") {
        OnExit();
    }
}

void UIMapPassing::OnExit() {
    hold_.Release();
    if (effCom) {
        effCom->animationState().RemoveEvent(EventCallback::Of<&UIMapPassing::BestTimes>(this));
    }
    // Keeps this object alive until the method returns, whatever references closing the window
    // gives up. The node is copied before CloseWindow so that it can still be disposed afterwards.
    auto keep = shared_from_this();
    auto node = NodeGO;
    CloseWindow(keep);
    if (node && !node->isDisposed()) {
        node->Dispose();
    }
}

void UIMapPassing::Dispose() {
    // Handles a curtain disposed before "a123" too: the listener is bound to the bare this pointer
    // and must not outlive the object.
    if (effCom) {
        effCom->animationState().RemoveEvent(EventCallback::Of<&UIMapPassing::BestTimes>(this));
    }
    MapPassing::FUIPassing::Dispose();
    hold_.End(sw);
}

}  // namespace diceboard
