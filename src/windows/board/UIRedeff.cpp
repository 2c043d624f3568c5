/*
 * Shows a diamond amount with a button to collect it; SetData comes before the tap, because
 * OnGetClick hands the stored addDiam to a new tip panel and then removes this one.
 */
#include "windows/board/UIRedeff.h"

#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIGridEventTips.h"
#include "windows/board/GridEventTipsComponent.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

void UIRedeff::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIRedeff::Awake(std::move(go));
    if (awardCom && awardCom->getBtn && awardCom->getBtn->self) {
        awardCom->getBtn->self->onClick.Add(Click::Of<&UIRedeff::OnGetClick>(this));
    }
}

void UIRedeff::SetData(int /*value*/, int addNum) {
    addDiam = addNum;
    if (awardCom && awardCom->numText) {
        awardCom->numText->set_text(CommonHelper::DiamText(addNum, false));
    }
}

void UIRedeff::OnGetClick() {
    // Keeps the object alive to the end, as RemoveSelf may drop the last other reference.
    auto keep = shared_from_this();
    auto tip = PanelManager::Instance().ShowPanel<GridEventTipsComponent>(
        Main::FUIGridEventTips::CreateGObject(), LayerEnum::Tips, 1);
    tip->OpenNimbra(addDiam);
    RemoveSelf();
}

}  // namespace diceboard
