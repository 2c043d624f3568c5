// The clock-in window and the watch style: the pages drawn from the clock-in record, the
// fourth clock-in's video condition, the request a second after the tap (also when the
// window closed meanwhile), the redeem toasts, one close event per close, and the watch
// style stored only once it is confirmed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DailyWorld.h"
#include "messages/ORDER.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIProgressBar.h"
#include "windows/cashout/UIAddressPage.h"
#include "windows/cashout/UIHourglass.h"
#include "windows/common/UIBox.h"
#include "windows/features/UIClockIn.h"
#include "windows/features/UIWatchStyle.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plays the server by pushing clock-in records and video counts, opens the windows directly and
// lets time pass with Seconds. What a window shows is read from its controls, while requests,
// toasts and stored settings show what a tap has really done.
class ClockInTest : public DailyWorld {
  protected:
    // A first data message with no videos watched, so that the windows have a daily count to read
    // before a test sets its own.
    ClockInTest() { Videos(0); }

    // Pushes a whole record: the number of clock-ins, whether today's is done (1) or not (0), and
    // the rate in ten-thousandths, so 2500 stands for 25%. A window that is already open redraws
    // from it.
    static void Clock(int clockIn, int today, int rate) {
        Send<ACTIVITY_SC_CLOCK_PROTO>([&](auto& m) {
            m.set_clock_in(clockIn);
            m.set_today_clock(today);
            m.set_clock_rate(rate);
        });
    }
    static void Videos(int daily) {
        Send<ACTIVITY_SC_DATA_PROTO>([&](auto& m) { m.set_daily_video(daily); });
    }
    // Returns the window just created instead of looking it up by name, which lets a test hold two
    // of them at once.
    static std::shared_ptr<UIClockIn> OpenClockIn() {
        return PanelManager::Instance().ShowPanel<UIClockIn>(
            ENAddition::FUIClockIn2::CreateGObject(), LayerEnum::Panel, 3);
    }
    // Each close event of that window name.
    void CountCloses(const std::string& name) {
        // The listener hears the close of every window and counts those with the wanted name. It
        // holds the counter and the name by value, so it does not depend on the fixture being
        // alive.
        EventManager::Instance().AddEventListener(
            EventEnum::OnCloseView,
            platform::Delegate<void(std::string)>::Lambda(
                [count = closes, name](std::string closed) { *count += closed == name ? 1 : 0; }));
    }
    // Shared with the listener, which outlives the test's own part of the fixture.
    std::shared_ptr<int> closes = std::make_shared<int>(0);
};

// Opens a fresh window for each record, so every row tests the first drawing and not a redraw.
TEST_F(ClockInTest, ThePagesFollowTheClockInRecord) {
    struct Case {
        int clockIn, today, rate;
        double bar;
        int picture;
        bool can;
        int page;
        const char* title;  // the prize bar's, on page 1
    };
    // Bar and picture are one less than the number of clock-ins: 0 gives -1, 2 gives 1 and 4 gives
    // 3. The button is on while today's clock-in is open and fewer than four are done. The row 4/0
    // still shows page 0; the prize page comes with 4/1.
    const Case cases[] = {
        {0, 0, 0, -1, -1, true, 0, nullptr},
        {2, 0, 0, 1, 1, true, 0, nullptr},
        {2, 1, 0, 1, 1, false, 0, nullptr},
        {4, 0, 0, 3, 3, false, 0, nullptr},
        {4, 1, 2500, 3, 3, false, 1, "25%"},
        {4, 1, 1234, 3, 3, false, 1, "12.34%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clockIn << "/" << c.today << "/" << c.rate);
        Clock(c.clockIn, c.today, c.rate);
        auto window = OpenClockIn();
        EXPECT_EQ(window->signBar->self->value(), c.bar);
        EXPECT_EQ(window->signBar->self->max(), 3);
        EXPECT_EQ(window->puzzleCom->ctrl->selectedIndex(), c.picture);
        EXPECT_EQ(window->signBtn->self->enabled(), c.can);
        EXPECT_EQ(window->clockAni->playing(), c.can);
        EXPECT_EQ(window->ctrl->selectedIndex(), c.page);
        if (c.title != nullptr) {
            // The bar takes the raw rate against 10000 and the title turns it into a percentage:
            // 1234 becomes 12.34%, while 2500 is written 25% without decimals.
            EXPECT_EQ(window->videoBar->self->value(), c.rate);
            EXPECT_EQ(window->videoBar->self->max(), 10000);
            EXPECT_EQ(window->videoBar->title->text(), c.title);
        }
        Close("ClockIn2");
    }
}

// Checks both sides of the limit in one window: 9 videos bring the box, 10 let the tap through.
// The count is read at the tap, so the window need not be opened again.
TEST_F(ClockInTest, TheFourthClockInNeedsTenVideosWatchedToday) {
    Clock(3, 0, 0);
    Videos(9);
    auto window = OpenClockIn();
    ASSERT_TRUE(Click(window->signBtn->self));
    auto box = Window<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), "Watch 10 videos today to clock in. Today you watched 9.");
    // Longer than the one second a request waits, so an empty list means that none was started.
    Seconds(2);
    EXPECT_THAT(ReceivedIds(), IsEmpty());

    Videos(10);
    ASSERT_TRUE(Click(window->signBtn->self));
    // Three clock-ins are drawn as picture 2; the tap moves it on to 3 at once, before the request
    // has even left.
    EXPECT_EQ(window->puzzleCom->ctrl->selectedIndex(), 3);  // the next piece shows
    EXPECT_THAT(ReceivedIds(), IsEmpty());  // a second later
    Seconds(1);
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ACTIVITY_CS_CLOCK_PROTO>()));
    EXPECT_THAT(Toasts(), ElementsAre("Clocked in! See you tomorrow."));

    Clock(4, 1, 0);  // the server's answer redraws
    EXPECT_FALSE(window->signBtn->self->enabled());
    EXPECT_FALSE(window->clockAni->playing());
}

// The delayed request must not depend on the window. Two taps leave one pending wait, and the
// close does not cancel it, so exactly one request arrives.
TEST_F(ClockInTest, AClockInTappedJustBeforeClosingIsStillSentOnce) {
    Clock(1, 0, 0);
    auto window = OpenClockIn();
    ASSERT_TRUE(Click(window->signBtn->self));
    ASSERT_TRUE(Click(window->signBtn->self));  // the second tap restarts the wait
    ASSERT_TRUE(Click(window->closeBtn->self));
    // Lets go of the test's own pointer, so that the test is not what keeps the closed window
    // alive during the wait.
    window = nullptr;
    Seconds(2);
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ACTIVITY_CS_CLOCK_PROTO>()));
}

// The rows follow the order in which the reasons count: fewer than four clock-ins comes before the
// rate, then a rate of 0, and any row past both gets the encouraging text.
TEST_F(ClockInTest, TheRedeemButtonOnlyToasts) {
    struct Case {
        int clockIn, rate;
        const char* toast;
    };
    const Case cases[] = {
        {2, 0, "Clock in four times before you redeem."},
        {4, 0, "Your cash-out rate is 0 today. Clock in again tomorrow."},
        {4, 2500, "Your cash reward is growing. Keep going!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        Clock(c.clockIn, 1, c.rate);
        auto window = OpenClockIn();
        ASSERT_TRUE(Click(window->redeemBtn->self));
        EXPECT_THAT(Toasts(), ElementsAre(c.toast));
        // Each round expects exactly one toast, so the last one must not stay in the list.
        ClearToasts();
        Close("ClockIn2");
    }
    // Checked after all the rounds: none of the three cases asks the server for anything.
    EXPECT_THAT(ReceivedIds(), IsEmpty());
}

// Counts events, not windows, because an opener that redraws on the close event would do so twice
// if it fired twice.
TEST_F(ClockInTest, OneCloseFiresOneCloseEvent) {
    CountCloses("ClockIn2");
    Clock(1, 0, 0);
    auto window = OpenClockIn();
    ASSERT_TRUE(Click(window->closeBtn->self));
    EXPECT_EQ(*closes, 1);
    EXPECT_EQ(Window<UIClockIn>("ClockIn2"), nullptr);

    // With a second clock-in window beside the recorded one, closing it closes both.
    auto first = OpenClockIn();
    auto second = OpenClockIn();
    *closes = 0;
    ASSERT_TRUE(Click(second->closeBtn->self));
    // One event for each of the two windows, not two for the same one.
    EXPECT_EQ(*closes, 2);
    EXPECT_EQ(Window<UIClockIn>("ClockIn2"), nullptr);
    // The lookup by name knows just the recorded window, so the layer itself is searched for a
    // leftover.
    EXPECT_EQ(OnLayer(LayerEnum::Panel, "ClockIn2"), 0);
}

// The style is stored before any window opens, so both draw it from the start: the button's page 1
// means that a style is stored, and the style window shows page 2 for the stored 2.
TEST_F(ClockInTest, AStoredWatchStyleLocksTheStyleWindow) {
    settings().SetInt("WatchStyle", 2);
    Clock(4, 1, 0);
    auto clockIn = OpenClockIn();
    EXPECT_EQ(clockIn->styleBtn->ctrl->selectedIndex(), 1);
    EXPECT_EQ(clockIn->addressBtn->ctrl->selectedIndex(), 0);
    ASSERT_TRUE(Click(clockIn->styleBtn->self));
    auto style = Window<UIWatchStyle>("WatchStyle");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->ctrl->selectedIndex(), 2);
    EXPECT_FALSE(style->confirmBtn->self->enabled());
    for (const auto& button : {style->colorBtn01->self, style->colorBtn04->self,
                               style->sizeStyleBtn01->self, style->sizeStyleBtn02->self}) {
        EXPECT_FALSE(button->touchable());
    }
}

// Goes through the real form, from the texts to its confirm button, and then looks at the clock-in
// window that stayed open underneath.
TEST_F(ClockInTest, TheAddressButtonOpensTheAddressFormAndShowsAStoredAddress) {
    Clock(4, 1, 0);
    auto clockIn = OpenClockIn();
    EXPECT_EQ(clockIn->addressBtn->ctrl->selectedIndex(), 0) << "no address stored";
    ASSERT_TRUE(Click(clockIn->addressBtn->self));
    auto page = Window<UIAddressPage>("Address");
    ASSERT_NE(page, nullptr);
    auto& form = *page->viewNode;
    form.firstNameText->set_text("Ann");
    form.lastNameText->set_text("Lee");
    form.streetAddressText->set_text("12 Main St, Apt 4");
    form.emailText->set_text("ann@example.com");
    form.phoneText->set_text("+1 555 0100");
    ASSERT_TRUE(Click(form.confirmBtn->self));
    // Waits at most ten seconds and stops as soon as the hourglass has gone, so the test does not
    // fix how long it runs. The check after the loop fails if it was still there at the end.
    for (int i = 0; i < 10 && Window<UIHourglass>("Hourglass") != nullptr; ++i) {
        Seconds(1);
    }
    EXPECT_EQ(Window<UIHourglass>("Hourglass"), nullptr);
    // Back from the form, the clock-in window shows that an address is stored; the prize
    // is not claimed by it.
    EXPECT_EQ(clockIn->addressBtn->ctrl->selectedIndex(), 1);
    EXPECT_FALSE(settings().GetString("Address1231").empty());
    // Looks for this one message and lets any other pass.
    for (const auto& [id, body] : Received()) {
        EXPECT_NE(id, IdOf<ORDER_CS_PUZZLE_OUT_PROTO>());
    }
}

// A tap on a colour changes the page of the open window and nothing else. The third button gives
// page 2, as the colours count from 0.
TEST_F(ClockInTest, AColourTapClosedWithoutConfirmingChangesNothing) {
    Clock(4, 1, 0);
    auto clockIn = OpenClockIn();
    ASSERT_TRUE(Click(clockIn->styleBtn->self));
    auto style = Window<UIWatchStyle>("WatchStyle");
    ASSERT_TRUE(Click(style->colorBtn03->self));
    EXPECT_EQ(style->ctrl->selectedIndex(), 2);
    ASSERT_TRUE(Click(style->closeBtn->self));
    EXPECT_FALSE(settings().HasKey("WatchStyle"));
    EXPECT_EQ(clockIn->styleBtn->ctrl->selectedIndex(), 0);

    ASSERT_TRUE(Click(clockIn->styleBtn->self));
    // Looked up again, since the pointer from before belongs to the closed window.
    style = Window<UIWatchStyle>("WatchStyle");
    EXPECT_EQ(style->ctrl->selectedIndex(), 0);  // open again, on the first colour
    EXPECT_TRUE(style->confirmBtn->self->enabled());
    EXPECT_TRUE(style->colorBtn03->self->touchable());
}

// First tries the size that is refused, then a valid choice, in the same window. The refusal must
// leave no waiting state behind, or the second confirm could not work.
TEST_F(ClockInTest, AConfirmedColourIsStoredAfterTheWaitAndLocksTheWindow) {
    Clock(4, 1, 0);
    auto clockIn = OpenClockIn();
    ASSERT_TRUE(Click(clockIn->styleBtn->self));
    auto style = Window<UIWatchStyle>("WatchStyle");

    ASSERT_TRUE(Click(style->sizeStyleBtn02->self));  // the second size cannot be had
    ASSERT_TRUE(Click(style->confirmBtn->self));
    // Compared with the button's own tip text, so the wording is not repeated here.
    EXPECT_THAT(Toasts(), ElementsAre(style->sizeStyleBtn02->tipText->text()));
    EXPECT_EQ(style->loadingCtrl->selectedIndex(), 0);
    ClearToasts();

    // The refused size is still selected, so the first one has to be chosen again before
    // confirming.
    ASSERT_TRUE(Click(style->sizeStyleBtn01->self));
    ASSERT_TRUE(Click(style->colorBtn04->self));
    ASSERT_TRUE(Click(style->confirmBtn->self));
    EXPECT_EQ(style->loadingCtrl->selectedIndex(), 1);
    // During the wait nothing is stored yet.
    EXPECT_FALSE(settings().HasKey("WatchStyle"));
    Seconds(2);
    // The fourth colour is stored as 3. The default of -1 makes a missing key fail here instead of
    // passing for a colour.
    EXPECT_EQ(settings().GetInt("WatchStyle", -1), 3);
    EXPECT_EQ(style->loadingCtrl->selectedIndex(), 0);
    EXPECT_FALSE(style->confirmBtn->self->enabled());
    EXPECT_FALSE(style->colorBtn01->self->touchable());
    EXPECT_THAT(Toasts(), ElementsAre("Style saved."));
    EXPECT_EQ(clockIn->styleBtn->ctrl->selectedIndex(), 1);  // its opener redrew
}

// The badge is looked up once and then watched while records arrive: it shows while today's
// clock-in is open and hides once it is done, with no need to open the main window again.
TEST_F(ClockInTest, TheClockInButtonOpensTheWindowAndItsBadgeFollowsTheRecord) {
    Clock(1, 0, 0);
    OpenMain();
    auto badge = RedPointManager::Instance().GetRedItem(RedType::ClockIn);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->redNode->visible());
    Clock(2, 1, 0);
    EXPECT_FALSE(badge->redNode->visible());
    Clock(2, 0, 0);  // a new day
    EXPECT_TRUE(badge->redNode->visible());
    ASSERT_TRUE(Click(main->mainBottom->bottomNode->inCBtn->self));
    EXPECT_NE(Window<UIClockIn>("ClockIn2"), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest
