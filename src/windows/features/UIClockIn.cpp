/*
 * Shows the state of the four-day clock-in and sends the day's request a second after the tap.
 * Awake keeps the shared activity data, binds the buttons and listens for OnActivityClock; that
 * event, the style picker and the address page all lead back to RefreshData, which reads the
 * record and the stored settings afresh each time. OnClickSign only moves the picture and starts a
 * timer. The request itself leaves from the static AniOverCall, reached through a file-level timer
 * target that does not depend on the window being open.
 */
#include "windows/features/UIClockIn.h"

#include <algorithm>

#include "game/ServerValue.h"
#include "game/activity/ActivityManager.h"
#include "messages/ACTIVITY.h"
#include "platform/core/Delegate.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIAddress.h"
#include "views/ENAddition/FUIWatchStyle.h"
#include "windows/cashout/UIAddressPage.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/features/UIWatchStyle.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using Click = platform::uikit::EventListener::Callback0;
using platform::settings::StoredSettings;
using platform::uikit::Timers;

constexpr const char* kWindowName = "ClockIn2";
constexpr int kDays = 4;
constexpr int kVideosForLastDay = 10;

// The clock-in request's timer belongs to no window, so a close right after the tap
// still sends it; one target means a second tap within the second restarts it.
class ClockInRequest : public std::enable_shared_from_this<ClockInRequest> {
  public:
    static const std::shared_ptr<ClockInRequest>& Get() {
        // Made on first use and kept until the program ends, so adding and removing the timer both
        // name the same target.
        static const auto instance = std::make_shared<ClockInRequest>();
        return instance;
    }
    void Run(const std::any& param) { UIClockIn::AniOverCall(param); }
    Timers::Callback Callback() { return Timers::Callback::Of<&ClockInRequest::Run>(this); }
};

}  // namespace

void UIClockIn::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIClockIn2::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    activityData = ActivityManager::Instance().Data;
    closeBtn->self->onClick.Add(Click::Of<&UIClockIn::OnClickClose>(this));
    signBtn->self->onClick.Add(Click::Of<&UIClockIn::OnClickSign>(this));
    redeemBtn->self->onClick.Add(Click::Of<&UIClockIn::OnClickRedeem>(this));
    styleBtn->self->onClick.Add(Click::Of<&UIClockIn::OnClickWatchStyle>(this));
    addressBtn->self->onClick.Add(Click::Of<&UIClockIn::OnClickWatchAddrees>(this));
    EventManager::Instance().AddEventListener(EventEnum::OnActivityClock,
                                              Plain::Of<&UIClockIn::RefreshData>(this));
    // Draws at once from the record already held instead of waiting for the next event.
    RefreshData();
}

void UIClockIn::Dispose() {
    // Must name the same event and the same method as in Awake, since that pair identifies the
    // listener to take off.
    EventManager::Instance().RemoveEventListener(EventEnum::OnActivityClock,
                                                 Plain::Of<&UIClockIn::RefreshData>(this));
    ENAddition::FUIClockIn2::Dispose();
}

void UIClockIn::RefreshData() {
    const auto clock = activityData ? activityData->clockData : nullptr;
    if (clock == nullptr) {
        return;  // the window needs the clock-in record; its openers come after it
    }
    auto& settings = StoredSettings::Instance();
    // A stored -1, or nothing stored, means no style is chosen; style 0 already counts as a
    // choice.
    styleBtn->ctrl->set_selectedIndex(settings.GetInt("WatchStyle", -1) != -1 ? 1 : 0);
    addressBtn->ctrl->set_selectedIndex(settings.GetString("Address1231").empty() ? 0 : 1);

    // Both conditions are needed: after the fourth clock-in the button stays off even on a new
    // day, when today_clock is 0 again.
    const bool can = clock->today_clock() == 0 && clock->clock_in() < kDays;
    signBtn->self->set_touchable(can);
    signBtn->self->set_enabled(can);

    // Four days make three steps: clock_in 1 puts the bar at 0, 2 at 1 and 4 at the full 3.
    signBar->self->set_max(3);
    signBar->self->set_value(SaturatingAdd(clock->clock_in(), -1));

    if (can) {
        clockAni->SetAutoPlay(true, -1);
    } else {
        clockAni->SetAutoPlay(false);
        clockAni->Stop();
    }

    // The picture jumps to its state; only a clock-in tapped now animates its piece.
    auto& runtime = platform::uikit::UIRuntime::Get();
    runtime.controllerTweenEffects = false;
    // The picture's page is one less than the days done and stops at 3, so clock_in 2 selects page
    // 1, and 4 or more selects page 3.
    puzzleCom->ctrl->set_selectedIndex(std::min(SaturatingAdd(clock->clock_in(), -1), 3));
    puzzleCom->day1->Stop();
    puzzleCom->day2->Stop();
    puzzleCom->day3->Stop();
    // The flag belongs to the shared UI runtime, not to this window, so it has to be put back
    // before anything else changes a controller.
    runtime.controllerTweenEffects = true;

    // Four days alone do not open the prize page; while clock_rate is still 0 the window stays on
    // the clock-in page.
    const bool prize = clock->clock_in() >= kDays && clock->clock_rate() != 0;
    ctrl->set_selectedIndex(prize ? 1 : 0);
    if (prize) {
        // clock_rate counts hundredths of a percent: 2550 fills 2550 of 10000 on the bar and is
        // divided by 100.0 to 25.5 for the title.
        videoBar->self->set_max(10000);
        videoBar->self->set_value(clock->clock_rate());
        videoBar->title->set_text(FormatText("{0}%", {clock->clock_rate() / 100.0}));
    }
}

void UIClockIn::OnClickSign() {
    const auto clock = activityData ? activityData->clockData : nullptr;
    if (clock == nullptr) {
        return;
    }
    const auto base = activityData->baseData;
    const int videos = base ? base->daily_video() : 0;
    // Three days done means this tap would be the fourth. With 7 videos watched the box shows the
    // 7 and nothing is sent; a missing base record counts as 0 videos and also stops here.
    if (clock->clock_in() == kDays - 1 && videos < kVideosForLastDay) {
        UIBox::Instance()->Show(FormatText(CommonHelper::GetTips(146), {videos}), nullptr,
                                nullptr);
        return;
    }
    // The page is taken from clock_in without the -1 used in RefreshData, so it runs one day ahead
    // of the record: with 1 day done the tap selects page 1, the same page RefreshData picks once
    // the record says 2.
    puzzleCom->ctrl->set_selectedIndex(std::min(clock->clock_in(), 3));
    Timers::Instance().Add(1, 1, ClockInRequest::Get()->Callback());
}

void UIClockIn::AniOverCall(const std::any& /*param*/) {
    // Uses no window member, which is what lets it run after the window has closed.
    Timers::Instance().Remove(ClockInRequest::Get()->Callback());
    CommonHelper::SendData(ACTIVITY_CS_CLOCK_PROTO{});
    UITips::Instance()->ClickTips(149);
}

void UIClockIn::OnClickRedeem() {
    const auto clock = activityData ? activityData->clockData : nullptr;
    if (clock == nullptr) {
        return;
    }
    // Only a toast is shown here, no request is sent: 148 before the fourth clock-in, then 177
    // while the rate is 0 and 178 once it is not.
    if (clock->clock_in() > 3) {
        UITips::Instance()->ClickTips(clock->clock_rate() != 0 ? 178 : 177);
    } else {
        UITips::Instance()->ClickTips(148);
    }
}

void UIClockIn::OnClickWatchStyle() {
    auto style = PanelManager::Instance().ShowPanel<UIWatchStyle>(
        ENAddition::FUIWatchStyle::CreateGObject(), LayerEnum::Panel, 3);
    // The picker may finish loading after this window is gone; the weak pointer turns the call
    // into nothing then and does not keep the window alive.
    std::weak_ptr<FUI> weak = weak_from_this();
    style->loadCompleteCall = [weak] {
        if (auto window = std::static_pointer_cast<UIClockIn>(weak.lock())) {
            window->RefreshData();
        }
    };
}

void UIClockIn::OnClickWatchAddrees() {
    auto page = PanelManager::Instance().ShowPanel<UIAddressPage>(
        ENAddition::FUIAddress::CreateGObject(), LayerEnum::Panel, 3);
    if (page) {
        // Lets the page have this window redrawn, so that the address button is set again from the
        // stored address.
        page->RefreshStateCall = Plain::Of<&UIClockIn::RefreshData>(this);
    }
}

void UIClockIn::OnClickClose() {
    // Holds the window until the method ends, whatever references closing it lets go.
    auto keep = shared_from_this();
    CloseWindow(keep);
    // Another window recorded under the name goes with this one; with none left there is
    // nothing more to close, and a second close event would move the start-up pop-ups on
    // by one more.
    auto& panels = PanelManager::Instance();
    if (panels.GetFUI(kWindowName) != nullptr) {
        panels.Remove(std::string(kWindowName));
    }
}

}  // namespace diceboard
