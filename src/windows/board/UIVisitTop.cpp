/*
 * Fills the top bar for a visit with the target's name and laps, hides the emoji and the
 * description, and leads home through the map transition, whose callback triggers OnMainState with
 * 0.
 */
#include "windows/board/UIVisitTop.h"

#include <string>

#include "game/board/KorvanManager.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UITextField.h"
#include "shell/EventManager.h"
#include "windows/passing/UIMapPassing.h"

namespace diceboard {

void UIVisitTop::Show(int /*state*/) {
    const auto& target = KorvanManager::Instance().TargetData;
    if (otheTop != nullptr) {
        if (otheTop->ctrl) {
            otheTop->ctrl->set_selectedIndex(1);
        }
        if (otheTop->nameText) {
            // Without target data the name is blank and the laps read 0.
            otheTop->nameText->set_text(target ? target->name() : "");
        }
        if (otheTop->turnNumText) {
            otheTop->turnNumText->set_text(std::to_string(target ? target->map_turn_num() : 0));
        }
    }
    if (emoji) {
        emoji->set_visible(false);
    }
    if (descText) {
        descText->set_visible(false);
    }
}

void UIVisitTop::OnVisitBack() {
    // The transition may outlast this bar, so its callback holds a weak pointer and does nothing
    // once the bar is gone.
    std::weak_ptr<FUI> weak = weak_from_this();
    UIMapPassing::Goto([weak] {
        if (auto self = std::static_pointer_cast<UIVisitTop>(weak.lock())) {
            self->GotoCall();
        }
    });
}

void UIVisitTop::GotoCall() {
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
}

}  // namespace diceboard
