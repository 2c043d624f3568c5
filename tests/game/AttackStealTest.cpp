// Attack and steal cells over a real connection: the banner, the package load, the
// transition to the target's board with its top bar, the request, the result windows,
// and the way home; a refused attack or steal goes home with a toast.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TripWorld.h"
#include "messages/PLAYERINFO.h"
#include "windows/board/ResultView.h"
#include "windows/board/UIAttack.h"
#include "windows/board/UIOtherTop.h"
#include "windows/board/UIPlayEventAni.h"
#include "windows/board/UIStealEffect.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::PollUntil;
using ::testing::ElementsAre;

// Stands for the player whose board is visited. TravelTo expects the top bar to show "Mira" and
// "12", so the tests that use it pass exactly these.
std::shared_ptr<KORVAN_SC_TARGET_PROTO> Target(std::string name, int laps) {
    auto m = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    m->set_mold(1);
    m->set_name(std::move(name));
    m->set_map_turn_num(laps);
    return m;
}
std::shared_ptr<KORVAN_SC_GRID_ATTACK_PROTO> AttackCell(int grid) {
    auto m = std::make_shared<KORVAN_SC_GRID_ATTACK_PROTO>();
    m->set_grid_id(grid);
    return m;
}
std::shared_ptr<KORVAN_SC_GRID_STEAL_PROTO> StealCell(int grid) {
    auto m = std::make_shared<KORVAN_SC_GRID_STEAL_PROTO>();
    m->set_grid_id(grid);
    return m;
}
// Code 0 accepts the attack, and the test then queues a result behind it; a non-zero code, 7 here,
// comes alone and sends the player home.
std::shared_ptr<KORVAN_SC_ATTACK_PROTO> AttackAnswer(int errCode) {
    auto m = std::make_shared<KORVAN_SC_ATTACK_PROTO>();
    m->set_errCode(errCode);
    return m;
}
std::shared_ptr<KORVAN_SC_ATTACK_RESULT_PROTO> AttackResult(int gold) {
    auto m = std::make_shared<KORVAN_SC_ATTACK_RESULT_PROTO>();
    m->set_add_gold(gold);
    return m;
}
std::shared_ptr<KORVAN_SC_STEAL_PROTO> StealAnswer(int errCode) {
    auto m = std::make_shared<KORVAN_SC_STEAL_PROTO>();
    m->set_errCode(errCode);
    return m;
}
// The total is set on its own and not summed from the parts, so a caller must keep them
// consistent: 100 + 200 + 300 goes with 600.
std::shared_ptr<KORVAN_SC_STEAL_RESULT_PROTO> StealResult(int g1, int g2, int g3, int total) {
    auto m = std::make_shared<KORVAN_SC_STEAL_RESULT_PROTO>();
    m->set_gold_1(g1);
    m->set_gold_2(g2);
    m->set_gold_3(g3);
    m->set_add_gold(total);
    return m;
}

// Carries a trip through its fixed stages. A test first registers the server's answers, then calls
// TravelTo, plays the window that opened, takes the gold if there is any, and checks the return
// with ExpectHome. The helpers count entries in the recorded events, so they hold for one trip at
// a time, and the record must be cleared before another.
class AttackStealTest : public TripWorld {
  protected:
    static std::shared_ptr<UIOtherTop> TopBar() {
        return PanelManager::Instance().GetPanel<UIOtherTop>("OtherTop");
    }
    static bool CurtainGone() { return PanelManager::Instance().GetFUI("Passing") == nullptr; }

    // From the roll to the target's board: the banner of the kind, the package loaded,
    // the curtain, and at its "best" the state of the trip with the target's top bar.
    void TravelTo(int state, const char* banner, const char* package) {
        // The answers to the roll must already be registered. A failed ASSERT leaves only this
        // helper, not the test that called it.
        Roll();
        ASSERT_TRUE(StepUntil("open PlayEventAni"));
        auto ani = PanelManager::Instance().GetPanel<UIPlayEventAni>("PlayEventAni");
        ASSERT_NE(ani, nullptr);
        EXPECT_EQ(ani->textAni->animationName(), banner);
        // Checked while the banner plays: the package must arrive between the banner and the
        // curtain, so nothing may have loaded it earlier in the test.
        EXPECT_FALSE(UIPackageManager::Instance().IsExist(package));
        ASSERT_TRUE(StepUntil("open Passing"));
        EXPECT_TRUE(UIPackageManager::Instance().IsExist(package)) << "loaded before the curtain";
        EXPECT_EQ(Count("OnMainState " + std::to_string(state)), 0);
        const int closing = frame;
        ASSERT_TRUE(StepUntil("OnMainState " + std::to_string(state)));
        // Closing is timed in frames: 0.8 s at 60 frames a second is 48, with two either way
        // allowed.
        EXPECT_NEAR(frame - closing, 0.8 * 60, 2) << "the trip starts at the curtain's \"best\"";
        EXPECT_EQ(MapManager::Instance().mapState, state);
        auto bar = TopBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(MapManager::Instance().otherTop, bar);
        EXPECT_EQ(bar->layer, LayerEnum::Top);
        EXPECT_EQ(bar->otheTop->nameText->text(), "Mira");
        EXPECT_EQ(bar->otheTop->turnNumText->text(), "12");
        // Money starts at 0 and the emoji hidden; both change when a result is played out.
        EXPECT_EQ(bar->otheTop->moneyText->text(), "0");
        EXPECT_FALSE(bar->emoji->visible());
        // On another board the playback releases nothing.
        EXPECT_EQ(Count("OnOpenRun"), 0);
    }

    // The gold card of the result window is taken.
    void TakeGold(int gold) {
        auto card = PanelManager::Instance().GetPanel<ResultView>("RedResult");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->propId, 2);
        EXPECT_EQ(card->awardCom->rewardText->text(), std::to_string(gold));
        ASSERT_TRUE(Click(card->get01Btn->self));
    }

    // Home: the top bar closed, the dice button released, the target forgotten.
    void ExpectHome() {
        // The trip home fires state 0 once. Together with TravelTo's check that OnOpenRun had not
        // fired, the count of 1 below places the button's release after the arrival at the
        // target's board.
        EXPECT_EQ(Count("OnMainState 0"), 1);
        EXPECT_EQ(MapManager::Instance().mapState, 0);
        EXPECT_EQ(TopBar(), nullptr);
        EXPECT_EQ(MapManager::Instance().otherTop, nullptr);
        EXPECT_EQ(KorvanManager::Instance().TargetData, nullptr);
        EXPECT_EQ(Count("OnOpenRun"), 1);
    }
};

TEST_F(AttackStealTest, AnAttackHitsABuildingCountsTheGoldShowsItsCardAndGoesHome) {
    // One roll brings three messages in this order: the target, the cell, then the dice result.
    answers->On<KORVAN_CS_DICE_PROTO>(Target("Mira", 12), AttackCell(6), DiceResult(1));
    answers->On<KORVAN_CS_ATTACK_PROTO>(AttackAnswer(0), AttackResult(500));
    TravelTo(1, "attack", "AttackEffect");

    // The window waits for the server's answer over the connection, so it is polled for and not
    // counted in frames.
    ASSERT_TRUE(PollUntil([] { return PanelManager::Instance().GetFUI("Attack") != nullptr; }));
    auto attack = PanelManager::Instance().GetPanel<UIAttack>("Attack");
    EXPECT_EQ(attack->layer, LayerEnum::Panel);
    EXPECT_EQ(attack->otherTop, TopBar());
    // The controller's page follows the attack: 0 while a building is chosen, 2 at the hammer's
    // event, 3 once the gold is shown.
    EXPECT_EQ(attack->ctrl->selectedIndex(), 0);
    EXPECT_TRUE(attack->buildCom->choiceBtn3->self->visible());
    // Input is expected to be open once the curtain has gone, so the wait comes before the first
    // click.
    ASSERT_TRUE(StepWhile(CurtainGone, 2));
    EXPECT_TRUE(InputOpen());

    ASSERT_TRUE(Click(attack->buildCom->choiceBtn3->self));
    EXPECT_FALSE(attack->buildCom->choiceBtn1->self->visible()) << "the choice is made";
    ASSERT_TRUE(StepWhile([&] { return attack->ctrl->selectedIndex() == 2; }, 3))
        << "the hammer's \"Shield\" event";
    ASSERT_TRUE(StepWhile([&] { return attack->ctrl->selectedIndex() == 3; }, 3))
        << "the gold shown after the hit";
    EXPECT_FALSE(attack->goldAni->visible());
    EXPECT_EQ(TopBar()->emoji->animationName(), "nu");
    EXPECT_TRUE(TopBar()->emoji->visible());
    // The bar's total is 500 at once, while its text counts up from 0 over about a second. After
    // 30 frames it should be near 250, with wide bounds on both sides; the 32 frames that follow
    // make 62, just past the end.
    EXPECT_EQ(TopBar()->totalMoney, 500);
    Step(30);
    const int halfway = std::stoi(TopBar()->otheTop->moneyText->text());
    EXPECT_GT(halfway, 150);
    EXPECT_LT(halfway, 350);
    Step(32);
    EXPECT_EQ(TopBar()->otheTop->moneyText->text(), "500");

    // A click on the window shows the gold's card; taking it leads home behind a curtain.
    ASSERT_TRUE(Click(attack->self));
    TakeGold(500);
    // Taking the gold only starts the curtain; the state changes about 48 frames later.
    EXPECT_EQ(Count("OnMainState 0"), 0);
    ASSERT_FALSE(CurtainGone());
    const int taken = frame;
    ASSERT_TRUE(StepUntil("OnMainState 0", 2));
    EXPECT_NEAR(frame - taken, 0.8 * 60, 2);
    ExpectHome();
    EXPECT_EQ(PanelManager::Instance().GetFUI("Attack"), nullptr);
    ASSERT_TRUE(StepWhile(CurtainGone, 2));
    EXPECT_TRUE(InputOpen());
    EXPECT_THAT(Received(),
                ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<KORVAN_CS_ATTACK_PROTO>(),
                            IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>()));
}

TEST_F(AttackStealTest, AStealOpensThreeBoxesInResultOrderShowsTheTotalAndGoesHome) {
    answers->On<KORVAN_CS_DICE_PROTO>(Target("Mira", 12), StealCell(6), DiceResult(1));
    answers->On<KORVAN_CS_STEAL_PROTO>(StealAnswer(0), StealResult(100, 200, 300, 600));
    TravelTo(2, "thief", "Thief");

    ASSERT_TRUE(PollUntil([] { return PanelManager::Instance().GetFUI("Thief") != nullptr; }));
    auto steal = PanelManager::Instance().GetPanel<UIStealEffect>("Thief");
    EXPECT_EQ(steal->layer, LayerEnum::Panel);
    EXPECT_EQ(steal->ctrl->selectedIndex(), 1);
    // The list holds the boxes that can still be picked: 4 now, 3 after the first pick. The third
    // pick empties it, although one box was never opened.
    EXPECT_EQ(steal->playList.size(), 4u);
    EXPECT_EQ(TopBar()->descText->text(), "Boxes left: 3");
    ASSERT_TRUE(StepWhile(CurtainGone, 2));

    // A second steal result while the window is open is only stored.
    auto again = StealResult(100, 200, 300, 600);
    Deliver(again);
    EXPECT_EQ(KorvanManager::Instance().Data->StealResult, again);
    EXPECT_EQ(Count("open Thief"), 1);

    // Whatever box is picked, the amounts come in the result's order.
    const std::vector<std::shared_ptr<platform::uikit::UIAnimationLoader>> picks = {
        steal->stealEffect->box03, steal->stealEffect->box01, steal->stealEffect->box04};
    // Running sums of the result's amounts: 100, 100 + 200, 300 + 300.
    const std::vector<int> totals = {100, 300, 600};
    for (std::size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Click(picks[i]));
        EXPECT_TRUE(steal->isAction);
        EXPECT_EQ(TopBar()->descText->text(), "Boxes left: " + std::to_string(2 - i));
        EXPECT_EQ(picks[i]->animationName(), "open");
        if (i == 0) {
            // A click while a box opens does nothing.
            ASSERT_TRUE(Click(steal->stealEffect->box02));
            // Had the second click counted, boxNum would be 1 and the list would hold 2.
            EXPECT_EQ(steal->boxNum, 2);
            EXPECT_EQ(steal->playList.size(), 3u);
        }
        // isAction stays set from the click until the box has paid out, so the total is checked
        // only after it drops. The text then needs about a second to count up, hence the 62
        // frames.
        ASSERT_TRUE(StepWhile([&] { return !steal->isAction; }, 3));
        EXPECT_EQ(TopBar()->totalMoney, totals[i]);
        Step(62);
        EXPECT_EQ(TopBar()->otheTop->moneyText->text(), std::to_string(totals[i]));
    }
    EXPECT_EQ(steal->ctrl->selectedIndex(), 2);
    EXPECT_TRUE(steal->playList.empty());
    EXPECT_EQ(steal->stealEffect->box02->animationName(), "shake") << "the fourth stays shut";
    EXPECT_EQ(TopBar()->emoji->animationName(), "ku");

    ASSERT_TRUE(Click(steal->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("Thief"), nullptr);
    // The bar outlives the steal window until home is reached, so its box count must be blanked
    // when the window closes.
    EXPECT_EQ(TopBar()->descText->text(), "");
    TakeGold(600);
    ASSERT_FALSE(CurtainGone());
    EXPECT_EQ(PanelManager::Instance().GetFUI("Passing")->layer, LayerEnum::Top);
    const int taken = frame;
    ASSERT_TRUE(StepUntil("OnMainState 0", 2));
    // 0.75 s is 45 frames, a little shorter than the 48 of the attack's return.
    EXPECT_NEAR(frame - taken, 0.75 * 60, 2);
    ExpectHome();
    ASSERT_TRUE(StepWhile(CurtainGone, 3)) << "the curtain does not stay over the board";
    EXPECT_TRUE(InputOpen());
    EXPECT_THAT(Received(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<KORVAN_CS_STEAL_PROTO>(),
                                        IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>()));
}

TEST_F(AttackStealTest, ARefusedAttackOrStealGoesHomeWithAToast) {
    struct Case {
        const char* name;
        bool attack;
    };
    for (const Case& c : {Case{"attack", true}, Case{"steal", false}}) {
        SCOPED_TRACE(c.name);
        if (c.attack) {
            answers->On<KORVAN_CS_DICE_PROTO>(Target("Mira", 12), AttackCell(6), DiceResult(1));
            // No result follows a refusal, so neither the attack nor the steal window should open.
            answers->On<KORVAN_CS_ATTACK_PROTO>(AttackAnswer(7));
        } else {
            answers->On<KORVAN_CS_DICE_PROTO>(Target("Mira", 12), StealCell(7), DiceResult(1));
            answers->On<KORVAN_CS_STEAL_PROTO>(StealAnswer(7));
        }
        // Both cases share one fixture; without this the first trip's events would still be
        // counted, and the exact counts in TravelTo and ExpectHome would fail in the second.
        events.clear();
        frames.clear();
        ClearToast();
        platform::LogCapture log;
        TravelTo(c.attack ? 1 : 2, c.attack ? "attack" : "thief",
                 c.attack ? "AttackEffect" : "Thief");
        ASSERT_TRUE(PollUntil([&] { return Count("OnMainState 0") == 1; }));
        EXPECT_TRUE(log.Contains(c.attack ? "KORVAN_SC_ATTACK_PROTO error code7"
                                          : "KORVAN_SC_STEAL_PROTO error code7"));
        EXPECT_EQ(Toast(), "No target this time.");
        ExpectHome();
        EXPECT_EQ(PanelManager::Instance().GetFUI("Attack"), nullptr);
        EXPECT_EQ(PanelManager::Instance().GetFUI("Thief"), nullptr);
        ASSERT_TRUE(StepWhile(CurtainGone, 2));
        EXPECT_TRUE(InputOpen());
        Step(180);  // the toast ends before the next case
    }
}

}  // namespace
}  // namespace diceboard::gametest
