/*
 * Plays a sound, picks a random page for the offer card and runs the opener's openCall or
 * closeCall before the card removes itself.
 */
#include "windows/features/UIVideoRed.h"

#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "shell/RandomHelper.h"
#include "game/SoundManager.h"

namespace diceboard {

using platform::uikit::Timers;
using Click = platform::uikit::EventListener::Callback0;

namespace {
constexpr double kCloseDelay = 3;
}

void UIVideoRed::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUIVideoRed::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SoundManager::Instance().PlaySound(15);
    if (closeBtn) {
        closeBtn->self->set_visible(false);
        closeBtn->self->onClick.Add(Click::Of<&UIVideoRed::OnClickClose>(this));
    }
    if (openBtn) {
        openBtn->self->onClick.Add(Click::Of<&UIVideoRed::OnClickOpen>(this));
    }
    if (ctrl) {
        ctrl->set_selectedIndex(RandomHelper::RandomNumber(0, 3));
    }
    // Runs once; Dispose removes it, so a card closed earlier gets no late call through its bare
    // this.
    Timers::Instance().Add(kCloseDelay, 1, Timers::Callback::Of<&UIVideoRed::ShowClose>(this));
}

void UIVideoRed::Dispose() {
    Timers::Instance().Remove(Timers::Callback::Of<&UIVideoRed::ShowClose>(this));
    Common::FUIVideoRed::Dispose();
}

void UIVideoRed::ShowClose(const std::any& /*param*/) {
    if (closeBtn) {
        closeBtn->self->set_visible(true);
    }
}

void UIVideoRed::OnClickOpen() {
    if (openCall) {
        // Runs a copy, so a callback that clears or replaces openCall does not destroy the
        // function while it is executing. An unset callback is skipped and the card still closes.
        auto call = openCall;
        call();
    }
    RemoveSelf();
}

void UIVideoRed::OnClickClose() {
    if (closeCall) {
        auto call = closeCall;
        call();
    }
    RemoveSelf();
}

}  // namespace diceboard
