/*
 * Keeps the screen covered until two things have happened, in either order: the "Close" animation
 * has reached "best", and a caller's check has returned true. Update polls the check and records
 * it in isContinue, BestTimes records the event in isCloseComplete, and whichever comes second
 * plays "Open". The event "a123" then ends the curtain through OnExit, which gives the input back,
 * runs completeCall and closes the window. Goto fills in the check and the actions after the panel
 * has been shown, so Awake must not use them.
 */
#include "windows/passing/UIWaitPassing.h"

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/uikit/Timers.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"
#include "windows/passing/CurtainHold.h"

namespace diceboard {

using platform::Log;
using platform::uikit::Timers;
using EventCallback = platform::skeleton::AnimationState::EventCallback;

std::shared_ptr<UIWaitPassing> UIWaitPassing::Goto(Check continueCheck, Action bestCall,
                                                   Action completeCall) {
    auto pass = PanelManager::Instance().ShowPanel<UIWaitPassing>(
        MapPassing::FUIPassing::CreateGObject(), LayerEnum::TopSlefDispose, 0);
    if (pass->NodeGO == nullptr) {
        // Nothing waits behind a curtain that cannot be shown; its actions run at once.
        Log::Error("[UIWaitPassing] no curtain: the MapPassing package is not loaded");
        if (bestCall) {
            bestCall();
        }
        if (completeCall) {
            completeCall();
        }
        return pass;
    }
    // Awake has run, but the first frame has not: the check is first asked next frame.
    pass->continueCheck = std::move(continueCheck);
    pass->bestCall = std::move(bestCall);
    pass->completeCall = std::move(completeCall);
    return pass;
}

void UIWaitPassing::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    MapPassing::FUIPassing::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    hold_.Begin(sw);
    if (effCom) {
        effCom->set_loop(false);
        isCloseComplete = false;
        effCom->set_animationName("Close");
        effCom->set_playing(true);
        effCom->animationState().AddEvent(EventCallback::Of<&UIWaitPassing::BestTimes>(this));
    }
    Timers::Instance().AddUpdate(Timers::Callback::Of<&UIWaitPassing::Update>(this));
}

void UIWaitPassing::Update(const std::any& param) {
    (void)param;
    if (isContinue) {
        return;
    }
    // The answer is kept, so once the check has returned true it is not asked again. With no check
    // the first Update already counts as true.
    isContinue = continueCheck ? continueCheck() : true;
    if (!isContinue) {
        return;
    }
    // Polling stops here even if the curtain cannot open yet. Say the check turns true in frame 3
    // and "best" comes in frame 10: isCloseComplete is still false here, and BestTimes plays
    // "Open" in frame 10.
    Timers::Instance().Remove(Timers::Callback::Of<&UIWaitPassing::Update>(this));
    if (isCloseComplete) {
        BestPlay();
    }
}

void UIWaitPassing::BestTimes(std::shared_ptr<platform::skeleton::TrackEntry> track,
                              std::string eventName) {
    (void)track;
    if (eventName == "best") {
        // Set before bestCall runs, so from here on a check that turns true makes Update open the
        // curtain. If it was true already, the test below opens it now, after bestCall has
        // returned.
        isCloseComplete = true;
        if (bestCall) {
            bestCall();
        }
        if (isContinue) {
            BestPlay();
        }
    } else if (eventName == "a123") {
        OnExit();
    }
}

void UIWaitPassing::BestPlay() {
    if (effCom == nullptr || effCom->isDisposed()) {
        return;
    }
    effCom->set_animationName("Open");
    effCom->set_playing(true);
}

void UIWaitPassing::OnExit() {
    // Taken first because completeCall may drop the caller's last reference, and the members are
    // still used after it.
    auto keep = shared_from_this();
    hold_.Release();
    if (effCom) {
        effCom->animationState().RemoveEvent(EventCallback::Of<&UIWaitPassing::BestTimes>(this));
    }
    // Runs with the hold already released and the listener gone, but while the window is still
    // open.
    if (completeCall) {
        completeCall();
    }
    auto node = NodeGO;
    CloseWindow(keep);
    if (node && !node->isDisposed()) {
        node->Dispose();
    }
}

void UIWaitPassing::Dispose() {
    if (effCom) {
        effCom->animationState().RemoveEvent(EventCallback::Of<&UIWaitPassing::BestTimes>(this));
    }
    MapPassing::FUIPassing::Dispose();
    // Update removes itself once the check is true; this removal is for a curtain disposed while
    // it is still waiting, whose timer would otherwise keep a pointer to it.
    Timers::Instance().Remove(Timers::Callback::Of<&UIWaitPassing::Update>(this));
    hold_.End(sw);
}

}  // namespace diceboard
