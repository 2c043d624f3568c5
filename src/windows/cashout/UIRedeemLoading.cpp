/*
 * Plays the loading animation once and then hands over to the opener's action. Open shows the
 * window and stores the action, the animation's completion calls AniOverCall, and that runs the
 * action before closing the window.
 */
#include "windows/cashout/UIRedeemLoading.h"

#include "platform/uikit/UIAnimationLoader.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/RemoveRecorded.h"

namespace diceboard {

using Complete = platform::skeleton::AnimationState::CompleteCallback;

void UIRedeemLoading::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIRedeemLoading::Awake(std::move(go));
    if (loadingAni == nullptr) {
        return;
    }
    // Registered before playback starts, so the end cannot come unheard. Looping is switched off
    // for the same run, as the window waits for a single end.
    loadingAni->animationState().AddComplete(Complete::Of<&UIRedeemLoading::AniOverCall>(this));
    loadingAni->set_loop(false);
    loadingAni->set_animationName("loading");
    loadingAni->set_playing(true);
}

// The callback is bound to this window, so it comes off before the base class disposes the view.
void UIRedeemLoading::Dispose() {
    if (loadingAni) {
        loadingAni->animationState().RemoveComplete(
            Complete::Of<&UIRedeemLoading::AniOverCall>(this));
    }
    ENAddition::FUIRedeemLoading::Dispose();
}

void UIRedeemLoading::AniOverCall(std::shared_ptr<platform::skeleton::TrackEntry> /*entry*/) {
    // One request per animation, even if the animation reports its end twice.
    if (over_) {
        return;
    }
    // Set before the action runs, so an end reported from inside the action is ignored too.
    over_ = true;
    auto keep = shared_from_this();
    if (overFunc) {
        auto call = overFunc;
        call();
    }
    CloseWindow(keep);
}

std::shared_ptr<UIRedeemLoading> UIRedeemLoading::Open(LayerEnum layer,
                                                       platform::Delegate<void()> done) {
    RemoveRecorded(std::string(UIResName));
    auto loading = PanelManager::Instance().ShowPanel<UIRedeemLoading>(CreateGObject(), layer, 0);
    if (loading) {
        loading->overFunc = std::move(done);
    }
    return loading;
}

}  // namespace diceboard
