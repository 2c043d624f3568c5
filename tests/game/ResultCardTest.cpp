// The result card of gold and diamond gains: the random event's multiplied diamonds and
// the gains that follow while it is open, the task video's diamonds, the ways out by page,
// and the further layouts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RewardWorld.h"
#include "views/Common/FUIBlackMatte.h"
#include "windows/board/UIRedResult.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens result cards, fills them through their setters or through sent server messages, presses
// the confirm button and checks what is shown and how the card leaves. Cards made by the Card
// helper report an exit code to the shared exits list, so a test can compare both the codes and
// their order. The page picked by the card's ctrl decides what confirming does: close at once, or
// ask for a video and stay open. Balances and stored fight results live in manager singletons, so
// a test sets them before the card reads them.
class ResultCardTest : public RewardWorld {
  protected:
    // The expected strings below are these templates filled in, double spaces included. Template 5
    // with 20 and 1.5 gives "Reward 20  x1.5", template 6 with 350 and 2 gives "+350 gold  x2",
    // and template 7 with 30 and 3 gives "30  x3".
    ResultCardTest() {
        Tips({{5, "Reward {0}  x{1}"},
              {6, "+{0} gold  x{1}"},
              {7, "{0}  x{1}"},
              {20, "Smashed!"},
              {21, "Collect"},
              {24, "Better luck next time"},
              {25, "OK"},
              {28, "Take it"},
              {43, "Stolen"},
              {45, "You got away with it"}});
    }

    // The multiple is in hundredths: 150 is shown as x1.5 and 125 as x1.25. The headline amount
    // comes from add, while the line below it shows diff.
    static std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> Multiple(int add, int diff,
                                                                          int multiple) {
        auto m = std::make_shared<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>();
        m->set_add_diamond(add);
        m->set_diamond_diff(diff);
        m->set_multiple(multiple);
        m->set_diamond(1000);
        return m;
    }
    // A card that tells how it was left.
    std::shared_ptr<UIRedResult> Card(int from) {
        auto card = UIRedResult::Show(from);
        card->callback = [this](int how) { exits.push_back(how); };
        return card;
    }
    // A failed ASSERT returns from this helper alone, so the calling test runs on and its later
    // checks may fail as well.
    static void Confirm(const std::shared_ptr<UIRedResult>& card) {
        ASSERT_TRUE(Click(card->get01Btn->self));
    }
    // The tests hold a shared pointer, so the card object outlives its window. Closing therefore
    // shows in the node, which is either gone or disposed.
    static bool IsOpen(const std::shared_ptr<UIRedResult>& card) {
        return card->NodeGO != nullptr && !card->NodeGO->isDisposed();
    }

    // Exit codes in the order the cards left: 0 for a plain close, 1 after a granted video, 2 for
    // leaving as shown.
    std::vector<int> exits;
};

TEST_F(ResultCardTest, TheRandomEventsMultipliedDiamondsShowTheGainAndTheMultiplier) {
    struct Case {
        int add, diff, multiple;
        std::string reward, line;
    };
    const Case cases[] = {
        {0, 20, 150, "0", "Reward 20  x1.5"},  // nothing gained: the bare 0
        {40, 20, 200, "+40", "Reward 20  x2"},
        {25, 5, 125, "+25", "Reward 5  x1.25"},
    };
    // The card comes straight from Show here, without an exit callback from the test. Each round
    // confirms its card before the next one opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto card = UIRedResult::Show(6);
        card->SetKorvaneEvent(Multiple(c.add, c.diff, c.multiple));
        EXPECT_EQ(card->ctrl->selectedIndex(), 1);
        EXPECT_EQ(card->moneyType, 2);
        EXPECT_EQ(card->viewType, 1);
        EXPECT_EQ(card->fromType, 6);
        EXPECT_EQ(card->addMoney, c.add);
        EXPECT_EQ(card->awardCom->rewardText->text(), c.reward);
        EXPECT_EQ(card->mutipleText->text(), c.line);
        Confirm(card);
        EXPECT_FALSE(IsOpen(card));
    }
}

TEST_F(ResultCardTest, ARefundWhileOpenSwitchesToTheRefundPageWhichLeavesAsShown) {
    auto card = Card(6);
    card->SetKorvaneEvent(Multiple(40, 20, 200));
    PLAYERINFO_SC_DIAMOND_BACK_PROTO back;
    // Three different numbers show which field lands where: 60 is the headline, 30 and 3 make the
    // line. Unlike the multiplied diamonds, this multiple is shown as it stands, so 3 reads x3 and
    // not x0.03.
    back.set_add_diamond(60);
    back.set_diamond_diff(30);
    back.set_multiple(3);
    back.set_diamond(900);
    Send(back);
    EXPECT_EQ(card->ctrl->selectedIndex(), 3);
    EXPECT_EQ(card->backText->text(), "30  x3");
    EXPECT_EQ(card->awardCom->rewardText->text(), "+60");
    EXPECT_EQ(card->addMoney, 60);
    EXPECT_EQ(PlayerManager::Instance().Data->diamond, 900);
    Confirm(card);
    EXPECT_THAT(exits, ElementsAre(2));
    EXPECT_FALSE(IsOpen(card));
}

TEST_F(ResultCardTest, TheGainsThatFollowRewriteTheOpenCard) {
    auto card = Card(6);
    card->SetKorvaneEvent(Multiple(40, 20, 200));
    // The roles are swapped against the diamond message: here the diff of 700 is the headline and
    // the added 350 goes into the line. No multiple is set on this message, yet the line ends in
    // x2.
    PLAYERINFO_SC_GOLD_DOUBLE_PROTO gold;
    gold.set_gold_diff(700);
    gold.set_add_gold(350);
    gold.set_gold(5000);
    Send(gold);
    EXPECT_EQ(card->awardCom->rewardText->text(), "+700");
    EXPECT_EQ(card->mutipleText->text(), "+350 gold  x2");
    // This one arrives as a server message and not through SetKorvaneEvent, so it also shows that
    // the open card redraws itself. A gain of 0 loses its plus sign, and nothing of the gold text
    // may remain.
    Send(*Multiple(0, 10, 300));
    EXPECT_EQ(card->awardCom->rewardText->text(), "0");
    EXPECT_EQ(card->mutipleText->text(), "Reward 10  x3");
}

TEST_F(ResultCardTest, AClosedCardNoLongerListens) {
    auto card = Card(6);
    card->SetKorvaneEvent(Multiple(40, 20, 200));
    Confirm(card);
    // The test still holds the card, so its destructor has not run. The listeners must be gone
    // because the card closed, or the message sent below would reach a disposed node.
    for (EventEnum e :
         {EventEnum::OnMultipleDiam, EventEnum::OnMultipleGold, EventEnum::OnDiamondBack}) {
        EXPECT_EQ(Listeners(e), 0u) << ToString(e);
    }
    Send(*Multiple(40, 20, 200));  // nothing left to redraw
}

TEST_F(ResultCardTest, EveryShowIsANewCardAndEachLeavesOnItsOwn) {
    auto first = Card(6);
    auto second = Card(6);
    EXPECT_NE(first, second);
    first->SetKorvaneEvent(Multiple(1, 1, 100));
    second->SetKorvaneEvent(Multiple(2, 1, 100));
    // The later card is closed first, to show that neither the order of opening nor a shared name
    // ties the two together.
    Confirm(second);
    EXPECT_FALSE(IsOpen(second));
    EXPECT_TRUE(IsOpen(first));
    Confirm(first);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_THAT(exits, ElementsAre(2, 2));
}

TEST_F(ResultCardTest, ATaskVideoCardSetsTheBalanceToTheMessagesTotalAndClears) {
    // Starting from 500 tells the two ways of counting apart: adding the 30 would give 530, while
    // the message's total gives 800.
    PlayerManager::Instance().Data->diamond = 500;
    // Recorded so that its absence counts: the single OnUpdateDiam expected below also proves that
    // no money tip was raised.
    RecordTwo(EventEnum::OnAddMoneyTips);
    Record(EventEnum::OnUpdateDiam);
    auto task = Open("Task", 2);
    auto matte = std::dynamic_pointer_cast<Common::FUIBlackMatte>(task->maskNode);
    ASSERT_NE(matte, nullptr);
    // Page 1 is set by hand, so finding page 0 at the end proves that confirming the card reset
    // the task window's mask.
    matte->ctrl->set_selectedIndex(1);

    auto card = PanelManager::Instance().ShowPanel<UIRedResult>(
        Common::FUIRedResult::CreateGObject(), LayerEnum::Tips, 2);
    auto video = std::make_shared<TASK_SC_VIDEO_REWARD_PROTO>();
    video->set_add_diamond(30);
    video->set_diamond(800);
    card->SetTaskVideo(video);
    EXPECT_EQ(card->ctrl->selectedIndex(), 1);
    EXPECT_EQ(card->title->ctrl2->selectedIndex(), 0);
    EXPECT_EQ(card->awardCom->prizeIcon->url(), "ui://Icon/1");
    EXPECT_EQ(card->awardCom->rewardText->text(), "+30");
    Confirm(card);
    EXPECT_EQ(PlayerManager::Instance().Data->diamond, 800);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpdateDiam"));
    EXPECT_FALSE(IsOpen(card));
    EXPECT_EQ(matte->ctrl->selectedIndex(), 0);
}

// With no Task window open there is no mask to reset, and confirming must still close the card. It
// leaves with 0, unlike the event cards on the same page 1, which leave with 2.
TEST_F(ResultCardTest, ATaskVideoCardWithoutTheTaskWindowOnlySetsTheBalance) {
    auto card = Card(0);
    auto video = std::make_shared<TASK_SC_VIDEO_REWARD_PROTO>();
    video->set_add_diamond(30);
    video->set_diamond(0);
    card->SetTaskVideo(video);
    Confirm(card);
    EXPECT_EQ(PlayerManager::Instance().Data->diamond, 0);
    EXPECT_THAT(exits, ElementsAre(0));
    EXPECT_FALSE(IsOpen(card));
}

TEST_F(ResultCardTest, TheMultipliedClaimPageAsksForItsSourcesVideoAndLeavesWhenItIsGranted) {
    auto card = Card(3);
    ASSERT_EQ(card->ctrl->selectedIndex(), 0);
    // Confirming on page 0 does not close the card. It starts video 4 for source 3, and the grant
    // that arrives frames later closes it with code 1.
    Confirm(card);
    ASSERT_TRUE(VideoManager::Instance().curData.has_value());
    EXPECT_EQ(VideoManager::Instance().curData->id(), 4);
    EXPECT_TRUE(IsOpen(card));
    Frames(2);  // the video is granted on a later frame
    EXPECT_THAT(exits, ElementsAre(1));
    EXPECT_FALSE(IsOpen(card));
}

TEST_F(ResultCardTest, TheMultipliedClaimPageOfAnUnknownSourceIsAnErrorAndStays) {
    // Without a setter call the card stays on page 0, and source 6 has no video to ask for.
    auto card = Card(6);
    Confirm(card);
    EXPECT_TRUE(log.Contains("多倍领取 要看视频的，能走到这里，一定是个错误 "));
    // The same wait that grants a video in the test above, so one started by mistake would show up
    // here as an exit.
    Frames(2);
    EXPECT_TRUE(IsOpen(card));
    EXPECT_THAT(exits, IsEmpty());
}

TEST_F(ResultCardTest, TheSingleClaimPageOffersTheSecondVideoOnlyForTurntableDiamonds) {
    auto card = Card(2);
    // Page 2 with source 2 asks for video 3. An amount of 0 is shown as a bare 0, without the plus
    // sign.
    card->SetData(2, 0, [this](int how) { exits.push_back(how); });
    EXPECT_EQ(card->ctrl->selectedIndex(), 2);
    EXPECT_EQ(card->awardCom->rewardText->text(), "0");
    EXPECT_EQ(card->awardCom->prizeIcon->url(), "ui://Icon/1");
    Confirm(card);
    ASSERT_TRUE(VideoManager::Instance().curData.has_value());
    EXPECT_EQ(VideoManager::Instance().curData->id(), 3);
    Frames(2);
    EXPECT_TRUE(IsOpen(card));  // no completion: the card stays
    EXPECT_THAT(exits, IsEmpty());

    // The same page 2 reached from source 1 asks for no video and closes at once. The list was
    // empty until now, so the single 2 belongs to this card.
    auto result = Card(1);
    result->SetAttack(false, [this](int how) { exits.push_back(how); });
    EXPECT_EQ(result->ctrl->selectedIndex(), 2);
    Confirm(result);  // a result-only card leaves as shown
    EXPECT_THAT(exits, ElementsAre(2));
}

TEST_F(ResultCardTest, TheAttackAndTheftLayoutsShowTheResultsGold) {
    auto attack = std::make_shared<KORVAN_SC_ATTACK_RESULT_PROTO>();
    attack->set_add_gold(1200);
    // SetAttack and SetSteal take no amount, just the outcome and a callback. The gold comes from
    // these stored results, which must be in place before the calls.
    KorvanManager::Instance().Data->AtkResult = attack;
    auto steal = std::make_shared<KORVAN_SC_STEAL_RESULT_PROTO>();
    steal->set_add_gold(800);
    KorvanManager::Instance().Data->StealResult = steal;

    auto won = Card(0);
    won->SetAttack(true, nullptr);
    EXPECT_EQ(won->ctrl->selectedIndex(), 0);
    EXPECT_EQ(won->awardCom->prizeIcon->url(), "ui://Icon/2");
    EXPECT_EQ(won->awardCom->rewardText->text(), "+1200");
    EXPECT_EQ(won->descText->text(), "Smashed!");
    EXPECT_EQ(won->get01Btn->btnText->text(), "Collect");
    EXPECT_FALSE(won->mark->self->visible());

    auto lost = Card(0);
    lost->SetAttack(false, nullptr);
    EXPECT_EQ(lost->title->ctrl2->selectedIndex(), 7);
    EXPECT_EQ(lost->descText->text(), "Better luck next time");
    EXPECT_EQ(lost->get01Btn->btnText->text(), "OK");

    auto theft = Card(0);
    theft->SetSteal(true, nullptr);
    EXPECT_EQ(theft->moneyType, 2);
    EXPECT_EQ(theft->title->ctrl2->selectedIndex(), 5);
    EXPECT_EQ(theft->awardCom->rewardText->text(), "+800");
    EXPECT_EQ(theft->mutipleText->text(), "Stolen");
    EXPECT_EQ(theft->descText->text(), "You got away with it");
    EXPECT_EQ(theft->get01Btn->btnText->text(), "Take it");
    EXPECT_TRUE(theft->mark->self->visible());
    EXPECT_FALSE(theft->loseMark->self->visible());
}

TEST_F(ResultCardTest, ALapRewardCardLeavesThroughItsPlainClose) {
    auto card = Card(0);
    auto lap = std::make_shared<KORVAN_SC_TURN_REWARD_PROTO>();
    lap->set_prop_id(3);
    lap->set_add_num(2);
    // Both this callback and the one set by Card append to exits, so a single 0 shows that just
    // one of them ran.
    card->SetTurnReward(lap, [this](int how) { exits.push_back(how); });
    EXPECT_EQ(card->title->ctrl2->selectedIndex(), 6);
    EXPECT_EQ(card->get01Btn->btnText->text(), "Collect");
    EXPECT_EQ(card->awardCom->prizeIcon->url(), "ui://Icon/3");
    EXPECT_EQ(card->awardCom->rewardText->text(), "+2");
    Confirm(card);
    EXPECT_THAT(exits, ElementsAre(0));
    EXPECT_FALSE(IsOpen(card));
}

TEST_F(ResultCardTest, TheDiamondsAppearAtTheLightsIconEvent) {
    auto card = Card(6);
    card->SetKorvaneEvent(Multiple(40, 20, 200));
    EXPECT_FALSE(card->awardCom->prizeIcon->visible());
    EXPECT_FALSE(card->awardCom->rewardText->visible());
    // At 60 frames a second this is about 0.67 s, just past the icon event at 0.6 s.
    Frames(40);
    EXPECT_TRUE(card->awardCom->prizeIcon->visible());
    EXPECT_TRUE(card->awardCom->rewardText->visible());
    EXPECT_EQ(card->awardCom->lightAni->animationName(), "spin");
}

}  // namespace
}  // namespace diceboard::gametest
