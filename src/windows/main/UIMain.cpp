/*
 * Runs the main screen's window: Awake builds the top, bottom and arrow components and the skin
 * picker on the bound layout nodes, then hooks up buttons, controllers and transitions. Later
 * calls mostly move controller pages: BottomCtrl switches the bottom bar, and the exit handler
 * announces the outcome through EventManager before using BottomCtrl to leave the list. The money
 * bar is a single node that SetMoneyTopLayer moves between the top bar and the Tips layer.
 */
#include "windows/main/UIMain.h"

#include "game/activity/OpenManager.h"
#include "game/activity/RedPointManager.h"
#include "game/board/MapManager.h"
#include "game/board/PropManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Transition.h"
#include "shell/EventManager.h"
#include "game/SoundManager.h"
#include "game/CommonHelper.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIGetFreeAD.h"
#include "windows/features/UIGetFreeAD.h"
#include "windows/main/ArrowFlagComponent.h"
#include "windows/main/MainBottomComponent.h"
#include "windows/main/MainTopComponent.h"
#include "windows/main/ThemeComponent.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Transition;

void UIMain::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIMainUI::Awake(std::move(go));
    // Without NodeGO the child nodes used below cannot be relied on, so nothing is built and
    // isInited is not set.
    if (NodeGO == nullptr) {
        platform::Log::Error("[UIMain] no main window: the Main package is not loaded");
        return;
    }
    SetMaskFullScreen(false);
    SoundManager::Instance().Init();
    LayerManager::Instance().ClearLayer(LayerEnum::Tips);

    bottomCom = MainBottomComponent::Create(mainBottom->bottomNode);
    topCom = MainTopComponent::Create(topNode);

    auto& list = *mainBottom->bottomList;
    list.exitBtn->self->onClick.Add(EventListener::Callback0::Of<&UIMain::OnClickExit>(this));
    themeNode = list.themeNode->AddComponent<ThemeComponent>();
    list.ctrl->onChanged.Add(EventListener::Callback0::Of<&UIMain::OnChangeButtomList>(this));

    _arrowFlagCom = ArrowFlagComponent::Create(*this);

    // Either transition may be missing from the layout; whichever exists reports its "EndCall"
    // label to SetPlayeCall, which raises OnShowBottom.
    for (const auto& transition : {mainBottom->t0, mainBottom->t1}) {
        if (transition) {
            transition->SetHook("EndCall", Transition::Callback::Of<&UIMain::SetPlayeCall>(this));
        }
    }

    freeAdBtn->self->onClick.Add(EventListener::Callback::Of<&UIMain::OnClickFreeAd>(this));
    RedPointManager::Instance().RegisterNode(freeAdBtn->self, RedType::FreeAD, RedType::None);
    if (auto badge = RedPointManager::Instance().GetRedItem(RedType::FreeAD)) {
        badge->SetOff(-40, 40);
    }

    // The frames move from this window to the Top layer. Their place is worked out before
    // AddChild, while they still have their old parent, and applied afterwards so that they do not
    // jump on screen.
    if (auto top = LayerManager::Instance().GetLayer(LayerEnum::Top)) {
        for (const auto& frame : {leftFrame, rightFrame}) {
            if (frame) {
                auto place = CommonHelper::T2F(top, frame);
                top->AddChild(frame);
                frame->SetXY(place.x, place.y);
            }
        }
    }

    // Set last, so whoever reads the flag finds the components and handlers above in place.
    isInited = true;
}

// The components can be null when Awake returned early. They are disposed before the base class,
// while the nodes they were created on are still bound.
void UIMain::Dispose() {
    if (topCom) {
        topCom->Dispose();
    }
    if (bottomCom) {
        bottomCom->Dispose();
    }
    if (_arrowFlagCom) {
        _arrowFlagCom->Dispose();
    }
    Main::FUIMainUI::Dispose();
}

int UIMain::MainBottomPage() const {
    // Answers 0 while the bottom bar or its controller is not bound, so it can be asked before
    // Awake has run.
    return mainBottom && mainBottom->ctrl ? mainBottom->ctrl->selectedIndex() : 0;
}

void UIMain::SetMoneyTopLayer(bool isTop) {
    auto& money = *topNode->moneyNode;
    int page = 0;
    // Page 0 is the bar in its normal place, 1 the lifted bar, 2 the lifted bar with the piggy
    // icon, chosen when entry 15 is visible in OpenManager.
    if (isTop) {
        page = OpenManager::Instance().GetVisible(15) ? 2 : 1;
    }
    money.ctrl->set_selectedIndex(page);
    money.piggyIcon->self->set_visible(page == 2);
    std::shared_ptr<platform::uikit::UIComponent> parent =
        isTop ? LayerManager::Instance().GetLayer(LayerEnum::Tips) : topNode->self;
    // With no target layer the bar stays under its present parent, though its page has already
    // changed.
    if (parent == nullptr) {
        return;
    }
    // Must be computed before AddChild, which changes the parent that the current position is
    // relative to.
    auto place = CommonHelper::T2F(parent, money.self);
    parent->AddChild(money.self);
    money.self->SetXY(place.x, place.y);
}

void UIMain::BottomCtrl(int idx, int type) {
    auto& list = *mainBottom->bottomList;
    if (idx == 1) {
        list.ctrl->set_selectedIndex(type);
        if (type == 0) {
            // Inner page 1 is the themes tab. The explicit refresh rebuilds the picker even if the
            // list already stood on page 0 and no page change is reported.
            list.themeNode->thenmeBtns->ctrl->set_selectedIndex(1);
            if (themeNode) {
                themeNode->RefreshData(false);
            }
        }
    }
    mainBottom->ctrl->set_selectedIndex(idx);
    // The exit button is hidden while mapState is 4 and is judged again on each call, whatever idx
    // is.
    list.exitBtn->self->set_visible(MapManager::Instance().mapState != 4);
}

// On a list page other than 0 leaving resets the prop state. On page 0 it raises the change event
// of the tab being left: themes for inner page 1, grid otherwise. The type passed to BottomCtrl
// has no effect here, as it is read only when idx is 1.
void UIMain::OnClickExit() {
    auto& list = *mainBottom->bottomList;
    if (list.ctrl->selectedIndex() != 0) {
        PropManager::Instance().ResetState();
    } else {
        const bool themes = list.themeNode->thenmeBtns->ctrl->selectedIndex() == 1;
        if (themes) {
            EventManager::Instance().TriggerEvent(EventEnum::OnThemeChange);
        } else {
            EventManager::Instance().TriggerEvent(EventEnum::OnGridChange);
        }
    }
    BottomCtrl(2, 0);
}

void UIMain::OnChangeButtomList() {
    if (mainBottom->bottomList->ctrl->selectedIndex() == 0 && themeNode) {
        themeNode->RefreshData(false);
    }
}

void UIMain::OnClickFreeAd(EventContext& /*context*/) {
    if (!OpenManager::Instance().GetVisible(16)) {
        return;
    }
    PanelManager::Instance().ShowPanel<UIGetFreeAD>(ENAddition::FUIGetFreeAD::CreateGObject(),
                                                    LayerEnum::Panel, 3);
}

void UIMain::SetPlayeCall() {
    EventManager::Instance().TriggerEvent(EventEnum::OnShowBottom);
}

}  // namespace diceboard
