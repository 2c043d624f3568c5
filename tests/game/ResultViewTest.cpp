// The reward result window: what each kind of granted reward shows, the light reveal,
// the confirm with its flying icons to the money bar and the piggy bank, the single
// window, and its vibration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RewardWorld.h"
#include "game/CommonHelper.h"
#include "windows/board/UIRedResult.h"
#include "windows/common/UITips.h"

namespace diceboard::gametest {
namespace {

using platform::uikit::Vector2;

// Shows the single reward window with different rewards, confirms it and follows what happens
// afterwards. ShowGet, ShowAtkSteal and ShowDoubleMoney fill the same window, so a later call must
// replace what an earlier one left, its action included. Confirming runs the stored action, closes
// the window and, for cash, launches ten icons towards a counter of the main window, with ten more
// when a piggy bank deposit is pending. Animations advance through Frames at 60 frames a second,
// so the frame counts are chosen to fall just before or after a timed event. Previews, balances
// and deposits sit in manager singletons and must be set before the window reads them.
class ResultViewTest : public RewardWorld {
  protected:
    // The amount the visible card shows.
    static std::string Amount(const ResultView& view) {
        // Page 0 is the award card; the other pages are read from cardCom. The two withdrawal
        // amounts of page 2 sit in moneyCom and are not covered here.
        return view.card->selectedIndex() != 0 ? view.cardCom->numText->text()
                                               : view.awardCom->rewardText->text();
    }
    static void Confirm(const std::shared_ptr<ResultView>& view) {
        ASSERT_TRUE(Click(view->get01Btn->self));
    }
    // Reads the end point from the icon's flight animation. If it does not hold exactly two
    // numbers, the result is {-1, -1}, so the comparison with the target fails instead of reading
    // past the end.
    static Vector2 EndOf(const std::shared_ptr<UIGetEffect>& icon) {
        auto end = icon->effAni->GetValue("endPos");
        return end.size() == 2 ? Vector2{end[0], end[1]} : Vector2{-1, -1};
    }
};

// The rows below fill this struct by position, so a new or moved field means changing each of
// them.
struct GetCase {
    const char* name;
    int propId;
    int num;
    bool isGoal;
    int previewAdd;  // -1: no preview stored
    int card;        // 0 award card, 1 cash or puzzle card
    int kind;        // the icon shown
    int receive;     // the receive_icon page of the visible card
    std::string amount;
};

// Server kinds are translated before display: 1 becomes icon 4, 0 and 2 become icon 5, and 3, 7
// and 9 keep their number. Cash is counted in cents, so 1999 reads "$ 19.99". A preview replaces
// an amount of 0 for dice and for puzzle pieces outside a goal, but not for cash.
TEST_F(ResultViewTest, EachKindShowsItsCardIconAndAmount) {
    const GetCase cases[] = {
        {"server kind 1 is PP cash", 1, 250, false, -1, 1, 4, 0, "$ 2.50"},
        {"server kind 0 is AMZ cash", 0, 250, false, -1, 1, 5, 1, "$ 2.50"},
        {"server kind 2 is AMZ cash", 2, 1999, false, -1, 1, 5, 1, "$ 19.99"},
        {"a cash reward of 0 shows nothing", 1, 0, false, 300, 1, 4, 0, ""},
        {"dice of 0 take the preview", 3, 0, false, 4, 0, 3, 0, "4"},
        {"dice of 0 without a preview", 3, 0, false, -1, 0, 3, 0, "0"},
        {"dice as given", 3, 2, false, 4, 0, 3, 0, "2"},
        {"a goal's puzzle of 0 stays 0", 7, 0, true, 5, 1, 7, 2, "0"},
        {"puzzle pieces of 0 take the preview", 7, 0, false, 5, 1, 7, 2, "5"},
        {"another kind shows its number", 9, 12, false, -1, 0, 9, 0, "12"},
        {"another kind of 0 shows nothing", 9, 0, false, -1, 0, 9, 0, ""},
    };
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The preview belongs to the player singleton and would carry over between rows. Without
        // this reset, "dice of 0 without a preview" would find the 4 stored for the row before it.
        PlayerManager::Instance().Data->preViewData = nullptr;
        if (c.previewAdd >= 0) {
            Preview(1, c.previewAdd);
        }
        auto view = ResultView::Show();
        view->ShowGet(c.propId, c.num, nullptr, c.isGoal);
        EXPECT_EQ(view->propId, c.kind);
        EXPECT_EQ(view->ctrl->selectedIndex(), 1);
        EXPECT_EQ(view->card->selectedIndex(), c.card);
        EXPECT_EQ(view->awardCom->prizeIcon->url(), "ui://Icon/" + std::to_string(c.kind));
        const auto& receive =
            c.card != 0 ? view->cardCom->receive_icon : view->awardCom->receive_icon;
        EXPECT_EQ(receive->selectedIndex(), c.receive);
        EXPECT_EQ(Amount(*view), c.amount);
        EXPECT_EQ(view->mutipleText->text(), "");
        EXPECT_EQ(view->get01Btn->btn_nane2->selectedIndex(), 1);
        // Show returns the window that is already open, so without closing it the next row would
        // start from this row's texts and pages.
        view->RemoveSelf();
    }
}

TEST_F(ResultViewTest, OnlyAPuzzleResultOutsideALapGoalIsRemembered) {
    Preview(7, 6);
    auto view = ResultView::Show();
    // The goal call comes first, while no earlier call has left a number. The later calls then
    // show 0 replaced by the preview's 6, and a given 2 kept although a preview exists.
    view->ShowGet(7, 0, nullptr, true);
    EXPECT_EQ(view->rewareNum, 0);
    view->ShowGet(7, 0, nullptr, false);
    EXPECT_EQ(view->rewareNum, 6);
    view->ShowGet(7, 2, nullptr, false);
    EXPECT_EQ(view->rewareNum, 2);
}

TEST_F(ResultViewTest, TheCashBarRunsToTheNextRewardStep) {
    struct BarCase {
        int propId;
        int pp, amz;
        double value, max;
        std::string text;
    };
    const BarCase cases[] = {
        {1, 500, 0, 5, 10, "$ 5.00/$ 10.00"},          // below the first step: the first
        {2, 0, 12000, 120, 200, "$ 120.00/$ 200.00"},  // the first step above the balance
        {1, 50000, 0, 500, 200, "$ 500.00/$ 200.00"},  // past the last step: the last
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Balances are in cents and the bar is in whole units: 12000 gives 120. Kind 1 reads the
        // first balance and kind 2 the second. In the last row the value of 500 stays above the
        // maximum of 200 and is not cut down to it.
        Balances(c.pp, c.amz);
        auto view = ResultView::Show();
        // The 100 granted here is not added to the bar: a balance of 500 still reads "$ 5.00".
        view->ShowGet(c.propId, 100, nullptr, false);
        EXPECT_EQ(view->moneyBar->self->value(), c.value);
        EXPECT_EQ(view->moneyBar->self->max(), c.max);
        EXPECT_EQ(view->moneyBar->progText->text(), c.text);
        view->RemoveSelf();
    }
}

TEST_F(ResultViewTest, ThePuzzleBarShowsThePiecesHeldAndNeeded) {
    Puzzles(3, 10);
    auto view = ResultView::Show();
    // The bar shows the 3 pieces held, without adding the 2 of this reward.
    view->ShowGet(7, 2, nullptr, false);
    EXPECT_EQ(view->moneyBar->self->value(), 3);
    EXPECT_EQ(view->moneyBar->self->max(), 10);
    EXPECT_EQ(view->moneyBar->progText->text(), "3/10");
    EXPECT_EQ(view->descText->text(), "");
}

TEST_F(ResultViewTest, ThePrizeAppearsAtTheLightsIconEventAndTheLightThenSpins) {
    struct LightCase {
        int propId;
        bool onCard;
    };
    for (LightCase c : {LightCase{3, false}, LightCase{1, true}}) {
        SCOPED_TRACE(c.propId);
        auto view = ResultView::Show();
        view->ShowGet(c.propId, 5, nullptr, false);
        auto& shown = c.onCard ? *view->cardCom->prizeIcon : *view->awardCom->prizeIcon;
        const auto& light = c.onCard ? view->cardCom->lightAni : view->awardCom->lightAni;
        EXPECT_FALSE(shown.visible());
        if (!c.onCard) {
            EXPECT_FALSE(view->awardCom->rewardText->visible());
        }
        // 30 frames are 0.5 s, still before the event; the 10 more below reach 0.67 s, just after
        // it. Until then the light plays its opening animation, and from the event on it loops
        // "spin".
        Frames(30);  // the icon event comes 0.6 s in
        EXPECT_FALSE(shown.visible());
        EXPECT_EQ(light->animationName(), "animation");
        Frames(10);
        EXPECT_TRUE(shown.visible());
        if (!c.onCard) {
            EXPECT_TRUE(view->awardCom->rewardText->visible());
        }
        EXPECT_EQ(light->animationName(), "spin");
        EXPECT_TRUE(light->loop());
        view->RemoveSelf();
    }
}

TEST_F(ResultViewTest, ConfirmingCashClaimsRunsTheActionAndFliesTenIconsToTheCounter) {
    // The main window must be open before confirming, since its money bar holds the icons that the
    // volley flies to.
    auto main = OpenRewardMain();
    int taken = 0;
    auto view = ResultView::Show();
    view->ShowGet(
        1, 250, [&] { ++taken; }, false);
    Confirm(view);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(PanelManager::Instance().GetFUI("RedResult"), nullptr);

    auto icons = Icons();
    ASSERT_EQ(icons.size(), 10u);
    const auto gold = main->topNode->moneyNode->goldIcon->self;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->index, static_cast<int>(i));
        EXPECT_EQ(icons[i]->iconCom->iconLoder->url(), "ui://Icon/4");
        // The target is converted into the space of this icon's own node, because the animation's
        // end point is given in that space and not in the counter's.
        auto end = CommonHelper::T2F(icons[i]->NodeGO, gold);
        EXPECT_EQ(EndOf(icons[i]).x, end.x);
        EXPECT_EQ(EndOf(icons[i]).y, end.y);
    }
    // The icons leave 0.05 s apart: the last one 0.45 s after the first.
    Frames(24);  // 0.4 s
    EXPECT_TRUE(icons[0]->iconCom->self->visible());
    EXPECT_FALSE(icons[9]->iconCom->self->visible());
    // Icon 9 leaves at 9 x 0.05 = 0.45 s, which is frame 27. It is still hidden at frame 24 and
    // visible at frame 30.
    Frames(6);
    EXPECT_TRUE(icons[9]->iconCom->self->visible());
    // The last icon lands at 0.45 + 0.65 = 1.10 s, or frame 66. This wait ends at frame 72, when
    // all ten have closed.
    Frames(42);  // each lands 0.65 s after it left, and closes
    EXPECT_TRUE(Icons().empty());
}

TEST_F(ResultViewTest, AnAMZVolleyFliesToTheDiamondCounter) {
    auto main = OpenRewardMain();
    auto view = ResultView::Show();
    view->ShowGet(2, 250, nullptr, false);
    Confirm(view);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 10u);
    // Icon 5 cash flies to the diamond counter, where icon 4 cash flies to the gold one.
    auto end = CommonHelper::T2F(icons[0]->NodeGO, main->topNode->moneyNode->diamondIcon->self);
    EXPECT_EQ(EndOf(icons[0]).x, end.x);
    EXPECT_EQ(EndOf(icons[0]).y, end.y);
}

TEST_F(ResultViewTest, AnIconOfAnotherKindWithoutATargetIsLoggedAndFliesToTheDiamonds) {
    auto main = OpenRewardMain();
    auto icon = PanelManager::Instance().ShowPanel<UIGetEffect>(Main::FUIGetEffect::CreateGObject(),
                                                                LayerEnum::Tips, 1);
    // Kind 7 is neither of the two cash kinds and no target is passed, so the flight falls back to
    // the diamond counter after logging the kind. The start point is written to both startPos1 and
    // startPos2, and the icon is placed there at once.
    icon->SetData(0, {100, 200}, 7, nullptr);
    EXPECT_TRUE(log.Contains(" GetEffect propId Error  7"));
    auto end = CommonHelper::T2F(icon->NodeGO, main->topNode->moneyNode->diamondIcon->self);
    EXPECT_EQ(EndOf(icon).x, end.x);
    EXPECT_EQ(icon->effAni->GetValue("startPos1"), (std::vector<double>{100, 200}));
    EXPECT_EQ(icon->effAni->GetValue("startPos2"), (std::vector<double>{100, 200}));
    EXPECT_EQ(icon->iconCom->self->x(), 100);
}

TEST_F(ResultViewTest, APendingPiggyDepositFliesTenMoreIconsToThePiggyBank) {
    auto main = OpenRewardMain();
    OpenManager::Instance().isCMD = true;  // the piggy bank is shown
    auto deposit = std::make_shared<ACTIVITY_SC_PIGGY_ADD_PROTO>();
    deposit->set_mold(4);
    deposit->set_add(50);
    ActivityManager::Instance().Data->PiggyAddData = deposit;

    auto view = ResultView::Show();
    view->ShowGet(1, 250, nullptr, false);
    Confirm(view);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 20u);
    auto button = main->mainBottom->bottomNode->piggyBtn->self;
    // Icons 10 to 19 are the second volley. Its index starts again at 0, which is why icon 19 has
    // index 9.
    auto end = CommonHelper::T2F(icons[10]->NodeGO, button);
    EXPECT_EQ(EndOf(icons[10]).x, end.x);
    EXPECT_EQ(EndOf(icons[10]).y, end.y);
    EXPECT_EQ(icons[19]->index, 9);
    // Launching the volley uses up the deposit. If it stayed stored, the next confirmed cash
    // reward would fly it again.
    EXPECT_EQ(ActivityManager::Instance().Data->PiggyAddData, nullptr);
    EXPECT_FALSE(main->topNode->moneyNode->piggyIcon->t1->playing());
}

TEST_F(ResultViewTest, WithTheMoneyBarRaisedTheDepositFliesToItsPiggyIconWhichBumpsTenTimes) {
    auto main = OpenRewardMain();
    // Page 1 is the raised money bar. The deposit then flies to the piggy icon on that bar and not
    // to the button at the bottom, as in the test above.
    main->topNode->moneyNode->ctrl->set_selectedIndex(1);
    OpenManager::Instance().isCMD = true;
    auto deposit = std::make_shared<ACTIVITY_SC_PIGGY_ADD_PROTO>();
    deposit->set_mold(5);
    // An amount of 1 still sends ten icons, as 50 does above: the size of the volley does not
    // follow the amount.
    deposit->set_add(1);
    ActivityManager::Instance().Data->PiggyAddData = deposit;

    auto view = ResultView::Show();
    view->ShowGet(2, 250, nullptr, false);
    Confirm(view);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 20u);
    auto piggy = main->topNode->moneyNode->piggyIcon;
    auto end = CommonHelper::T2F(icons[15]->NodeGO, piggy->self);
    EXPECT_EQ(EndOf(icons[15]).x, end.x);
    EXPECT_EQ(icons[15]->iconCom->iconLoder->url(), "ui://Icon/5");
    // One second's delay, then ten bumps of 0.3 s.
    Frames(60 + 9 * 18 + 6);
    EXPECT_TRUE(piggy->t1->playing());
    Frames(18);
    EXPECT_FALSE(piggy->t1->playing());
}

TEST_F(ResultViewTest, TheDepositWaitsWhenThePiggyBankCannotReceiveIt) {
    struct WaitCase {
        const char* name;
        bool visible;
        bool main;
        int add;
    };
    const WaitCase cases[] = {
        {"the piggy bank is not shown", false, true, 50},
        {"no main window", true, false, 50},
        {"nothing deposited", true, true, 0},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the windows of the row before. Otherwise the main window opened for the first row
        // would still be found in the row that needs none.
        PanelManager::Instance().Dispose();
        std::shared_ptr<RewardMain> main = c.main ? OpenRewardMain() : nullptr;
        OpenManager::Instance().isCMD = c.visible;
        auto deposit = std::make_shared<ACTIVITY_SC_PIGGY_ADD_PROTO>();
        deposit->set_mold(4);
        deposit->set_add(c.add);
        ActivityManager::Instance().Data->PiggyAddData = deposit;
        auto view = ResultView::Show();
        view->ShowGet(1, 250, nullptr, false);
        Confirm(view);
        // The cash volley does not depend on the deposit: its ten icons fly in each row, even
        // without a main window.
        EXPECT_EQ(Icons().size(), 10u);
        // The very same object must still be stored, so that a later confirm can still deliver it.
        EXPECT_EQ(ActivityManager::Instance().Data->PiggyAddData, deposit);
    }
}

TEST_F(ResultViewTest, ConfirmingPuzzlePiecesToastsTheirNumberAndFliesNothing) {
    OpenRewardMain();
    auto view = ResultView::Show();
    view->ShowGet(7, 3, nullptr, false);
    Confirm(view);
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(ToastText(), "+3");
}

TEST_F(ResultViewTest, ConfirmingDiceOrGoldFliesNothing) {
    OpenRewardMain();
    auto view = ResultView::Show();
    view->ShowGet(3, 2, nullptr, false);
    Confirm(view);
    // Confirming closed the first window, so the old pointer cannot be used again and Show has to
    // supply a new one.
    view = ResultView::Show();
    view->ShowAtkSteal(2, 300, nullptr);
    Confirm(view);
    EXPECT_TRUE(Icons().empty());
}

TEST_F(ResultViewTest, ThePiggyBankWithdrawalShowsBothAmountsAndFliesNothing) {
    OpenRewardMain();
    ACTIVITY_SC_PIGGY_GET_PROTO withdrawal;
    // Both amounts are in cents, as for the cash rewards: 150 reads "$ 1.50" and 275 reads "$
    // 2.75".
    withdrawal.set_pp(150);
    withdrawal.set_amz(275);
    auto view = ResultView::Show();
    view->ShowDoubleMoney(withdrawal);
    EXPECT_EQ(view->card->selectedIndex(), 2);
    EXPECT_EQ(view->moneyCom->numText01->text(), "$ 1.50");
    EXPECT_EQ(view->moneyCom->numText02->text(), "$ 2.75");
    Confirm(view);
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(PanelManager::Instance().GetFUI("RedResult"), nullptr);
}

TEST_F(ResultViewTest, AWithdrawalShownOverAnEarlierGetDoesNotRunThatGetsAction) {
    OpenRewardMain();
    int ran = 0;
    auto view = ResultView::Show();
    view->ShowGet(3, 1, [&] { ++ran; }, false);
    ACTIVITY_SC_PIGGY_GET_PROTO withdrawal;
    withdrawal.set_pp(150);
    auto again = ResultView::Show();
    ASSERT_EQ(again, view);  // the one window, shown again
    again->ShowDoubleMoney(withdrawal);
    Confirm(again);
    // ShowDoubleMoney takes no action of its own, so it has to drop the one stored by ShowGet.
    // Otherwise confirming the withdrawal would claim the earlier reward.
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(PanelManager::Instance().GetFUI("RedResult"), nullptr);
}

TEST_F(ResultViewTest, AttackAndTheftGoldShowsAPlainIconAndAmountWithoutLight) {
    auto view = ResultView::Show();
    view->ShowAtkSteal(2, 300, nullptr);
    EXPECT_EQ(view->propId, 2);
    EXPECT_TRUE(view->awardCom->prizeIcon->visible());
    EXPECT_EQ(view->awardCom->prizeIcon->url(), "ui://Icon/2");
    EXPECT_EQ(view->awardCom->rewardText->text(), "300");
    EXPECT_FALSE(view->awardCom->lightAni->playing());
    // The same window is filled again without closing. The icon and the 300 of the first call must
    // disappear, not merely be left unset.
    view->ShowAtkSteal(0, 0, nullptr);
    EXPECT_FALSE(view->awardCom->prizeIcon->visible());
    EXPECT_EQ(view->awardCom->rewardText->text(), "");
}

TEST_F(ResultViewTest, OneWindowAtATimeAndTheLastShowsActionIsTheOneThatRuns) {
    std::vector<std::string> ran;
    auto first = ResultView::Show();
    first->ShowGet(
        3, 1, [&] { ran.push_back("first"); }, false);
    auto again = ResultView::Show();
    EXPECT_EQ(again, first);
    again->ShowGet(
        1, 100, [&] { ran.push_back("second"); }, false);
    Confirm(again);
    EXPECT_THAT(ran, ::testing::ElementsAre("second"));
    // The closed window is still held by first, so its address cannot be reused and a different
    // pointer really means a new window.
    EXPECT_NE(ResultView::Show(), first);
}

TEST_F(ResultViewTest, AResultCardOfTheSameNameDoesNotStandInForTheWindow) {
    // The card and the window share the name "RedResult", so a lookup by name alone would hand
    // back the card. Show must still open a window of its own, and find that one when called
    // again.
    auto card = UIRedResult::Show(6);
    auto view = ResultView::Show();
    ASSERT_NE(view, nullptr);
    // The two types are compared through their common base FUI.
    EXPECT_NE(std::static_pointer_cast<FUI>(view), std::static_pointer_cast<FUI>(card));
    EXPECT_EQ(ResultView::Show(), view);
    int taken = 0;
    view->ShowGet(
        3, 1, [&] { ++taken; }, false);
    Confirm(view);
    EXPECT_EQ(taken, 1);
    // The card keeps its name and stays.
    EXPECT_EQ(PanelManager::Instance().GetFUI("RedResult"), card);
    EXPECT_FALSE(card->NodeGO->isDisposed());
}

TEST_F(ResultViewTest, WithVibrationOnItPulsesThreeTimesOnceEvenAfterItClosed) {
    PlayerManager::Instance().IsShock = true;
    auto view = ResultView::Show();
    view->ShowGet(3, 1, nullptr, false);
    // A second Show of the open window must not start another series, or six pulses would be
    // counted below and not three.
    EXPECT_EQ(ResultView::Show(), view);  // no second set-up
    Frames(24);
    EXPECT_EQ(platform::haptics::Haptics::played().size(), 1u);
    // One pulse has come by now, 0.4 s in. The other two must follow although the window is
    // closed, so their timing cannot hang on its node.
    Confirm(view);
    Frames(60);
    const auto& pulses = platform::haptics::Haptics::played();
    ASSERT_EQ(pulses.size(), 3u);
    for (const auto& p : pulses) {
        EXPECT_FALSE(p.plain);
        EXPECT_FLOAT_EQ(p.intensity, 0.85f);
        EXPECT_FLOAT_EQ(p.sharpness, 0.7f);
    }
}

TEST_F(ResultViewTest, WithVibrationOffItDoesNotPulse) {
    ResultView::Show()->ShowGet(3, 1, nullptr, false);
    // Longer than the 84 frames in which all three pulses come when vibration is on.
    Frames(90);
    EXPECT_TRUE(platform::haptics::Haptics::played().empty());
}

TEST_F(ResultViewTest, APPRewardPageIsReportedOutsideTheFreeCashState) {
    // The board has no cells here, so it is not in its free-cash state.
    ResultView::Show()->ShowGet(1, 100, nullptr, false);
    EXPECT_EQ(log.Count("LogEvent name stuff_impression"), 1);
    ResultView::Show()->ShowGet(2, 100, nullptr, false);
    // Kind 2 leaves the count at 1, so the AMZ page does not log this event.
    EXPECT_EQ(log.Count("LogEvent name stuff_impression"), 1);
}

}  // namespace
}  // namespace diceboard::gametest
