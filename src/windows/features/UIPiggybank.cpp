/*
 * Shows the savings in the activity manager's piggy bank record and asks the server to pay them
 * out. Handlers look the record up anew instead of keeping it, so a redraw shows what the manager
 * holds at that moment. A press on the withdraw button just sends a request; the amounts and pages
 * change when OnPiggybank runs RefreshData. Awake and Dispose pair the event, the timer and the
 * raised money bar.
 */
#include "windows/features/UIPiggybank.h"

#include "game/activity/ActivityManager.h"
#include "messages/ACTIVITY.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Timers.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"
#include "windows/main/UIMain.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using Click = platform::uikit::EventListener::Callback0;
using platform::uikit::Timers;

std::shared_ptr<ACTIVITY_SC_PIGGY_PROTO> Piggy() {
    const auto& data = ActivityManager::Instance().Data;
    return data ? data->PiggybankData : nullptr;
}

// The HUD money bar above the window's matte while the main window is open.
void MoneyOnTop(bool isTop) {
    auto main = std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
    if (main != nullptr) {
        main->SetMoneyTopLayer(isTop);
    }
}

}  // namespace

void UIPiggybank::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIPiggybank::Awake(std::move(go));
    if (NodeGO == nullptr || viewCom == nullptr) {
        return;
    }
    if (viewCom->closeBtn && viewCom->closeBtn->self) {
        viewCom->closeBtn->self->onClick.Add(Click::Of<&UIPiggybank::OnClickClose>(this));
    }
    MoneyOnTop(true);
    EventManager::Instance().AddEventListener(EventEnum::OnPiggybank,
                                              Plain::Of<&UIPiggybank::RefreshData>(this));
    // One second apart with a repeat count of 0, which means without end, so Dispose has to remove
    // it.
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&UIPiggybank::TimerCall>(this));
    RefreshData();
}

void UIPiggybank::Dispose() {
    MoneyOnTop(false);
    // The delegate is built from the same method and the same this as in Awake, which is how the
    // listener is found again. Left in place, it would call into a window that is gone.
    EventManager::Instance().RemoveEventListener(EventEnum::OnPiggybank,
                                                 Plain::Of<&UIPiggybank::RefreshData>(this));
    Timers::Instance().Remove(Timers::Callback::Of<&UIPiggybank::TimerCall>(this));
    ENAddition::FUIPiggybank::Dispose();
}

void UIPiggybank::RefreshData() {
    auto piggy = Piggy();
    if (piggy == nullptr || viewCom == nullptr) {
        return;  // its openers act only once the record has come
    }
    viewCom->ppNumText->set_text(CommonHelper::MoneyNormal(piggy->pp_piggy(), false));
    viewCom->amzNumText->set_text(CommonHelper::MoneyNormal(piggy->amz_piggy(), false));
    auto& state = *viewCom->stateCom;
    // piggy_get picks the page of both the state view and its button, and OnClickGet tests the
    // same value: 0 withdraws, anything else toasts.
    state.ctrl->set_selectedIndex(piggy->piggy_get());
    state.getBtn->ctrl->set_selectedIndex(piggy->piggy_get());
    state.getBtn->self->onClick.Set(Click::Of<&UIPiggybank::OnClickGet>(this));
    // Fills the countdown now rather than up to a second later at the next tick.
    TimerCall({});
}

void UIPiggybank::TimerCall(const std::any& /*param*/) {
    auto piggy = Piggy();
    if (piggy == nullptr || viewCom == nullptr) {
        return;
    }
    viewCom->timeText->set_text(CommonHelper::Int2Time(piggy->piggy_time(), "", "Completed"));
}

void UIPiggybank::OnClickGet() {
    auto piggy = Piggy();
    if (piggy == nullptr) {
        return;
    }
    if (piggy->piggy_get() != 0) {
        UITips::Instance()->ClickTips(viewCom->stateCom->getBtn->self->title(), 1);
        return;
    }
    CommonHelper::SendData(ACTIVITY_CS_PIGGY_GET_PROTO{});
}

void UIPiggybank::OnClickClose() {
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
