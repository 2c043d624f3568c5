// The cash-ten order over the loopback test server: the order window at status 8 with
// its countdown, the account window, the address and cash-out requests, the short
// balance, and the result card that leads to the order's step window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CashOutWorld.h"
#include "game/activity/ActivityManager.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextInput.h"
#include "windows/cashout/UICashTen.h"
#include "windows/cashout/UICashTenAccount.h"
#include "windows/cashout/UICashTenResult.h"
#include "windows/cashout/UIRedeemLoading.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;

// Builds the activity record the tests feed the client. Status, expire and address vary from test
// to test; the video counters and expire status stay at zero and ask_day at 2, so differences in
// behaviour come from the three arguments.
ORDER_SC_ACTIVE_INFO_PROTO Info(int status, int expire, std::string address) {
    ORDER_SC_ACTIVE_INFO_PROTO info;
    info.set_status(status);
    info.set_expire(expire);
    info.set_video(0);
    info.set_video_ask(0);
    info.set_expire_status(0);
    info.set_ask_day(2);
    info.set_address(std::move(address));
    return info;
}

class CashTenTest : public CashOutWorld {
  protected:
    // The base constructor has already connected, set PP to 1000 and opened the main screen when
    // this body runs, so the activity data is put in place under a live screen.
    CashTenTest() {
        auto base = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        // 3725 seconds is 1 h (3600) + 2 min (120) + 5 s, which the order window must show as "01h
        // 02m 05s".
        base->set_clock(3725);
        base->set_active_money_clear(500);
        base->set_order_active(0);
        base->set_order_active_money(25);
        ActivityManager::Instance().Data->baseData = base;
        ORDER_SC_ACTIVE_PROTO active;
        active.set_status(8);
        // Active money is in whole units while PP is in cents: 10 here means a target of 1000
        // cents, exactly the PP that the base fixture gives.
        active.set_active_money(10);
        Send<ORDER_SC_ACTIVE_PROTO>([&](auto& m) { m = active; });
        // The first record after login is only stored.
        Send<ORDER_SC_ACTIVE_INFO_PROTO>([](auto& m) { m = Info(8, 0, ""); });
        // Proves that the stored record opened nothing, so a CashTen01 window found later comes
        // from an answered request.
        EXPECT_EQ(Window<UICashTen>("CashTen01"), nullptr);
    }
    // The main screen's PP button during the activity asks for the order; the server's
    // answer at status 8 opens the window.
    std::shared_ptr<UICashTen> OpenCashTen(const std::string& address) {
        // The answer is queued before the click because the server replies from this queue as soon
        // as the request arrives.
        answers->On<ORDER_CS_ACTIVE_INFO_PROTO>(Info(8, 0, address));
        EXPECT_TRUE(Click(main->topNode->moneyNode->redeemPPBtn->self));
        EXPECT_TRUE(Until([] { return Window<UICashTen>("CashTen01") != nullptr; }));
        // Discards the order request itself, so that a test's next Sent() or SentIds() starts with
        // what its own steps caused.
        Sent();
        return Window<UICashTen>("CashTen01");
    }
};

TEST_F(CashTenTest, WithoutAnAccountTheCashOutAsksForItThenSendsAddressAndCashOutInOrder) {
    auto window = OpenCashTen("");
    ASSERT_NE(window, nullptr);
    auto& com = *window->viewCom;
    EXPECT_EQ(com.ctrl->selectedIndex(), 0) << "status 8";
    // The full clock value is still shown because waiting with Until passes no game time; stepping
    // frames before this line could change the text.
    EXPECT_EQ(com.timeText->text(), "01h 02m 05s");
    EXPECT_EQ(com.maxNum->text(), CommonHelper::MoneyNormal(1000, false));
    EXPECT_EQ(com.c199->selectedIndex(), 1) << "1000 cents reach the threshold of 500";
    // 1000 cents of PP over a target of 10 units gives 10 of 10, a full bar.
    EXPECT_EQ(com.cashTenBar->self->value(), 10);
    EXPECT_EQ(com.cashTenBar->self->max(), 10);
    EXPECT_EQ(com.cashTenBar->titleText->text(), CommonHelper::MoneyNormal(1000, false) + "/" +
                                                     CommonHelper::MoneyNormal(1000, false));

    ASSERT_TRUE(Click(com.cashOutBtn->self));
    auto account = Window<UICashTenAccount>("CashTen02");
    ASSERT_NE(account, nullptr);
    // An empty list is firm evidence here: Sent() waits for a marker sent after the click, so a
    // request made by the click would have arrived ahead of it.
    EXPECT_TRUE(Sent().empty());
    account->addrText01->set_text("ann@example.com");
    // The second entry lacks the final "m". The mismatch must give tip 137 and leave the window
    // open with nothing stored or sent, so the same window object can be corrected and confirmed
    // again below.
    account->addrText02->set_text("ann@example.co");
    ASSERT_TRUE(Click(account->confirmBtn->self));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(137));
    EXPECT_NE(Window<UICashTenAccount>("CashTen02"), nullptr);
    DropToasts();

    account->addrText02->set_text("ann@example.com");
    ASSERT_TRUE(Click(account->confirmBtn->self));
    EXPECT_EQ(Window<UICashTenAccount>("CashTen02"), nullptr);
    EXPECT_EQ(Stored(kAccountKey), "ann@example.com");
    auto sent = Sent();
    // The size is asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, IdOf<ORDER_CS_ACTIVE_ADDRESS_PROTO>());
    EXPECT_EQ(sent[1].first, IdOf<ORDER_CS_ACTIVE_OUT_PROTO>());
    EXPECT_EQ(ORDER_CS_ACTIVE_ADDRESS_PROTO(std::span<const std::uint8_t>(sent[0].second)).address(),
              "ann@example.com");
}

TEST_F(CashTenTest, AShortBalanceSendsTheAddressAloneAndTheCashOutGivesTip151) {
    // 999 cents is one short of the target of 10 * 100.
    PlayerManager::Instance().Data->PP = 999;
    auto window = OpenCashTen("");
    ASSERT_NE(window, nullptr);
    // The fill button leads to the same account window as a cash-out without an address does in
    // the test above.
    ASSERT_TRUE(Click(window->viewCom->fillBtn->self));
    auto account = Window<UICashTenAccount>("CashTen02");
    ASSERT_NE(account, nullptr);
    account->addrText01->set_text("ann@example.com");
    account->addrText02->set_text("ann@example.com");
    ASSERT_TRUE(Click(account->confirmBtn->self));
    EXPECT_EQ(Window<UICashTenAccount>("CashTen02"), nullptr) << "it closes all the same";
    // The confirm that sends two messages at 1000 cents sends one here: the address goes out, but
    // no cash-out follows it.
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_ADDRESS_PROTO>()));

    // With the account the server now holds: one cent short is refused, the exact
    // target is cashed out.
    window = OpenCashTen("ann@example.com");
    EXPECT_EQ(window->viewCom->addrText->text(), "ann@example.com");
    ASSERT_TRUE(Click(window->viewCom->cashOutBtn->self));
    EXPECT_EQ(Toast(), CommonHelper::GetTips(151));
    EXPECT_TRUE(Sent().empty());
    DropToasts();
    // Equality is the boundary: 999 was refused with tip 151, 1000 must pass.
    PlayerManager::Instance().Data->PP = 1000;
    ASSERT_TRUE(Click(window->viewCom->cashOutBtn->self));
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_OUT_PROTO>()));
}

TEST_F(CashTenTest, TheResultCardAfterTheCashOutOpensTheOrdersStepPage) {
    auto window = OpenCashTen("ann@example.com");
    ASSERT_NE(window, nullptr);
    // The server reports the order sent (9), then its first stage (1).
    answers->On<ORDER_CS_ACTIVE_OUT_PROTO>(Info(9, 0, "ann@example.com"),
                                           Info(1, 40, "ann@example.com"));
    // One request draws both queued records. The 9 brings up the result card, and the 1 that
    // follows must not open the step page while that card is showing.
    ASSERT_TRUE(Click(window->viewCom->cashOutBtn->self));
    ASSERT_TRUE(Until([] { return Window<UICashTenResult>("CashTen03") != nullptr; }));
    EXPECT_EQ(Step(), nullptr);
    auto result = Window<UICashTenResult>("CashTen03");
    EXPECT_EQ(result->cardCom->moneyText->text(), CommonHelper::MoneyNormal(1000, false));

    // Closing the card is what moves on to the step page, and it takes the order window away as
    // well.
    ASSERT_TRUE(Click(result->closeBtn->self));
    EXPECT_EQ(Window<UICashTenResult>("CashTen03"), nullptr);
    EXPECT_EQ(Window<UICashTen>("CashTen01"), nullptr);
    auto step = Step();
    ASSERT_NE(step, nullptr);
    // Stage 1 of the order maps to page 3 of the step window.
    EXPECT_EQ(step->otherId, 3);
    EXPECT_EQ(StepPage(), 3);
    EXPECT_EQ(step->data->mold(), 1);
    EXPECT_EQ(step->data->money(), 10);
    // An expire of 40 already reads 39 on the page, while the player's stored record must still
    // hold 40, as checked below.
    EXPECT_EQ(step->stepCom->s301->text(), "00h 00m 39s");
    EXPECT_NE(step->data, nullptr);
    EXPECT_EQ(PlayerManager::Instance().Data->OrderActiveInfo->expire(), 40)
        << "the step window counts down a record of its own";
}

TEST_F(CashTenTest, AtStatusZeroTheStepPageRedeemsTheOrderBehindTheLoading) {
    answers->On<ORDER_CS_ACTIVE_INFO_PROTO>(Info(0, 0, ""));
    // The request is sent directly instead of through the PP button, so the flag is set by hand;
    // handling the answer must clear it again.
    PlayerManager::Instance().IsActivityBtn = true;
    CommonHelper::SendData(ORDER_CS_ACTIVE_INFO_PROTO{});
    ASSERT_TRUE(Until([] { return Step() != nullptr; }));
    EXPECT_NE(Window<UICashTen>("CashTen01"), nullptr) << "opened first, below the step page";
    EXPECT_FALSE(PlayerManager::Instance().IsActivityBtn);
    // The page depends on the balance: 1000 cents against 10 * 100 is enough, which selects page
    // 1.
    EXPECT_EQ(StepPage(), 1) << "1000 cents reach the target of 10";
    Sent();
    ASSERT_TRUE(Click(Step()->stepCom->s003->self));
    // The loading needs game time to finish, so frames are stepped; Until would wait without
    // advancing it. The limit is 10 seconds, or 40 frames of 0.25.
    ASSERT_TRUE(FramesUntil([] { return Window<UIRedeemLoading>("RedeemLoading") == nullptr; }));
    // Order matters: the redeem must reach the server before the order list is requested again.
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_REDEEM_PROTO>(), IdOf<ORDER_CS_LIST_PROTO>()));
    EXPECT_EQ(Window<UICashTen>("CashTen01"), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest

namespace diceboard::gametest {
namespace {

// Same course as the test above, except that the page which started the loading is gone before it
// ends. The requests must therefore not depend on the step window still being open.
TEST_F(CashTenTest, TheRedeemGoesOutEvenWhenTheStepPageClosesDuringTheLoading) {
    answers->On<ORDER_CS_ACTIVE_INFO_PROTO>(Info(0, 0, ""));
    PlayerManager::Instance().IsActivityBtn = true;
    CommonHelper::SendData(ORDER_CS_ACTIVE_INFO_PROTO{});
    ASSERT_TRUE(Until([] { return Step() != nullptr; }));
    Sent();
    ASSERT_TRUE(Click(Step()->stepCom->s003->self));
    // Without this check the wait below could succeed at once on a loading that had not opened.
    ASSERT_NE(Window<UIRedeemLoading>("RedeemLoading"), nullptr);
    // No frame is stepped between the redeem click and this one, so the page closes while the
    // loading is still at its start.
    ASSERT_TRUE(Click(Step()->stepCom->closeBtn->self));
    ASSERT_EQ(Step(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Window<UIRedeemLoading>("RedeemLoading") == nullptr; }));
    // The same two requests in the same order as when the page stays open.
    EXPECT_THAT(SentIds(),
                ElementsAre(IdOf<ORDER_CS_ACTIVE_REDEEM_PROTO>(), IdOf<ORDER_CS_LIST_PROTO>()));
    EXPECT_EQ(Window<UICashTen>("CashTen01"), nullptr);
    EXPECT_EQ(PlayerManager::Instance().IconAdFlag, 1);
}

}  // namespace
}  // namespace diceboard::gametest
