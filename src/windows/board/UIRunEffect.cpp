/*
 * Places the pooled gain label over a scene point, plays its jump and, when the jump ends, hides
 * the label and returns it to the pool.
 */
#include "windows/board/UIRunEffect.h"

#include "platform/uikit/UIRoot.h"
#include "shell/PoolManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::uikit::Transition;

void UIRunEffect::ShowAni(platform::scene::Vector3 pos, int addNum) {
    if (NodeGO == nullptr) {
        return;  // no label art: nothing to show, nothing to pool
    }
    const auto point = CommonHelper::W2F(pos);
    // A 100 by 40 label for point (300, 200) lands at (250, 140), so its bottom edge sits half its
    // height above the point.
    NodeGO->SetXY(point.x - 0.5 * NodeGO->width(), point.y - 1.5 * NodeGO->height());
    NodeGO->set_visible(true);
    if (iconCom && iconCom->numText) {
        iconCom->numText->set_text(FormatText("+{0}", {addNum}));
    }
    if (jumpAni) {
        jumpAni->Play(Transition::Callback::Of<&UIRunEffect::JumpEnd>(this));
    } else {
        // Without a jump transition the end step runs at once, so the label still gets back to the
        // pool.
        JumpEnd();
    }
}

void UIRunEffect::JumpEnd() {
    NodeGO->set_visible(false);
    NodeGO->set_x(-platform::uikit::UIRoot::Instance()->width());
    PoolManager::Instance().Release(std::static_pointer_cast<UIRunEffect>(shared_from_this()));
}

}  // namespace diceboard
