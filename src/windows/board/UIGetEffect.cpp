/*
 * Flies one reward icon from a start point to a counter and removes the window on arrival. The
 * icon is hidden in Awake and stays so through its delay, until a hook at the start of the flight
 * shows it. SetData needs the view from Awake: it sets the path of the transition and then plays
 * it. If the view has no transition, the landing follows at once.
 */
#include "windows/board/UIGetEffect.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIMainUI.h"

namespace diceboard {

using platform::uikit::Transition;
using platform::uikit::UIObject;
using platform::uikit::Vector2;

void UIGetEffect::Awake(std::shared_ptr<UIObject> go) {
    Main::FUIGetEffect::Awake(std::move(go));
    SetMaskFullScreen(false);
    if (iconCom && iconCom->self) {
        // Otherwise the icon would stand still at its start point while it waits for its turn.
        iconCom->self->set_visible(false);
    }
}

void UIGetEffect::SetData(int idx, Vector2 start, int propId,
                          const std::shared_ptr<UIObject>& target) {
    index = idx;
    if (NodeGO == nullptr) {
        return;
    }
    if (iconCom && iconCom->iconLoder) {
        iconCom->iconLoder->set_url(fmt::format("ui://Icon/{}", propId));
    }
    if (iconCom && iconCom->self) {
        iconCom->self->SetXY(start.x, start.y);
    }
    // A given target always wins. The main window's counters are looked up only without one, and
    // any kind other than 4 or 5 is logged and sent to the diamond counter.
    std::shared_ptr<UIObject> tag = target;
    if (tag == nullptr) {
        auto main = PanelManager::Instance().GetPanel<Main::FUIMainUI>("MainUI");
        if (main && main->topNode && main->topNode->moneyNode) {
            const auto& bar = *main->topNode->moneyNode;
            if (propId == 4) {
                tag = bar.goldIcon ? bar.goldIcon->self : nullptr;
            } else {
                if (propId != 5) {
                    platform::Log::Errorf(" GetEffect propId Error  {0}", propId);
                }
                tag = bar.diamondIcon ? bar.diamondIcon->self : nullptr;
            }
        }
    }
    if (effAni == nullptr) {
        OnLanded();
        return;
    }
    // The target belongs to another part of the screen, so its place is converted into this
    // window's coordinates, the same ones `start` uses.
    const Vector2 end = CommonHelper::T2F(NodeGO, tag);
    // Both labels get the same point, and all three values and the hook must be in place before
    // Play.
    effAni->SetValue("startPos1", {start.x, start.y});
    effAni->SetValue("startPos2", {start.x, start.y});
    effAni->SetValue("endPos", {end.x, end.y});
    effAni->SetHook("startPos1", Transition::Callback::Of<&UIGetEffect::ShowIcon>(this));
    // Plays once after the delay: index 0 leaves at once, index 3 after 0.15 s.
    effAni->Play(1, idx * kStagger, Transition::Callback::Of<&UIGetEffect::OnLanded>(this));
}

void UIGetEffect::ShowIcon() {
    if (iconCom && iconCom->self) {
        iconCom->self->set_visible(true);
    }
}

void UIGetEffect::OnLanded() {
    // RemoveSelf may drop the last reference, so the window is held until the callback has
    // returned.
    auto keep = shared_from_this();
    RemoveSelf();
}

}  // namespace diceboard
