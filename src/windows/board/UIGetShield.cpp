/*
 * Plays the shield skeleton once and announces the new shield when it completes. The announcement
 * is tied to the animation's end, so listeners of the event react only after it has been seen;
 * without a skeleton it goes out straight from Awake. The completion handler is attached in Awake
 * and removed either when it runs or in Dispose, whichever comes first.
 */
#include "windows/board/UIGetShield.h"

#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "shell/EventManager.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Complete = platform::skeleton::AnimationState::CompleteCallback;

void UIGetShield::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    GetShield::FUIGetShield::Awake(std::move(go));
    SetMaskFullScreen(false);
    if (shieldAni == nullptr) {
        // Without the package there is nothing to play; the shield still counts.
        platform::Log::Error(
            "[UIGetShield] no shield animation: the GetShield package is not loaded");
        EventManager::Instance().TriggerEvent(EventEnum::OnAddShield);
        return;
    }
    // Attached before playback starts, so the completion can't be missed. The loop is turned off
    // below because the window is meant to end with the first run.
    shieldAni->animationState().AddComplete(Complete::Of<&UIGetShield::OnComplete>(this));
    shieldAni->set_loop(false);
    shieldAni->set_animationName("animation");
    shieldAni->set_playing(true);
}

void UIGetShield::Dispose() {
    if (shieldAni) {
        shieldAni->animationState().RemoveComplete(Complete::Of<&UIGetShield::OnComplete>(this));
    }
    GetShield::FUIGetShield::Dispose();
}

void UIGetShield::OnComplete(std::shared_ptr<platform::skeleton::TrackEntry> /*track*/) {
    // A listener of OnAddShield or CloseWindow may release the window, so it is held until both
    // have returned.
    auto keep = shared_from_this();
    // Taken off before the event is raised, so the shield is announced only once for this window.
    shieldAni->animationState().RemoveComplete(Complete::Of<&UIGetShield::OnComplete>(this));
    EventManager::Instance().TriggerEvent(EventEnum::OnAddShield);
    CloseWindow(keep);
}

}  // namespace diceboard
