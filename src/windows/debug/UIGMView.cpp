/*
 * Runs a debug panel whose buttons send grant requests to the server or change locally stored
 * switches. Awake binds the handlers and shows the stored state; the grant buttons all go through
 * Send, while the review and language choices are stored first and then followed by an offer to
 * quit. Tapping the panel's background often enough within one timed window flips the test flag in
 * the shared map record, and RefreshTest then brings this panel and the main panel in line with
 * it. Dispose has to cancel that window's timer, because its callback is bound to this view.
 */
#include "windows/debug/UIGMView.h"

#include <cstdlib>

#include "game/ads/VideoManager.h"
#include "game/board/KorvanManager.h"
#include "messages/KORVAN.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIButton.h"
#include "game/GameManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIMainUI.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UIBox.h"
#include "windows/debug/GMAccess.h"

namespace diceboard {

using platform::Log;
using platform::settings::StoredSettings;
using platform::uikit::EventContext;
using platform::uikit::UIButton;
using platform::uikit::UIObject;
using Click = platform::uikit::EventListener::Callback0;
using Touch = platform::uikit::EventListener::Callback;
using Timers = platform::uikit::Timers;

namespace {

// The button object of a nested button view, if bound.
template <class View>
std::shared_ptr<UIButton> ButtonOf(const std::shared_ptr<View>& view) {
    return view ? view->self : nullptr;
}

// Returns null while the manager has no data, so callers check the record before using it.
std::shared_ptr<KORVAN_SC_MAP_PROTO> MapRecord() {
    const auto& data = KorvanManager::Instance().Data;
    return data ? data->map : nullptr;
}

}  // namespace

void UIGMView::Awake(std::shared_ptr<UIObject> go) {
    ENAddition::FUIGMView::Awake(std::move(go));
    // Without a node object, no handler is bound and no stored state is shown.
    if (NodeGO == nullptr) {
        return;
    }
    auto& settings = StoredSettings::Instance();
    if (auto button = ButtonOf(closeBtn)) {
        button->onClick.Add(Click::Of<&UIGMView::OnClickClose>(this));
    }
    if (inviteText) {
        inviteText->set_text(settings.GetString("inviteCode"));
    }
    if (auto button = ButtonOf(jumpAdBtn)) {
        button->onClick.Add(Click::Of<&UIGMView::OnClickJumpAD>(this));
        button->set_selected(VideoManager::Instance().JumpAD);
    }
    if (auto button = ButtonOf(reviewBtn)) {
        button->onClick.Add(Click::Of<&UIGMView::OnClickReview>(this));
        button->set_selected(settings.GetInt("Review20220118") == 1);
    }
    const std::pair<std::shared_ptr<UIButton>, Click> commands[] = {
        {ButtonOf(addPPBtn), Click::Of<&UIGMView::OnClickAddPP>(this)},
        {ButtonOf(addAmzBtn), Click::Of<&UIGMView::OnClickAddAmz>(this)},
        {ButtonOf(addVideo100Btn), Click::Of<&UIGMView::OnClickAddVideo100>(this)},
        {ButtonOf(addVideo50Btn), Click::Of<&UIGMView::OnClickAddVideo50>(this)},
        {ButtonOf(addVideo1Btn), Click::Of<&UIGMView::OnClickAddVideo1>(this)},
        {ButtonOf(addPuzzle100Btn), Click::Of<&UIGMView::OnClickAddPuzzle100>(this)},
        {ButtonOf(addPuzzle50Btn), Click::Of<&UIGMView::OnClickAddPuzzle50>(this)},
        {ButtonOf(addPuzzle1Btn), Click::Of<&UIGMView::OnClickAddPuzzle1>(this)},
        {ButtonOf(diceBtn), Click::Of<&UIGMView::OnClickDice>(this)},
        {ButtonOf(adFreeBtn), Click::Of<&UIGMView::OnClickAdFree>(this)},
    };
    // Buttons that the layout lacks come back from ButtonOf as null and are skipped.
    for (const auto& [button, handler] : commands) {
        if (button) {
            button->onClick.Add(handler);
        }
    }
    if (testText) {
        // The label stays hidden when there is no map record, just as when the flag is 0.
        auto map = MapRecord();
        testText->set_visible(map != nullptr && map->is_test() == 1);
    }
    if (self) {
        self->onClick.Add(Touch::Of<&UIGMView::OpenCMD>(this));
    }
    if (ctrl) {
        // Set without its change event, so opening the panel stores nothing.
        ctrl->SetSelectedIndexSilently(settings.GetInt("LangBR", 0));
        ctrl->onChanged.Add(Click::Of<&UIGMView::OnClickBR>(this));
    }
    if (GameManager::Instance().IsReview()) {
        for (const auto& button : {ButtonOf(langBtn01), ButtonOf(langBtn02)}) {
            if (button) {
                button->set_enabled(false);
            }
        }
    }
}

void UIGMView::Dispose() {
    // Taps may have left a one-shot timer pending; it is removed first so that it cannot call into
    // a disposed view.
    Timers::Instance().Remove(Timers::Callback::Of<&UIGMView::JudgeOpen>(this));
    ENAddition::FUIGMView::Dispose();
}

// One message object is reused for every grant. Both fields are overwritten on each call, so
// Send(6, 1) after Send(4, 50000) carries nothing over from the earlier type or amount.
void UIGMView::Send(int type, int num) {
    sendProto.set_type(type);
    sendProto.set_num(num);
    CommonHelper::SendData(sendProto);
}

void UIGMView::OnClickAddPP() {
    Send(4, 50000);
}
void UIGMView::OnClickAddAmz() {
    Send(5, 50000);
}
void UIGMView::OnClickAddVideo100() {
    Send(6, 100);
}
void UIGMView::OnClickAddVideo50() {
    Send(6, 50);
}
void UIGMView::OnClickAddVideo1() {
    Send(6, 1);
}
void UIGMView::OnClickAddPuzzle100() {
    Send(7, 100);
}
void UIGMView::OnClickAddPuzzle50() {
    // The button's name says 50; the grant it stands for is 10.
    Send(7, 10);
}
void UIGMView::OnClickAddPuzzle1() {
    Send(7, 1);
}
void UIGMView::OnClickDice() {
    Send(8, 50);
}
void UIGMView::OnClickAdFree() {
    Send(9, 20);
}

void UIGMView::OnClickJumpAD() {
    auto& video = VideoManager::Instance();
    // The flag flips only with GM access. Otherwise it is forced to false, and the write below
    // then stores 0 even if 1 was stored before.
    if (GMAccess::IsGm()) {
        video.JumpAD = !video.JumpAD;
    } else {
        Log::Warning("[GM] the advert skip is off for this server entry");
        video.JumpAD = false;
    }
    StoredSettings::Instance().SetInt("JumpAD", video.JumpAD ? 1 : 0);
    // The toggle flipped itself on the tap; it shows the switch as it now stands.
    if (auto button = ButtonOf(jumpAdBtn)) {
        button->set_selected(video.JumpAD);
    }
}

void UIGMView::OnClickReview() {
    auto button = ButtonOf(reviewBtn);
    // Stores the toggle's state as it stands after the tap, and 0 if the button is missing. Awake
    // reads the same key back to set the toggle.
    StoredSettings::Instance().SetInt("Review20220118", button && button->selected() ? 1 : 0);
    AskToQuit();
}

void UIGMView::OnClickBR() {
    // The value is saved before the quit prompt appears, so it is kept even if the prompt is not
    // accepted.
    StoredSettings::Instance().SetInt("LangBR", ctrl ? ctrl->selectedIndex() : 0);
    AskToQuit();
}

void UIGMView::AskToQuit() {
    UIBox::Instance()->Show(
        kQuitText, [] { platform::app::Application::Instance().Quit(); }, nullptr);
}

void UIGMView::OnClickClose() {
    CloseWindow(shared_from_this());
}

void UIGMView::OpenCMD(EventContext& context) {
    // Taps on the panel's buttons bubble up to here; only the panel itself counts, so
    // granting something five times does not switch the test map as well.
    for (auto o = context.initiator; o != nullptr && o != self; o = o->parent()) {
        // The walk goes from the tapped object up through its parents and stops before the panel
        // itself, so a tap on an icon inside a button is ignored too.
        if (o->TryAs<UIButton>() != nullptr) {
            return;
        }
    }
    clickTime += 1;
    // Only the first tap starts the timer. Later taps do not extend it, so the whole series has to
    // fit into one window of kTapSeconds.
    if (clickTime == 1) {
        Timers::Instance().Add(kTapSeconds, 1, Timers::Callback::Of<&UIGMView::JudgeOpen>(this));
    }
    // Enough taps settle the series at once instead of waiting for the timer to run out.
    if (clickTime >= kTaps) {
        JudgeOpen({});
    }
}

// Reached from the timer or directly from the tap that completes the series. Either way the count
// returns to zero, and with too few taps that is all that happens.
void UIGMView::JudgeOpen(const std::any& /*param*/) {
    // On the direct path the timer is still pending. Left in place, it could fire during the next
    // series and clear its count early.
    Timers::Instance().Remove(Timers::Callback::Of<&UIGMView::JudgeOpen>(this));
    if (clickTime > kTaps - 1) {
        CommonHelper::SendData(KORVAN_CS_CHANGE_TEST_PROTO{});
        if (auto map = MapRecord()) {
            // Flips the flag between its two values: 0 gives |0 - 1| = 1, and 1 gives |1 - 1| = 0.
            // The local record changes right after the message is sent, without using a reply.
            map->set_is_test(std::abs(map->is_test() - 1));
        }
        RefreshTest();
    }
    clickTime = 0;
}

void UIGMView::RefreshTest() {
    auto map = MapRecord();
    // A missing record counts as 0, which hides the label and selects page 0 on the main panel.
    const int isTest = map != nullptr ? map->is_test() : 0;
    if (testText) {
        testText->set_visible(isTest == 1);
    }
    auto main =
        std::dynamic_pointer_cast<Main::FUIMainUI>(PanelManager::Instance().GetFUI("MainUI"));
    // The cast gives null when the main panel is absent or of another type; this panel's own label
    // has been updated by then.
    if (main == nullptr) {
        return;
    }
    if (main->testCtrl) {
        main->testCtrl->set_selectedIndex(isTest);
    }
    // Focus moves to the main panel's text field only when the flag is now on.
    if (isTest == 1 && main->gmText) {
        main->gmText->RequestFocus();
    }
}

}  // namespace diceboard
