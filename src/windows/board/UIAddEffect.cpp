/*
 * Sends a gain icon to its counter on the money bar. SetData has to run before SetPos, since it
 * stores the target point and the counter's bump that the flight and its end use. PlayCall ends
 * both the normal flight and the case without a transition.
 */
#include "windows/board/UIAddEffect.h"

#include "ui/PanelManager.h"
#include "views/Main/FUIMainUI.h"

namespace diceboard {

using platform::uikit::Transition;
using platform::uikit::Vector2;

void UIAddEffect::SetData(KorvanEvent k, int /*v*/) {
    const bool diamonds = k == KorvanEvent::NimbraEvent || k == KorvanEvent::DIAMOND;
    // Other kinds have no counter here and leave the icon and target untouched.
    if (!diamonds && k != KorvanEvent::GOLD) {
        return;
    }
    if (iconFlag) {
        iconFlag->set_url(diamonds ? "ui://Icon/1" : "ui://Icon/2");
    }
    auto main = PanelManager::Instance().GetPanel<Main::FUIMainUI>("MainUI");
    if (main == nullptr || main->topNode == nullptr || main->topNode->moneyNode == nullptr) {
        return;
    }
    const auto& bar = *main->topNode->moneyNode;
    std::shared_ptr<platform::uikit::UIObject> icon;
    if (diamonds && bar.diamondIcon) {
        icon = bar.diamondIcon->self;
        addAni = bar.diamondIcon->addAni;
    } else if (!diamonds && bar.goldIcon) {
        icon = bar.goldIcon->self;
        addAni = bar.goldIcon->addAni;
    }
    if (icon) {
        // The target is the icon's local origin, taken once; a later move of the bar is not
        // followed.
        tagPos = icon->LocalToGlobal({0, 0});
    }
}

void UIAddEffect::SetPos(Vector2 screenPos) {
    if (NodeGO == nullptr) {
        return;
    }
    if (addEffectAni == nullptr) {
        // Without a flight the counter still bumps and the icon is removed at once.
        PlayCall();
        return;
    }
    // Both points are turned from screen space into this node's own space before the transition
    // gets them.
    const Vector2 start = NodeGO->GlobalToLocal(screenPos);
    const Vector2 end = NodeGO->GlobalToLocal(tagPos);
    addEffectAni->SetValue("Start", {start.x, start.y});
    addEffectAni->SetValue("End", {end.x, end.y});
    addEffectAni->Play(Transition::Callback::Of<&UIAddEffect::PlayCall>(this));
}

void UIAddEffect::PlayCall() {
    // Holds the object until the end of the call, as RemoveSelf may drop the last other reference.
    auto keep = shared_from_this();
    if (addAni) {
        addAni->Play();
    }
    RemoveSelf();
}

}  // namespace diceboard
