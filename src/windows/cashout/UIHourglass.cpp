/*
 * Runs a one-shot wait: Open shows the window and stores the action, the hook on the transition's
 * "endFlag" calls AniOverCalL, and that runs the action before closing the window.
 */
#include "windows/cashout/UIHourglass.h"

#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/RemoveRecorded.h"

namespace diceboard {

using platform::uikit::Transition;

void UIHourglass::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIHourglass::Awake(std::move(go));
    if (ctrl) {
        ctrl->set_selectedIndex(1);
    }
    if (t0) {
        t0->SetHook("endFlag", Transition::Callback::Of<&UIHourglass::AniOverCalL>(this));
    }
}

void UIHourglass::AniOverCalL() {
    // The action may close windows, this one among them; keep it alive to the end.
    auto keep = shared_from_this();
    if (loadCompleteCall) {
        // Called through a copy, so the running delegate stays valid even if the action sets or
        // clears loadCompleteCall.
        auto call = loadCompleteCall;
        call();
    }
    CloseWindow(keep);
}

std::shared_ptr<UIHourglass> UIHourglass::Open(LayerEnum layer, int panelType,
                                               platform::Delegate<void()> done) {
    // The earlier wait goes before the new one is shown, while the name can still only mean the
    // old window.
    RemoveRecorded(std::string(UIResName));
    auto glass = PanelManager::Instance().ShowPanel<UIHourglass>(CreateGObject(), layer, panelType);
    if (glass) {
        glass->loadCompleteCall = std::move(done);
    }
    return glass;
}

}  // namespace diceboard
