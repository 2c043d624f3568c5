// The regular cash-out order from the list to the payout, and the page the order-step
// window shows for each status and expire status, over the loopback test server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CashOutWorld.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextInput.h"
#include "shell/TextFormat.h"
#include "windows/cashout/OrderStepPage.h"
#include "windows/cashout/UIHourglass.h"
#include "windows/cashout/UIRedeemLoading.h"
#include "windows/main/MainTopComponent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;

// Builds a list answer from pairs of amount and status. Amounts are whole units here; the cards
// draw them in cents, so 1 is shown as 100 cents.
ORDER_SC_LIST_PROTO List(int mold, std::vector<std::pair<int, int>> rows) {
    ORDER_SC_LIST_PROTO list;
    list.set_mold(mold);
    std::vector<ORDER_SC_PAGE_LIST> out;
    for (auto [money, status] : rows) {
        ORDER_SC_PAGE_LIST row;
        row.set_money(money);
        row.set_status(status);
        out.push_back(row);
    }
    list.set_list(std::move(out));
    return list;
}

// The tests script the loopback server with answers->On, which sets the reply to a request type,
// and read the client's requests with Sent. Reading empties the record, so a bare Sent() call
// discards what came before, and a reply has to be scripted before the action that asks for it.
class CashOrderTest : public CashOutWorld {
  protected:
    // The click sends the list request and the window appears with the answer, hence the wait. A
    // failed wait doesn't stop the test, so callers check the result for null.
    std::shared_ptr<UICashMore> OpenList(const ORDER_SC_LIST_PROTO& list) {
        answers->On<ORDER_CS_LIST_PROTO>(list);
        EXPECT_TRUE(Click(main->topNode->moneyNode->redeemPPBtn->self));
        EXPECT_TRUE(Until([] { return Window<UICashMore>("CashMore") != nullptr; }));
        return Window<UICashMore>("CashMore");
    }
    // The order's step window as the server's answer to a request for it draws it.
    std::shared_ptr<UICashStep> Refresh(const ORDER_SC_GET_PROTO& order) {
        // This reply stays scripted, so later requests for an order get it too until a test sets
        // another.
        answers->On<ORDER_CS_GET_PROTO>(order);
        ORDER_CS_GET_PROTO get;
        get.set_mold(order.mold());
        get.set_money(order.money());
        CommonHelper::SendData(get);
        // Read after sending, which relies on the answer being handled while Until runs and not
        // inside SendData. The check is for a new record, not for new content, so refreshing with
        // an identical order also ends the wait.
        const auto before = PlayerManager::Instance().Data->OrderData;
        EXPECT_TRUE(Until([&] { return PlayerManager::Instance().Data->OrderData != before; }));
        return Step();
    }
};

TEST_F(CashOrderTest, ARegularOrderGoesFromTheListToThePayoutWithTheConfirmedAccount) {
    // The list: the header with the balance, one card per amount.
    auto list = OpenList(List(1, {{1, 0}, {10, 3}}));
    ASSERT_NE(list, nullptr);
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_LIST_PROTO>()));
    EXPECT_EQ(list->topCom->skin->selectedIndex(), 0);
    EXPECT_EQ(list->topCom->moneyText->text(), CommonHelper::MoneyNormal(1000, false));
    ASSERT_EQ(list->cardList->numItems(), 2);
    auto first = list->cardList->GetChildAt(0)->asCom();
    EXPECT_EQ(first->GetChild("moneyText")->TryAs<platform::uikit::UITextField>()->text(),
              CommonHelper::MoneyNormal(100, false));
    // The status picks the card's text page: status 0 gives page 1 for this card, status 3 gives
    // page 6 for the next.
    EXPECT_EQ(first->GetController("text")->selectedIndex(), 1);
    EXPECT_EQ(list->cardList->GetChildAt(1)->asCom()->GetController("text")->selectedIndex(), 6);

    // A card asks for its order; the answer opens the step window on the videos page.
    answers->On<ORDER_CS_GET_PROTO>(Order(1, 1, 0, 0, 0, 1, 2));
    ASSERT_TRUE(Click(list->cardList->GetChildAt(0)));
    ASSERT_TRUE(Until([] { return Step() != nullptr; }));
    auto sent = Sent();
    auto gets = Only<ORDER_CS_GET_PROTO>(sent);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].mold(), 1);
    EXPECT_EQ(gets[0].money(), 1);
    EXPECT_NE(Window<UICashMore>("CashMore"), nullptr) << "the list stays open";
    auto step = Step();
    // Stays bound to this window's component to the end of the test, so the refreshes further down
    // have to redraw this window and not replace it.
    auto& page = *step->stepCom;
    EXPECT_EQ(StepPage(), 1);
    // The order has 1 of the 2 videos it needs: the text names the 2, the bar stands at 1.
    EXPECT_EQ(page.s101->text(), FormatText(CommonHelper::GetTips(157), {2}));
    EXPECT_EQ(page.s102->self->value(), 1);

    // Videos short: the requirement as a toast. Then enough videos: the account page.
    ASSERT_TRUE(Click(page.s003->self));
    EXPECT_EQ(Toast(), page.s101->text());
    EXPECT_EQ(StepPage(), 1);
    // Dropped so that the next Toast() can't read this one again.
    DropToasts();
    step = Refresh(Order(1, 1, 0, 0, 0, 2, 2));
    // Refresh sent a request of its own, which would otherwise be counted with the later ones.
    Sent();
    ASSERT_TRUE(Click(page.s003->self));
    EXPECT_EQ(StepPage(), 2);

    // The account typed twice: a mismatch is refused, a match is stored.
    page.s201->set_text("ann@example.com");
    page.s202->set_text("ann@example.org");
    ASSERT_TRUE(Click(page.s203->self));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(137));
    EXPECT_EQ(Stored(kAccountKey), "");
    DropToasts();
    // Two empty inputs do match, so equality alone is not enough: they get a different tip, 136
    // instead of 137.
    page.s201->set_text("");
    page.s202->set_text("");
    ASSERT_TRUE(Click(page.s203->self));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(136));
    DropToasts();

    page.s201->set_text("ann@example.com");
    page.s202->set_text("ann@example.com");
    // Scripted before the confirmation: the order comes back in stage 1 with 5 seconds left.
    answers->On<ORDER_CS_PLACE_PROTO>(Order(1, 1, 1, 5, 0, 2, 2));
    ASSERT_TRUE(Click(page.s203->self));
    // The account is stored by the click itself, before the animation ends and before the order is
    // sent.
    EXPECT_EQ(Stored(kAccountKey), "ann@example.com");
    EXPECT_NE(Window<UIRedeemLoading>("RedeemLoading"), nullptr);
    EXPECT_TRUE(Only<ORDER_CS_PLACE_PROTO>(Sent()).empty()) << "not before the animation ends";
    // The animation ends after 2 s; the order goes out with the confirmed account.
    ASSERT_TRUE(FramesUntil([] { return Window<UIRedeemLoading>("RedeemLoading") == nullptr; }));
    // The end of the animation only sends the order; page 3 needs the server's answer, so it is
    // waited for separately.
    ASSERT_TRUE(Until([] { return StepPage() == 3; }));
    auto places = Only<ORDER_CS_PLACE_PROTO>(Sent());
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].mold(), 1);
    EXPECT_EQ(places[0].money(), 1);
    EXPECT_EQ(places[0].address(), "ann@example.com");
    EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 1);

    // The waiting page: 5 seconds left shows 4 at once, then runs out; one re-request at
    // zero, however long the window stays.
    EXPECT_EQ(page.s301->text(), "00h 00m 04s");
    EXPECT_EQ(page.c301->text(), FormatText(CommonHelper::GetTips(183), {2, 3}));
    // From 4 the clock reaches zero after four ticks and reads "failed", still without a request.
    // That goes out with the fifth tick, which leaves time to script its answer in between.
    Tick(4);
    EXPECT_EQ(page.s301->text(), "failed");
    EXPECT_TRUE(Only<ORDER_CS_GET_PROTO>(Sent()).empty());
    // Same stage, no time left, expire status 2: this is how the server reports a stage done.
    answers->On<ORDER_CS_GET_PROTO>(Order(1, 1, 1, 0, 2, 2, 2));
    Tick(1);
    ASSERT_TRUE(Until([] { return Box() != nullptr; }));
    // The server reports the stage done: its clock no longer reads "failed".
    EXPECT_EQ(StepPage(), 3);
    EXPECT_EQ(page.s301->text(), "Completed");
    auto again = Only<ORDER_CS_GET_PROTO>(Sent());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].money(), 1);
    // The answer also carried zero seconds. Had it started another request, these twenty ticks
    // would show it.
    Tick(20);
    EXPECT_TRUE(Only<ORDER_CS_GET_PROTO>(Sent()).empty());

    // The success box of the done stage, once; its confirmation moves the order on
    // behind the hourglass.
    auto box = Box();
    EXPECT_EQ(box->box->descText->text(), CommonHelper::GetTips(179));
    // No answer to this request is scripted, so the order stays in its stage and the test looks
    // only at what was sent.
    ASSERT_TRUE(Click(box->box->confirmBtn->self));
    EXPECT_NE(Window<UIHourglass>("Hourglass"), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Window<UIHourglass>("Hourglass") == nullptr; }));
    auto ups = Only<ORDER_CS_UP_ORDER_PROTO>(Sent());
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].mold(), 1);
    EXPECT_EQ(ups[0].money(), 1);
    EXPECT_EQ(ups[0].type(), 0);
    EXPECT_EQ(Window<UIHourglass>("Hourglass"), nullptr);

    // A later refresh of the same done stage shows no second box.
    Refresh(Order(1, 1, 1, 0, 2));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(StepPage(), 3);
}

// The window follows the order from stage to stage: each stage the server reports done
// brings its own success box, whose confirmation moves the order on, up to the payout,
// without the window being closed and opened again.
TEST_F(CashOrderTest, AnOrderIsPlayedToItsPayoutInOneWindowWithABoxForEachStage) {
    // Both tables are indexed by status - 1: stage 1 runs on page 3 and ends with tip 179, stage 4
    // runs on page 8 and ends with tip 182.
    const int tips[] = {179, 180, 181, 182};
    const int runningPages[] = {3, 5, 7, 8};
    // Each stage is given 2 seconds, so its clock really runs down in the window and the request
    // at zero comes from the window itself.
    auto window = Refresh(Order(1, 1, 1, 2, 0));
    ASSERT_NE(window, nullptr);
    for (int status = 1; status <= 4; ++status) {
        SCOPED_TRACE(::testing::Message() << "stage " << status);
        EXPECT_EQ(Step(), window) << "the same window all along";
        EXPECT_EQ(StepPage(), runningPages[status - 1]);
        // The box of the stage before must be gone, or the wait for this stage's box would end at
        // once on the old one.
        EXPECT_EQ(Box(), nullptr);
        // The stage's clock runs out; the server's answer to the re-request reports it done.
        answers->On<ORDER_CS_GET_PROTO>(Order(1, 1, status, 0, 2));
        ASSERT_TRUE(FramesUntil([] { return Box() != nullptr; }, 5));
        auto box = Box();
        EXPECT_EQ(box->box->descText->text(), CommonHelper::GetTips(tips[status - 1]));
        if (status < 4) {
            // The next stage starts running with 2 seconds, which is the state the top of the loop
            // expects.
            answers->On<ORDER_CS_UP_ORDER_PROTO>(Order(1, 1, status + 1, 2, 0));
        } else {
            // Paid out: the order starts again from the player's side.
            answers->On<ORDER_CS_UP_ORDER_PROTO>(Order(1, 1, 0, 0, 0));
        }
        // Discards the request made at zero, so that the list below is about the confirmation.
        Sent();
        // Taken before the click: the record changes when the answer to the confirmation arrives,
        // and that ends the wait.
        const auto before = PlayerManager::Instance().Data->OrderData;
        ASSERT_TRUE(Click(box->box->confirmBtn->self));
        ASSERT_TRUE(FramesUntil([&] { return PlayerManager::Instance().Data->OrderData != before; }));
        auto ups = Only<ORDER_CS_UP_ORDER_PROTO>(Sent());
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(ups[0].money(), 1);
        EXPECT_EQ(Box(), nullptr) << "one box a stage";
    }
    EXPECT_EQ(Step(), window);
    // Status 0 shows page 1 because the balance of 1000 cents covers the amount of 1, that is 100
    // cents.
    EXPECT_EQ(StepPage(), 1) << "the payout done, the balance check of the next order";
}

// Two stages in one window: the box of the first is kept from coming back, not the
// second's; and the same stage of another order has a box of its own.
TEST_F(CashOrderTest, TheSuccessBoxIsShownOncePerStageNotOncePerWindow) {
    // Each row is one refresh of the same window, in this order, since whether a box is due
    // depends on the rows before it.
    struct Case {
        ORDER_SC_GET_PROTO order;
        bool box;
    };
    // What is remembered has to include both stage and order: stage 2 gets its box after stage 1
    // had one, and the order of 10 gets one for stage 2 although the order of 1 already did.
    const Case cases[] = {
        {Order(1, 1, 1, 0, 2), true},    // stage 1 done
        {Order(1, 1, 1, 0, 2), false},   // the same again
        {Order(1, 1, 2, 30, 0), false},  // stage 2 running
        {Order(1, 1, 2, 0, 2), true},    // stage 2 done
        {Order(1, 1, 2, 0, 2), false},
        {Order(1, 10, 2, 0, 2), true},   // another order's stage 2 done
    };
    std::shared_ptr<UICashStep> window;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "refresh " << n++);
        auto step = Refresh(c.order);
        ASSERT_NE(step, nullptr);
        if (window == nullptr) {
            window = step;
        }
        EXPECT_EQ(step, window);
        EXPECT_EQ(Box() != nullptr, c.box);
        // Removed after each round, so a box found in the next round can only be a new one.
        if (auto box = Box()) {
            box->RemoveSelf();
        }
    }
}

TEST_F(CashOrderTest, TheStoredAccountFillsBothInputsAndNeverComesFromTheRequirementText) {
    // The account has to be in the store before the window is drawn, since drawing is what fills
    // the inputs.
    platform::settings::StoredSettings::Instance().SetString(kAccountKey, "stored@example.com");
    auto step = Refresh(Order(1, 1, 0, 0, 0, 3, 3));
    ASSERT_NE(step, nullptr);
    auto& page = *step->stepCom;
    EXPECT_EQ(page.s201->text(), "stored@example.com");
    EXPECT_EQ(page.s202->text(), "stored@example.com");
    ASSERT_TRUE(Click(page.s003->self));
    answers->On<ORDER_CS_PLACE_PROTO>(Order(1, 1, 1, 60, 0));
    // Confirmed without typing: the filled inputs match each other and pass the same check as
    // typed ones.
    ASSERT_TRUE(Click(page.s203->self));
    // Longer than the 2 second animation, after which the order is sent.
    Tick(3);
    auto places = Only<ORDER_CS_PLACE_PROTO>(Sent());
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].address(), "stored@example.com");
    // The requirement text is on the same component, so this rules out an address read from the
    // wrong field.
    EXPECT_NE(places[0].address(), page.s101->text());
}

// A clock that is already at zero when drawn differs from one that runs out on screen: it reads
// "failed" and sends nothing. If it did ask, a server that keeps answering zero would be asked
// over and over.
TEST_F(CashOrderTest, ARunOutCountdownAtTheRefreshAsksNothing) {
    Refresh(Order(1, 1, 1, 0, 0));
    Sent();
    EXPECT_EQ(StepPage(), 3);
    EXPECT_EQ(Step()->stepCom->s301->text(), "failed");
    Tick(5);
    EXPECT_TRUE(Only<ORDER_CS_GET_PROTO>(Sent()).empty());
}

TEST_F(CashOrderTest, AStageClockAtZeroReadsCompletedWhenDoneAndFailedOtherwise) {
    struct Case {
        int status;
        int page;
        const char* field;
    };
    // Each stage has its clock in a differently named field, so the field is fetched by name from
    // the page's component.
    const Case cases[] = {{1, 3, "s301"}, {2, 5, "s501"}, {3, 7, "s702"}, {4, 8, "s802"}};
    for (const Case& c : cases) {
        // 0 is a stage still waiting, 2 one that is done; the seconds are zero in both, so the
        // expire status alone decides the word.
        for (const int expireStatus : {0, 2}) {
            SCOPED_TRACE(::testing::Message() << "status " << c.status << ", expire status "
                                              << expireStatus);
            auto step = Refresh(Order(1, 10, c.status, 0, expireStatus));
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(StepPage(), c.page);
            auto field = step->stepCom->self->GetChild(c.field)->TryAs<platform::uikit::UITextField>();
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), expireStatus == 2 ? "Completed" : "failed");
            // A done stage may have put up its box; it is removed together with the window so that
            // the next round starts from an empty screen.
            if (auto box = Box()) {
                box->RemoveSelf();
            }
            step->RemoveSelf();
        }
    }
}

TEST_F(CashOrderTest, TheLapsedPagesRetryWithTheOrdersKind) {
    // Expire status 1 marks a lapsed stage. Kind 2 and amount 10 are used so that a request filled
    // with default values would be noticed.
    Refresh(Order(2, 10, 2, 0, 1));
    EXPECT_EQ(StepPage(), 6);
    ASSERT_TRUE(Click(Step()->stepCom->s602->self));
    // This retry waits behind the hourglass, so time has to pass before the request is out. The
    // check on page 9 below is sent by the click at once.
    Tick(2);
    auto again = Only<ORDER_CS_REDEEM_AGAIN_PROTO>(Sent());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].mold(), 2);
    EXPECT_EQ(again[0].money(), 10);
    EXPECT_EQ(again[0].type(), 0);

    Refresh(Order(2, 10, 4, 0, 1));
    EXPECT_EQ(StepPage(), 9);
    // Clears the refresh's request and those of the first half before the second button is
    // pressed.
    Sent();
    ASSERT_TRUE(Click(Step()->stepCom->s901->self));
    auto check = Only<ORDER_CS_CHECK_AGAIN_PROTO>(Sent());
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0].money(), 10);
    EXPECT_EQ(check[0].type(), 0);
}

TEST_F(CashOrderTest, TheCashTenCardLeadsThePPListOnlyWhileItsOrderIsUnderWay) {
    struct Case {
        int mold;
        int activeStatus;  // -1: no record yet
        bool card;
    };
    // The card needs kind 1 and an active status from 1 to 7: 0 and 8 are just outside, a missing
    // record counts as none, and kind 2 never gets it.
    const Case cases[] = {{1, -1, false}, {1, 0, false}, {1, 1, true}, {1, 7, true},
                          {1, 8, false},  {2, 3, false}, {2, 7, false}};
    ORDER_SC_ACTIVE_PROTO active;
    active.set_status(2);
    active.set_active_money(10);
    Send<ORDER_SC_ACTIVE_PROTO>([&](auto& m) { m = active; });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mold " << c.mold << ", status " << c.activeStatus);
        auto& data = *PlayerManager::Instance().Data;
        // Reset first, so that the rows with -1 really run without a record and don't inherit the
        // one of the row before.
        data.OrderActiveInfo = nullptr;
        if (c.activeStatus >= 0) {
            data.OrderActiveInfo = std::make_shared<ORDER_SC_ACTIVE_INFO_PROTO>();
            data.OrderActiveInfo->set_status(c.activeStatus);
        }
        auto list = Window<UICashMore>("CashMore");
        // The list is removed at the end of each round, so it is opened again here by a request
        // whose answer has this round's kind.
        if (list == nullptr) {
            answers->On<ORDER_CS_LIST_PROTO>(List(c.mold, {{1, 0}, {5, 2}}));
            CommonHelper::SendData(ORDER_CS_LIST_PROTO{});
            ASSERT_TRUE(Until([] { return Window<UICashMore>("CashMore") != nullptr; }));
            list = Window<UICashMore>("CashMore");
        }
        Send<ORDER_SC_LIST_PROTO>([&](auto& m) { m = List(c.mold, {{1, 0}, {5, 2}}); });
        ASSERT_EQ(list->cardList->numItems(), c.card ? 3 : 2);
        Sent();
        // The card takes index 0 and moves the rows down by one. The last row is therefore at 2
        // with the card and at 1 without, and in both cases it must ask for its own amount, 5.
        ASSERT_TRUE(Click(list->cardList->GetChildAt(c.card ? 2 : 1)));
        auto gets = Only<ORDER_CS_GET_PROTO>(Sent());
        ASSERT_EQ(gets.size(), 1u);
        EXPECT_EQ(gets[0].money(), 5);
        EXPECT_EQ(gets[0].mold(), c.mold);
        if (c.card) {
            auto first = list->cardList->GetChildAt(0)->asCom();
            EXPECT_EQ(first->GetChild("moneyText")->TryAs<platform::uikit::UITextField>()->text(),
                      CommonHelper::MoneyNormal(1000, false));
            // The card doesn't ask for an order as the rows do; its click sends the request for
            // the active record, and nothing else.
            ASSERT_TRUE(Click(first));
            EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
        }
        list->RemoveSelf();
    }
}

TEST_F(CashOrderTest, TheAvatarStripStandsStillUnderTheBigAvatarAndWrapsAfterTheLastFour) {
    // 600 seconds keep the order's clock far from zero during the ten seconds of ticks below, so
    // the page doesn't change under the strip.
    auto step = Refresh(Order(1, 1, 1, 600, 0));
    ASSERT_NE(step, nullptr);
    auto& strip = *step->headList;
    auto& page = *step->stepCom;
    // At index 0 there is nothing to the left. The strip moves on by one every 2 seconds, which
    // makes the button live.
    EXPECT_FALSE(page.headCom->leftBtn->self->enabled());
    Tick(2);
    EXPECT_EQ(strip.headIdx, 1);
    EXPECT_TRUE(page.headCom->leftBtn->self->enabled());

    auto avatar = page.headCom->headList->GetChildAt(0)->asCom()->GetChild("n1");
    ASSERT_TRUE(Click(avatar));
    EXPECT_EQ(page.HeadCtrl->selectedIndex(), 1);
    EXPECT_FALSE(page.bigHead->url().empty());
    // Long enough for two steps, so a strip that kept moving would stand at 3.
    Tick(4);
    EXPECT_EQ(strip.headIdx, 1) << "still while the big avatar shows";
    ASSERT_TRUE(Click(page.bigClickArea));
    EXPECT_EQ(page.HeadCtrl->selectedIndex(), 0);

    // Set by hand to skip the way there: 13 steps to 14, the last position, and the next step goes
    // back to 0.
    strip.headIdx = 13;
    Tick(2);
    EXPECT_EQ(strip.headIdx, 14);
    EXPECT_FALSE(page.headCom->rightBtn->self->enabled()) << "the last four in view";
    Tick(2);
    EXPECT_EQ(strip.headIdx, 0);
}

// One table of (status, expire status) to page, through the window: the balance at the
// amount exactly and one cent short, every server stage running and lapsed, the shared
// page 8, and statuses past the last page.
TEST_F(CashOrderTest, OrdersAtTheEndsOfTheIntegerRangeDrawTheirAmountsSaturated) {
    constexpr int kTop = 2147483647;
    // Written as a subtraction because 2147483648 doesn't fit an int, so it can't be negated as an
    // int literal.
    constexpr int kBottom = -kTop - 1;
    struct Case {
        int mold, money, status;
        int cents;  // the card's amount as it is drawn
    };
    // Amounts become cents by a factor of 100 and stop at the ends of the range. 21474836 gives
    // 2147483600 and still fits; 21474837 would give 2147483700, which is above 2147483647.
    const Case cases[] = {
        {kBottom, kBottom, kTop, kBottom},
        {kTop, kTop, 1, kTop},
        {1, 21474836, 0, 2147483600},  // the largest whole amount that fits in cents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mold " << c.mold << ", money " << c.money);
        auto step = Refresh(Order(c.mold, c.money, c.status, 30, 0));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->stepCom->cardCom->moneyText->text(),
                  CommonHelper::MoneyNormal(c.cents, false));
    }
    PanelManager::Instance().Remove(std::string("CashStep"));
    // The list has to take the same extremes as kind and amounts; here it is enough that both
    // cards are there.
    auto list = OpenList(List(kBottom, {{kTop, 0}, {kBottom, 1}}));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cardList->numItems(), 2);
}

TEST_F(CashOrderTest, ThePageOfEachStatusAndExpireStatus) {
    // filled tells whether the page's texts are set. It is true for statuses 0 to 4 and false for
    // the later ones.
    struct Case {
        int status;
        int expireStatus;
        int balance;  // cents of the PP balance
        int page;
        bool filled;
    };
    // Status 0 goes by the balance and ignores the expire status. Stages 1 to 4 run on pages 3, 5,
    // 7 and 8, and a lapse moves each to the page after its own, so page 8 serves stage 3 lapsed
    // and stage 4 running. From status 5 on the page is the status plus 1, up to 9: 7 gives 8, 12
    // gives 9.
    const Case cases[] = {
        {0, 0, 1000, 1, true},  // exactly the amount of 10
        {0, 0, 999, 0, true},   // one cent short
        {0, 1, 1000, 1, true},  {0, 1, 999, 0, true},
        {1, 0, 0, 3, true},     {1, 1, 0, 4, true},   {1, 2, 0, 3, true},
        {2, 0, 0, 5, true},     {2, 1, 0, 6, true},
        {3, 0, 0, 7, true},     {3, 1, 0, 8, true},
        {4, 0, 0, 8, true},     {4, 1, 0, 9, true},
        {5, 0, 0, 6, false},    {7, 1, 0, 8, false},
        {8, 0, 0, 9, false},    {9, 0, 0, 9, false},  {12, 1, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.status << ", expire status "
                                          << c.expireStatus << ", balance " << c.balance);
        // The rule is checked alone first and then through the window, so a failure shows whether
        // the rule or the drawing is wrong.
        EXPECT_EQ(OrderStepPage::Of(c.status, c.expireStatus, c.balance, 10),
                  (OrderStepPage{c.page, c.filled}));
        // Set before the refresh, because the balance counts at the moment the answer is drawn.
        PlayerManager::Instance().Data->PP = c.balance;
        auto step = Refresh(Order(1, 10, c.status, 30, c.expireStatus));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(StepPage(), c.page);
        // The card has its own pages, one for each status up to 9, so 12 shows page 9 there as
        // well.
        EXPECT_EQ(step->stepCom->cardCom->ctrl->selectedIndex(), std::min(c.status, 9));
        if (c.page == 0) {
            EXPECT_EQ(step->stepCom->s002->text->text(),
                      CommonHelper::MoneyNormal(c.balance, false) + "/" +
                          CommonHelper::MoneyNormal(1000, false));
        }
        // Page 8 has text for stage 4 but none for status 7, although both show the same page.
        if (c.status == 7) {
            EXPECT_EQ(step->stepCom->c801->text(), "") << "a page past the stages sets no text";
        }
        if (c.status == 4 && c.expireStatus == 0) {
            EXPECT_EQ(step->stepCom->c801->text(), FormatText(CommonHelper::GetTips(183), {0, 3}));
        }
        if (auto box = Box()) {
            box->RemoveSelf();
        }
        step->RemoveSelf();
    }
}

}  // namespace
}  // namespace diceboard::gametest

namespace diceboard::gametest {
namespace {

// The step window's back button stays live while a wait plays over it; what the player
// confirmed before the wait must leave all the same once the wait is over.
TEST_F(CashOrderTest, ClosingTheStepWindowDuringAWaitLosesNoConfirmedRequest) {
    // confirm acts on the open window up to the point where the named wait appears; check then
    // looks at what was sent once the wait is over.
    struct Case {
        const char* what;
        ORDER_SC_GET_PROTO order;
        // An ASSERT in these functions returns only from the function itself, so the loop checks
        // for the wait window again before it goes on.
        std::function<void(UICashStep&)> confirm;  // up to the wait
        const char* wait;
        std::function<void(const std::vector<std::pair<std::int64_t, sproto::Bytes>>&)> check;
    };
    const Case cases[] = {
        {"the account confirmed for the order's placing",
         Order(1, 1, 0, 0, 0, 2, 2),
         [this](UICashStep& step) {
             auto& page = *step.stepCom;
             ASSERT_TRUE(Click(page.s003->self));
             page.s201->set_text("ann@example.com");
             page.s202->set_text("ann@example.com");
             ASSERT_TRUE(Click(page.s203->self));
         },
         "RedeemLoading",
         [](const auto& sent) {
             auto places = Only<ORDER_CS_PLACE_PROTO>(sent);
             ASSERT_EQ(places.size(), 1u);
             EXPECT_EQ(places[0].mold(), 1);
             EXPECT_EQ(places[0].money(), 1);
             EXPECT_EQ(places[0].address(), "ann@example.com");
             EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 1);
         }},
        {"the success box confirmed",
         Order(2, 5, 1, 0, 2),
         [this](UICashStep&) {
             ASSERT_NE(Box(), nullptr);
             ASSERT_TRUE(Click(Box()->box->confirmBtn->self));
         },
         "Hourglass",
         [](const auto& sent) {
             auto ups = Only<ORDER_CS_UP_ORDER_PROTO>(sent);
             ASSERT_EQ(ups.size(), 1u);
             EXPECT_EQ(ups[0].mold(), 2);
             EXPECT_EQ(ups[0].money(), 5);
             EXPECT_EQ(ups[0].type(), 0);
         }},
        {"a lapsed stage redeemed again",
         Order(1, 10, 2, 0, 1),
         [this](UICashStep& step) { ASSERT_TRUE(Click(step.stepCom->s602->self)); },
         "Hourglass",
         [](const auto& sent) {
             auto again = Only<ORDER_CS_REDEEM_AGAIN_PROTO>(sent);
             ASSERT_EQ(again.size(), 1u);
             EXPECT_EQ(again[0].mold(), 1);
             EXPECT_EQ(again[0].money(), 10);
             EXPECT_EQ(again[0].type(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the 1 checked after the account case was set by that case.
        PlayerManager::Instance().IconAdFlag = 0;
        auto step = Refresh(c.order);
        ASSERT_NE(step, nullptr);
        Sent();
        c.confirm(*step);
        ASSERT_NE(PanelManager::Instance().GetFUI(c.wait), nullptr);
        // Closed while the wait is still showing. The request has not been looked at yet; it must
        // come out right without the window.
        ASSERT_TRUE(Click(step->stepCom->closeBtn->self));
        ASSERT_EQ(Step(), nullptr) << "the back button closed the window under the wait";
        // Gives up the test's own hold on the window. As long as it was held the window could not
        // be destroyed, and a wait that depends on it would go unnoticed.
        step.reset();
        ASSERT_TRUE(FramesUntil([&] { return PanelManager::Instance().GetFUI(c.wait) == nullptr; }));
        c.check(Sent());
        // The end of the wait must not call back into the closed window; such a call would leave
        // this text in the log.
        EXPECT_FALSE(log.Contains("delegate called after its target was destroyed"));
    }
}

}  // namespace
}  // namespace diceboard::gametest
