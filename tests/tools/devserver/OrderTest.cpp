// The dev server's cash-out orders: the list of a balance, an order from its asking to
// the payout through the timed stages, the refusals, the cash-ten order and the
// phone-puzzle order with its address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;

// Gives each test a running server and one new player. The tests move the inherited `now` to let a
// stage's time pass, so none of them waits.
class OrderTest : public DevServerTest {
  protected:
    OrderTest() {
        OneEventBoard(kPlainCell);
        Start();
        NewPlayer();
    }
    // Asks for the order of one amount, where the mold picks the balance. This has to come before
    // Place(): the server gives no answer to the placing of an order that was not asked for, and
    // videos do not count toward it either.
    Answers Get(int mold, int money) {
        ORDER_CS_GET_PROTO get;
        get.set_mold(mold);
        get.set_money(money);
        return Send(get);
    }
    // Places an order already asked for. The payout account goes in the address field.
    Answers Place(int mold, int money, const std::string& account) {
        ORDER_CS_PLACE_PROTO place;
        place.set_mold(mold);
        place.set_money(money);
        place.set_address(account);
        return Send(place);
    }
    // Asks to move an order on to its next stage. The type says which order is meant: 0 the
    // regular one of this mold and amount, 3 the cash-ten order, 4 the phone order, each answered
    // with its own message.
    Answers Up(int mold, int money, int type) {
        ORDER_CS_UP_ORDER_PROTO up;
        up.set_mold(mold);
        up.set_money(money);
        up.set_type(type);
        return Send(up);
    }
    // The address as JSON text. The street holds a comma, so a reader that split on commas would
    // go wrong, and the style is checked later in the player's state. The email is inserted as it
    // is, so it must not hold quotes or backslashes.
    static std::string Address(const std::string& email) {
        return R"({"firstName":"Ann","lastName":"Lee","streetAddress":"12 Main St, Apt 4","email":")" +
               email + R"(","phone":"555","style":2})";
    }
    // Looks for the text anywhere in any line logged so far, so a negative check also covers the
    // steps before it.
    bool Logged(const std::string& text) const {
        for (const auto& line : logLines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OrderTest, TheListOffersEachAmountWithItsOrdersStatus) {
    ORDER_CS_LIST_PROTO ask;
    ask.set_mold(2);
    auto list = Send(ask).One<ORDER_SC_LIST_PROTO>();
    EXPECT_EQ(list.mold(), 2);
    std::vector<int> amounts;
    for (const auto& row : list.list()) {
        amounts.push_back(row.money());
        EXPECT_EQ(row.status(), 0);
    }
    EXPECT_THAT(amounts, ElementsAre(1, 10, 50, 100));
    // Molds 1 and 2 are the two balances; any other is met with silence, not with an empty list.
    ask.set_mold(3);
    EXPECT_TRUE(Send(ask).frames.empty());
}

// Follows one order through four timed stages of 60, 120, 300 and 600 seconds. Each needs an
// up-order after its time has run out; the time alone changes expire_status but not the status.
TEST_F(OrderTest, AnOrderRunsItsStagesOnTheClockToThePayout) {
    auto asked = Get(1, 1).One<ORDER_SC_GET_PROTO>();
    EXPECT_EQ(asked.status(), 0);
    EXPECT_EQ(asked.video_ask(), 0);
    EXPECT_TRUE(Get(1, 7).frames.empty()) << "an amount not on offer";

    auto placed = Place(1, 1, "ann@example.com");
    // An amount of 1 costs 100 of the balance, so the balance counts in hundredths; the cash-ten
    // order below costs 1000 in the same way.
    EXPECT_EQ(placed.One<PLAYERINFO_SC_MONEY_PROTO>().pp(), rules.startPP - 100);
    // The list behind the step window hears of it too, after the new balance.
    EXPECT_THAT(placed.Ids(), ElementsAre(2501, 8006, 8008));
    EXPECT_EQ(placed.One<ORDER_SC_LIST_PROTO>().list()[0].status(), 1);
    auto order = placed.One<ORDER_SC_GET_PROTO>();
    EXPECT_EQ(order.status(), 1);
    EXPECT_EQ(order.expire(), 60);
    EXPECT_EQ(order.expire_status(), 0);
    EXPECT_EQ(Player().orders.accounts.at({1, 1}), "ann@example.com");
    EXPECT_FALSE(Logged("ann@example.com")) << "the account is never logged";

    // The stage's time runs down; an up-order before it is done changes nothing.
    now += 59;
    EXPECT_EQ(Get(1, 1).One<ORDER_SC_GET_PROTO>().expire(), 1);
    EXPECT_EQ(Up(1, 1, 0).One<ORDER_SC_GET_PROTO>().status(), 1);
    now += 1;
    order = Get(1, 1).One<ORDER_SC_GET_PROTO>();
    EXPECT_EQ(order.expire(), 0);
    EXPECT_EQ(order.expire_status(), 2);

    // The times of stages 2 to 4, found at status - 2: status 3 takes index 1, which is 300
    // seconds. The clock moves on at the end of each round, so the next up-order finds its stage
    // just finished.
    const int seconds[] = {120, 300, 600};
    for (int status = 2; status <= 4; ++status) {
        order = Up(1, 1, 0).One<ORDER_SC_GET_PROTO>();
        EXPECT_EQ(order.status(), status);
        EXPECT_EQ(order.expire(), seconds[status - 2]);
        EXPECT_EQ(order.queue(), status == 3 ? 12 : 0);
        now += seconds[status - 2];
    }
    // After the last stage the order is paid out and the amount is on offer again.
    // The step window gets the order back from its start, so it leaves its last stage.
    auto paid = Up(1, 1, 0);
    EXPECT_THAT(paid.Ids(), ElementsAre(8006, 8008));
    auto list = paid.One<ORDER_SC_LIST_PROTO>();
    EXPECT_EQ(list.list()[0].status(), 0);
    auto again = paid.One<ORDER_SC_GET_PROTO>();
    EXPECT_EQ(again.status(), 0);
    EXPECT_EQ(again.money(), 1);
    EXPECT_EQ(again.expire_status(), 0);
    // The order's record stays and goes back to status 0, while the entry of its account is
    // removed.
    EXPECT_EQ(Player().orders.regular.at({1, 1}).status, 0);
    EXPECT_EQ(Player().orders.accounts.count({1, 1}), 0u) << "the account is dropped";
}

// One video counts toward every open order at once. Of the six sent here, the order of 10 takes
// five, all it asks for, the order of 50 takes all six, and the order of 1 asks for none and stays
// at 0.
TEST_F(OrderTest, EachGrantedVideoCountsTowardTheOrdersThatWaitForVideos) {
    const PLAYERINFO_CS_VIDEO_REWARD_PROTO video = VideoReport(1);
    Send(video);  // before any order is asked for: counts toward none
    EXPECT_EQ(Get(1, 10).One<ORDER_SC_GET_PROTO>().video(), 0);
    Get(2, 50);
    Get(1, 1);  // asks for no videos
    for (int i = 0; i < 6; ++i) {
        Send(video);
    }
    auto ten = Get(1, 10).One<ORDER_SC_GET_PROTO>();
    EXPECT_EQ(ten.video_ask(), 5);
    EXPECT_EQ(ten.video(), 5) << "never past what it asks for";
    EXPECT_EQ(Get(2, 50).One<ORDER_SC_GET_PROTO>().video(), 6);
    EXPECT_EQ(Get(1, 1).One<ORDER_SC_GET_PROTO>().video(), 0);

    // Placed, the order counts no more.
    auto placed = Place(1, 10, "ann@example.com");
    ASSERT_EQ(placed.One<ORDER_SC_GET_PROTO>().status(), 1);
    Send(video);
    EXPECT_EQ(Get(1, 10).One<ORDER_SC_GET_PROTO>().video(), 5);
}

TEST_F(OrderTest, APlacingWithoutBalanceVideosOrAccountIsRefused) {
    // Asked for first, so that the refusal comes from the placing itself. A refused placing still
    // answers with the order, at status 0, but without a balance message.
    Get(1, 50);
    auto refused = Place(1, 50, "ann@example.com");
    EXPECT_EQ(refused.One<ORDER_SC_GET_PROTO>().status(), 0);
    EXPECT_TRUE(refused.All<PLAYERINFO_SC_MONEY_PROTO>().empty());
    EXPECT_TRUE(Logged("balance is short"));

    Get(1, 1);
    EXPECT_EQ(Place(1, 1, "").One<ORDER_SC_GET_PROTO>().status(), 0);
    EXPECT_TRUE(Logged("no payout account"));
    EXPECT_TRUE(Place(2, 10, "x").frames.empty()) << "never asked for";

    ORDER_CS_REDEEM_AGAIN_PROTO again;
    again.set_mold(1);
    again.set_money(1);
    again.set_type(0);
    EXPECT_EQ(Send(again).One<ORDER_SC_GET_PROTO>().status(), 0);
    EXPECT_TRUE(Logged("retry refused"));
    // One check for all the refusals above: none of them took anything from the balance.
    EXPECT_EQ(Player().pp, rules.startPP);
}

// The cash-ten order starts at status 8. Cashing out without an account leaves it there; with one,
// the 1000 is taken and two states follow in one answer, 9 and then 1, after which it is timed
// like a regular order.
TEST_F(OrderTest, TheCashTenOrderIsOfferedTakesItsAccountAndCashesOut) {
    auto offered = Send(ORDER_CS_ACTIVE_INFO_PROTO{});
    EXPECT_EQ(offered.One<ORDER_SC_ACTIVE_PROTO>().active_money(), 10);
    EXPECT_EQ(offered.One<ORDER_SC_ACTIVE_INFO_PROTO>().status(), 8);

    EXPECT_EQ(Send(ORDER_CS_ACTIVE_OUT_PROTO{}).One<ORDER_SC_ACTIVE_INFO_PROTO>().status(), 8);
    EXPECT_TRUE(Logged("no payout account"));

    ORDER_CS_ACTIVE_ADDRESS_PROTO address;
    address.set_address("ann@example.com");
    EXPECT_EQ(Send(address).One<ORDER_SC_ACTIVE_INFO_PROTO>().address(), "ann@example.com");

    auto out = Send(ORDER_CS_ACTIVE_OUT_PROTO{});
    EXPECT_EQ(out.One<PLAYERINFO_SC_MONEY_PROTO>().pp(), rules.startPP - 1000);
    std::vector<int> statuses;
    for (const auto& info : out.All<ORDER_SC_ACTIVE_INFO_PROTO>()) {
        statuses.push_back(info.status());
    }
    EXPECT_THAT(statuses, ElementsAre(9, 1)) << "sent, then the first stage";
    now += 60;
    EXPECT_EQ(Send(ORDER_CS_ACTIVE_INFO_PROTO{}).One<ORDER_SC_ACTIVE_INFO_PROTO>().expire_status(),
              2);
    // Mold 1 with 10 would also fit a regular order; it is type 3 that leads to the cash-ten
    // order.
    EXPECT_EQ(Up(1, 10, 3).One<ORDER_SC_ACTIVE_INFO_PROTO>().status(), 2);
}

TEST_F(OrderTest, ThePhonePayoutNeedsThePiecesAndACompleteAddress) {
    ORDER_CS_PUZZLE_OUT_PROTO out;
    // The address is complete here, so the missing pieces are the one reason left for the refusal.
    out.set_address(Address("ann@example.com"));
    auto short_ = Send(out);
    EXPECT_EQ(short_.One<ORDER_SC_PUZZLE_PROTO>().status(), 0);
    EXPECT_TRUE(Logged("pieces are short"));

    // Pieces come from the board; here the rules ask for none.
    rules.maxPuzzle = 0;
    Start();
    NewPlayer();
    out.set_address(Address(""));
    EXPECT_EQ(Send(out).One<ORDER_SC_PUZZLE_PROTO>().status(), 0);
    EXPECT_TRUE(Logged("no email"));
    out.set_address("Ann,Lee,Main St,a@b,5");
    EXPECT_EQ(Send(out).One<ORDER_SC_PUZZLE_PROTO>().status(), 0);

    out.set_address(Address("ann@example.com"));
    auto placed = Send(out);
    auto order = placed.One<ORDER_SC_PUZZLE_PROTO>();
    EXPECT_EQ(order.status(), 1);
    EXPECT_EQ(order.expire(), 60);
    // Sent because the placing touches the puzzle pieces, whose count this message carries.
    EXPECT_EQ(placed.All<ACTIVE_SC_ROTARY_PROTO>().size(), 1u);
    EXPECT_EQ(Player().orders.phoneStyle, 2);
    EXPECT_FALSE(Logged("12 Main St")) << "the address is never logged";
    EXPECT_EQ(Send(ORDER_CS_PUZZLE_PROTO{}).One<ORDER_SC_PUZZLE_PROTO>().status(), 1);

    now += 60;
    // The type alone finds the phone order, so mold and money are left at 0.
    EXPECT_EQ(Up(0, 0, 4).One<ORDER_SC_PUZZLE_PROTO>().status(), 2);
}

}  // namespace
}  // namespace diceboard::devserver
