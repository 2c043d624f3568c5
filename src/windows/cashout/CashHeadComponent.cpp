/*
 * Keeps three things in step: the scroll position of the looping list, headIdx as the first avatar
 * in view, and the enabled state of the arrows. The arrows, the end of a scroll and the 2-second
 * timer each update headIdx and then call SetLeftRightBtn. HeadCtrl switches between the strip and
 * the big picture, and its page 1 also pauses the timer. Create wires everything up; Dispose has
 * to be called to take the repeating timer off.
 */
#include "windows/cashout/CashHeadComponent.h"

#include <fmt/format.h>

#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::Timers;
using platform::uikit::UIList;

namespace {

// Pictures are numbered from 1 with two digits: index 0 gives pic_01 and index 17 gives pic_18.
std::string Picture(int index) {
    return fmt::format("ui://ENAddition/pic_{:02}", index + 1);
}

}  // namespace

std::shared_ptr<CashHeadComponent> CashHeadComponent::Create(
    std::shared_ptr<ENAddition::FUIRedeem2_step> owner) {
    auto com = std::make_shared<CashHeadComponent>();
    com->ownel = std::move(owner);
    com->headCom = com->ownel ? com->ownel->headCom : nullptr;
    com->Start();
    return com;
}

void CashHeadComponent::Start() {
    if (headCom == nullptr || headCom->headList == nullptr) {
        return;
    }
    auto& list = *headCom->headList;
    list.SetVirtualAndLoop();
    // The renderer is set before the item count, because the virtual list draws its items through
    // it.
    list.itemRenderer = UIList::ItemRenderer::Of<&CashHeadComponent::ItemRenderer>(this);
    list.set_numItems(maxNum);
    // One step of the strip is one avatar; the gap between two comes on top.
    if (auto first = list.GetChildAt(0)) {
        list.scrollPane().scrollStep = first->width();
    }
    list.scrollPane().onScrollEnd.Add(
        EventListener::Callback0::Of<&CashHeadComponent::OnScrollEnd>(this));
    if (headCom->leftBtn) {
        headCom->leftBtn->self->onClick.Add(
            EventListener::Callback0::Of<&CashHeadComponent::OnClickLeft>(this));
    }
    if (headCom->rightBtn) {
        headCom->rightBtn->self->onClick.Add(
            EventListener::Callback0::Of<&CashHeadComponent::OnClickRight>(this));
    }
    if (ownel && ownel->bigClickArea) {
        ownel->bigClickArea->onClick.Add(
            EventListener::Callback0::Of<&CashHeadComponent::OnClickBigHead>(this));
    }
    Timers::Instance().Add(2, 0, Timers::Callback::Of<&CashHeadComponent::TimerCall>(this));
    SetLeftRightBtn();
}

void CashHeadComponent::Dispose() {
    // The timer is bound to this object and never runs out by itself, so it must go before the
    // object does.
    Timers::Instance().Remove(Timers::Callback::Of<&CashHeadComponent::TimerCall>(this));
}

void CashHeadComponent::ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item) {
    auto com = item ? item->asCom() : nullptr;
    auto loader = com ? com->GetChild("n1") : nullptr;
    if (loader == nullptr) {
        return;
    }
    if (auto picture = loader->TryAs<platform::uikit::UILoader>()) {
        picture->set_url(Picture(index));
    }
    // Stored as an int, the exact type OnClickHead asks for when it reads the index back.
    loader->data = index;
    loader->onClick.Add(EventListener::Callback::Of<&CashHeadComponent::OnClickHead>(this));
}

// With 18 avatars and 4 in view, the left arrow is off at headIdx 0 and the right one is off from
// 14 on, where 14 + 4 reaches 18.
void CashHeadComponent::SetLeftRightBtn() {
    if (headCom == nullptr) {
        return;
    }
    if (headCom->leftBtn) {
        headCom->leftBtn->self->set_enabled(headIdx > 0);
    }
    if (headCom->rightBtn) {
        headCom->rightBtn->self->set_enabled(headIdx + kVisible < maxNum);
    }
}

// Needs headCom and its list to be present. An avatar 100 wide gives a stride of 110.
double CashHeadComponent::Stride() const {
    return headCom->headList->scrollPane().scrollStep + kGap;
}

// With a stride of 110, a position of 2200 is 20 steps, and 20 % 18 gives headIdx 2. A position
// between two avatars counts as the lower step.
void CashHeadComponent::OnScrollEnd() {
    if (headCom == nullptr || headCom->headList == nullptr) {
        return;
    }
    // The list loops, so a scroll may end in a later round of the same avatars.
    headIdx = static_cast<int>(headCom->headList->scrollPane().posX() / Stride()) % maxNum;
    SetLeftRightBtn();
}

void CashHeadComponent::OnClickLeft() {
    // There is no range check here: the arrow being disabled at headIdx 0 is what keeps the index
    // from going negative.
    --headIdx;
    auto& pane = headCom->headList->scrollPane();
    pane.SetPosX(pane.posX() - Stride(), false);
    SetLeftRightBtn();
}

void CashHeadComponent::OnClickRight() {
    ++headIdx;
    auto& pane = headCom->headList->scrollPane();
    pane.SetPosX(pane.posX() + Stride(), false);
    SetLeftRightBtn();
}

void CashHeadComponent::OnClickHead(EventContext& context) {
    // The pointer form of any_cast gives null instead of throwing when the sender carries no int.
    const int* index = context.sender ? std::any_cast<int>(&context.sender->data) : nullptr;
    if (index == nullptr || ownel == nullptr) {
        return;
    }
    if (ownel->HeadCtrl) {
        ownel->HeadCtrl->set_selectedIndex(1);
    }
    if (ownel->bigHead) {
        ownel->bigHead->set_url(Picture(*index));
    }
}

// Going back to page 0 also lets TimerCall move the strip again.
void CashHeadComponent::OnClickBigHead() {
    if (ownel && ownel->HeadCtrl) {
        ownel->HeadCtrl->set_selectedIndex(0);
    }
}

void CashHeadComponent::TimerCall(const std::any& /*param*/) {
    if (ownel == nullptr || headCom == nullptr || headCom->headList == nullptr) {
        return;
    }
    if (ownel->HeadCtrl && ownel->HeadCtrl->selectedIndex() == 1) {
        return;
    }
    // Stops at the last full view and then starts over: 13 + 4 is below 18, so 13 goes to 14,
    // while 14 + 4 is not, so 14 goes to 0.
    headIdx = headIdx + kVisible < maxNum ? headIdx + 1 : 0;
    SetLeftRightBtn();
    headCom->headList->ScrollToView(headIdx, true, true);
}

}  // namespace diceboard
