/*
 * Holds back one special event until its banner animation has ended. PlayAni stores the event
 * first, because the completion callback brings none with it. The finished animation and the
 * missing one both lead to HandOnAndClose, where the event goes out before the banner closes.
 */
#include "windows/board/UIPlayEventAni.h"

#include "game/board/KorvanManager.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Complete = platform::skeleton::AnimationState::CompleteCallback;

void UIPlayEventAni::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIPlayEventAni::Awake(std::move(go));
    if (textAni) {
        textAni->animationState().AddComplete(Complete::Of<&UIPlayEventAni::CompleteCall>(this));
    }
}

void UIPlayEventAni::PlayAni(const std::string& aniName, const TyEventData& data) {
    item = data;
    if (textAni == nullptr) {
        platform::Log::Error("[UIPlayEventAni] no banner animation; the event goes on at once");
        HandOnAndClose();
        return;
    }
    textAni->set_loop(false);
    textAni->set_animationName(aniName);
    textAni->set_playing(true);
}

void UIPlayEventAni::CompleteCall(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    auto keep = shared_from_this();
    // Taken off first, so that a second completion can't hand the same event on again.
    textAni->animationState().RemoveComplete(Complete::Of<&UIPlayEventAni::CompleteCall>(this));
    HandOnAndClose();
}

void UIPlayEventAni::HandOnAndClose() {
    auto keep = shared_from_this();
    KorvanManager::Instance().SpecialEvents(item.Key, item.Value, item.addNum);
    // Closed either way: left open, its matte on the Tips layer takes every later tap.
    auto node = NodeGO;
    // The node was copied beforehand, so it can still be checked and disposed once the window has
    // been closed.
    CloseWindow(keep);
    if (node && !node->isDisposed()) {
        node->Dispose();
    }
}

}  // namespace diceboard
