// What the reward windows send, as the game server receives it over loopback: the claim of
// a granted reward, the random event's claim and choice, the placed prop's confirmation,
// the preview card's video report, and the result card's plain claims.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RewardWorld.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/board/UIRandomEvent.h"
#include "windows/board/UIRedResult.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a connected server to the reward world and reads back what arrived there, so these tests
// check the received frames and not the calls that sent them.
class RewardServerTest : public RewardWorld {
  protected:
    RewardServerTest() { ConnectServer(); }

    // Reduces frames to their ids in order of arrival, so one ElementsAre checks type, order and
    // count together.
    static std::vector<std::int64_t> Ids(const std::vector<SentFrame>& frames) {
        std::vector<std::int64_t> ids;
        for (const auto& f : frames) {
            ids.push_back(f.id);
        }
        return ids;
    }
    // What the server received since the last call.
    std::vector<SentFrame> Fresh() {
        // The full list is fetched each time and cut at the count seen before. After a call that
        // returned two frames, the next one starts at index 2, so a test can check one stage at a
        // time without earlier frames getting in.
        auto all = ReceivedSoFar();
        std::vector<SentFrame> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    static std::shared_ptr<UIRandomEvent> OpenRandom() {
        return PanelManager::Instance().ShowPanel<UIRandomEvent>(
            Common::FUIRandomEvent::CreateGObject(), LayerEnum::Tips, 3);
    }

  private:
    // How many received frames earlier calls of Fresh have already handed out.
    std::size_t seen_ = 0;
};

// Two ways to a granted reward, a plain gain and a withdrawal, must end in the same claim. Both
// are confirmed before the frames are read, so the list also shows that each click sends exactly
// one.
TEST_F(RewardServerTest, ConfirmingAGrantedRewardClaimsItWithoutFields) {
    auto view = ResultView::Show();
    view->ShowGet(1, 250, nullptr, false);
    ASSERT_TRUE(Click(view->get01Btn->self));
    ACTIVITY_SC_PIGGY_GET_PROTO withdrawal;
    withdrawal.set_pp(100);
    view = ResultView::Show();
    view->ShowDoubleMoney(withdrawal);
    ASSERT_TRUE(Click(view->get01Btn->self));

    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>(),
                                       IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>()));
    for (const auto& frame : sent) {
        EXPECT_FALSE(frame.As<PLAYERINFO_CS_GET_MONEY_PROTO>().HasMold());
        EXPECT_TRUE(frame.body.empty() || frame.As<PLAYERINFO_CS_GET_MONEY_PROTO>().mold() == 0);
    }
}

// Key 1 is the row with prop id 1 and key 6 the row with prop id 3 in the world's event table.
// Only the second may set mold, to 1; the first must leave it out.
TEST_F(RewardServerTest, TheRandomEventClaimsWithMoldOneOnlyForDice) {
    for (int key : {1, 6}) {
        auto window = OpenRandom();
        window->SetRandom(key, 0);
        ASSERT_TRUE(Click(window->rootNode->doubleBtn->self));
    }
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>(),
                                       IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>()));
    EXPECT_FALSE(sent[0].As<PLAYERINFO_CS_GET_MONEY_PROTO>().HasMold());
    auto dice = sent[1].As<PLAYERINFO_CS_GET_MONEY_PROTO>();
    EXPECT_TRUE(dice.HasMold());
    EXPECT_EQ(dice.mold(), 1);
}

// The click goes to the window's root node and not to a button. The id must come back just as it
// was given.
TEST_F(RewardServerTest, APlacedPropIsConfirmedWithItsId) {
    auto window = OpenRandom();
    window->ShowPlaceResult(100002, "Boom!");
    ASSERT_TRUE(Click(window->NodeGO));
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<KORVAN_CS_PROP_PLACE_PROTO>()));
    EXPECT_EQ(sent[0].As<KORVAN_CS_PROP_PLACE_PROTO>().prop_id(), 100002);
}

// Here mold is 0 and must still be set in the request. That differs from the plain claim, where
// the field is absent, so HasMold is checked beside the value.
TEST_F(RewardServerTest, TheChoiceRequestSendsTheDoubleButtonsMold) {
    auto window = OpenRandom();
    window->SetData(3, 0);
    ASSERT_TRUE(Click(window->rootNode->doubleBtn->self));
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<KORVAN_CS_GRID_RAND_PROTO>()));
    auto choice = sent[0].As<KORVAN_CS_GRID_RAND_PROTO>();
    EXPECT_TRUE(choice.HasMold());
    EXPECT_EQ(choice.mold(), 0);
}

// The expected text shows where each part goes: 51 from SetData becomes id, and the single extra
// argument 2 becomes exp1. The frames are read two frames after the click, when both reports must
// have arrived.
TEST_F(RewardServerTest, ThePreviewCardsVideoIsReportedWithItsArguments) {
    Preview(7, 1);
    auto card = NewUIMoneyEvent::Open();
    card->SetData(51, nullptr, {2});
    ASSERT_TRUE(Click(card->getBtn->self));
    Frames(2);
    auto sent = Fresh();
    // The reward report, then the count report of every video.
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(),
                                       IdOf<PLAYERINFO_CS_VIDEO_COUNT_PROTO>()));
    EXPECT_EQ(sent[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
              R"({"id":51,"player_id":1234,"exp1":2})");
}

// Its gain is only shown, so a click on the button must send nothing at all. The next test has
// cards where the plain click does claim.
TEST_F(RewardServerTest, TheRandomEventsResultCardClaimsNothing) {
    auto card = UIRedResult::Show(6);
    auto gain = std::make_shared<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>();
    gain->set_add_diamond(40);
    gain->set_multiple(200);
    card->SetKorvaneEvent(gain);
    ASSERT_TRUE(Click(card->get01Btn->self));
    EXPECT_THAT(Fresh(), IsEmpty());
}

// Both cards are clicked before the first read, yet only the diamond claim may be there. The gold
// claim is then bracketed: still absent after 114 frames, present after 12 more, 126 in all. The
// gap leaves some slack around the exact frame where the two seconds end.
TEST_F(RewardServerTest, APlainClaimSendsDiamondsAtOnceAndGameRoomGoldTwoSecondsLater) {
    auto diamonds = UIRedResult::Show(1);
    diamonds->SetData(2, 0, nullptr);
    diamonds->ctrl->set_selectedIndex(0);
    diamonds->OnNormalClickFun();
    auto gold = UIRedResult::Show(4);
    gold->SetData(1, 0, nullptr);
    gold->OnNormalClickFun();
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<PLAYERINFO_CS_DIAMOND_COMMON_PROTO>()));
    Frames(114);
    EXPECT_THAT(Ids(Fresh()), IsEmpty());
    Frames(12);
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<PLAYERINFO_CS_GOLD_COMMON_PROTO>()));

    auto shown = UIRedResult::Show(1);
    shown->SetKorvaneEvent(std::make_shared<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>());
    shown->OnNormalClickFun();  // not the claim page: it only leaves
    EXPECT_THAT(Ids(Fresh()), IsEmpty());
    // Either state counts as closed: the window may have dropped its node or still hold a disposed
    // one.
    EXPECT_TRUE(shown->NodeGO == nullptr || shown->NodeGO->isDisposed());
}

}  // namespace
}  // namespace diceboard::gametest
