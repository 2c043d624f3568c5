// The main window and its top bar, arrow and skin picker: set-up and teardown, balances,
// shields, lap goals, gains, the money bar over feature windows, the redeem requests by
// the activity order's state, the bottom list and its exit, the arrow over the target
// cell, and the skin picker's order, previews and uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWorld.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIRoot.h"
#include "windows/main/ArrowFlagComponent.h"
#include "windows/main/MainBottomComponent.h"
#include "windows/main/MainTopComponent.h"
#include "windows/main/ThemeComponent.h"

namespace diceboard::gametest {
namespace {

using platform::uikit::UIObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the main window over MainWorld's tables, packages and managers, then reads what it did
// from its view nodes, the toasts, the recorded events and the requests that reached the loopback
// server. A test changes a manager's record or sends a message, fires the event that announces the
// change or clicks a widget, and then checks the outcome. State set before OpenMain is what the
// window starts from; state set afterwards is announced by an event. ArrowTest and ThemeTest open
// the window in their constructors, while the parameterized fixtures leave that to the test body,
// which has to prepare its case first.
class MainWindowTest : public MainWorld {
  protected:
    // Delivers a building message that carries just the shield count. Delivery alone brings no
    // toast, so tests fire OnAddShield afterwards to have the bar compare its old count with the
    // new one.
    static std::shared_ptr<BUILD_SC_PROTO> Shields(int n) {
        return Send<BUILD_SC_PROTO>([&](BUILD_SC_PROTO& m) { m.set_shield_num(n); });
    }
    // Page 0 of a shield's controller is a held shield and page 1 an empty slot, filled from the
    // left: two shields read 0, 0, 1.
    std::vector<int> ShieldPages() const {
        std::vector<int> pages;
        for (const auto& shield : main->topCom->dunList) {
            pages.push_back(shield->ctrl->selectedIndex());
        }
        return pages;
    }
    // Maps the object's own origin to global coordinates, so places can be compared even after the
    // object has moved to another parent.
    static platform::uikit::Vector2 OnScreen(const std::shared_ptr<UIObject>& object) {
        return object->LocalToGlobal({0, 0});
    }
    // Reaches through main, so OpenMain must have run before the first call.
    Main::FUIMoenyNode& Money() const { return *main->topNode->moneyNode; }
};

TEST_F(MainWindowTest, TheWindowSetsUpOnTheBackgroundAndReportsItselfReady) {
    auto tipsLayer = LayerManager::Instance().GetLayer(LayerEnum::Tips);
    // Gives the Tips layer a child before the window opens; without it the check for an empty
    // layer below would prove nothing.
    tipsLayer->AddChild(std::make_shared<platform::uikit::UIComponent>());
    OpenMain();
    EXPECT_TRUE(UIMain::isInited);
    EXPECT_EQ(PanelManager::Instance().GetFUI("MainUI"), main);
    EXPECT_EQ(main->NodeGO->parent(), LayerManager::Instance().GetLayer(LayerEnum::BackGround));
    EXPECT_EQ(tipsLayer->numChildren(), 0) << "the set-up empties the Tips layer";
    auto top = LayerManager::Instance().GetLayer(LayerEnum::Top);
    EXPECT_EQ(main->leftFrame->parent(), top);
    EXPECT_EQ(main->rightFrame->parent(), top);
    EXPECT_DOUBLE_EQ(main->rightFrame->x(), 720);
    EXPECT_NE(RedPointManager::Instance().GetRedItem(RedType::FreeAD), nullptr);
    EXPECT_TRUE(PanelManager::Instance().IsMain());
    main->BottomCtrl(1, 0);
    EXPECT_FALSE(PanelManager::Instance().IsMain()) << "the bottom list covers the board";
}

TEST_F(MainWindowTest, ClosingTheWindowTakesEveryListenerAndTimerOfItsBars) {
    // A copy of the listener table, not a reference, so it still holds the counts from before the
    // window once opening and closing have changed the live table.
    const auto before = EventManager::Instance().EventDic();
    OpenMain();
    // These shared pointers keep both bars alive after the window is gone, so their timers can
    // still be looked up and their fields read.
    auto bottom = main->bottomCom;
    auto top = main->topCom;
    PanelManager::Instance().Remove(std::string("MainUI"));
    // MainWorld's destructor removes the panel when main is set; clearing it here avoids a second
    // removal.
    main = nullptr;
    for (const auto& [name, entry] : EventManager::Instance().EventDic()) {
        if (name == "OnRoleChange") {
            continue;  // the sound manager's, started with the window and kept
        }
        // An event name that first appeared with the window may stay in the table, but then its
        // listener list must be empty.
        auto it = before.find(name);
        EXPECT_EQ(entry.size(), it == before.end() ? 0u : it->second.size()) << name;
    }
    using Timers = platform::uikit::Timers;
    // A timer is found by its method and object together, so a callback built afresh here matches
    // one the bar registered itself.
    EXPECT_FALSE(
        Timers::Instance().Exists(Timers::Callback::Of<&MainBottomComponent::OnUpdate>(bottom)));
    EXPECT_FALSE(
        Timers::Instance().Exists(Timers::Callback::Of<&MainBottomComponent::TimerCall>(bottom)));
    EXPECT_FALSE(
        Timers::Instance().Exists(Timers::Callback::Of<&MainBottomComponent::DelayCall>(bottom)));
    Shields(2);
    Fire(EventEnum::OnAddShield);  // nobody draws or toasts any more
    // The bar started at 0, so a listener left behind would have raised this to 2.
    EXPECT_EQ(top->shieldNum, 0);
    EXPECT_THAT(Toasts(), IsEmpty());
}

TEST_F(MainWindowTest, TheBalancesFollowThePlayerRecord) {
    OpenMain();
    auto& player = *PlayerManager::Instance().Data;
    player.PP = 1234;
    player.AMZ = 500;
    // One OnAddPP refreshes both balances; the AMZ text is checked without an event of its own.
    Fire(EventEnum::OnAddPP);
    EXPECT_EQ(Money().ppText->text(), CommonHelper::MoneyNormal(1234, false));
    EXPECT_EQ(Money().amzText->text(), CommonHelper::MoneyNormal(500, false));
    // Makes sure the formatted text differs from the bare digits, otherwise the switch to plain
    // numbers below could pass without any change.
    EXPECT_NE(Money().ppText->text(), "1234");
    // With serverType 1 the balances are written as plain digits. The texts change at the next
    // redraw, which OnBuildState brings.
    GameManager::Instance().serverType = 1;
    Fire(EventEnum::OnBuildState);
    EXPECT_EQ(Money().ppText->text(), "1234");
    EXPECT_EQ(Money().amzText->text(), "500");
}

// The toast depends on the count the bar drew last as well as on the new one: leaving 0 is silent,
// a rise from 1 or 2 is a gain, and 3 again is a full bar.
TEST_F(MainWindowTest, ShieldsToastAGainOrAFullBarButNotTheFirstCount) {
    OpenMain();
    EXPECT_THAT(ShieldPages(), ElementsAre(1, 1, 1));
    Shields(1);
    Fire(EventEnum::OnAddShield);  // 0 -> 1
    EXPECT_THAT(ShieldPages(), ElementsAre(0, 1, 1));
    EXPECT_THAT(Toasts(), IsEmpty());
    Shields(3);
    // A jump of two shields still makes a single toast.
    Fire(EventEnum::OnAddShield);  // 1 -> 3
    EXPECT_THAT(ShieldPages(), ElementsAre(0, 0, 0));
    EXPECT_THAT(Toasts(), ElementsAre("You got a shield!"));
    // The gain toast may still be playing or waiting, and Toasts would list it ahead of the next
    // one.
    ClearToasts();
    Fire(EventEnum::OnAddShield);  // 3 -> 3
    EXPECT_THAT(Toasts(), ElementsAre("Your shields are full."));
}

TEST_F(MainWindowTest, AShieldCountBelowThreeStillToastsAGain) {
    // Sent before the window opens, so set-up draws two shields as the starting count and has no
    // gain to announce.
    Shields(2);
    OpenMain();
    EXPECT_THAT(ShieldPages(), ElementsAre(0, 0, 1));
    EXPECT_THAT(Toasts(), IsEmpty());
    Shields(3);
    // Reaching three counts as a gain; the message about full shields needs a bar that was already
    // full.
    Fire(EventEnum::OnAddShield);  // 2 -> 3
    EXPECT_THAT(Toasts(), ElementsAre("You got a shield!"));
}

struct GoalCase {
    int laps;
    std::vector<int> goals;
    // When false, just the bar's visibility and the lap number are checked, so the two texts below
    // are left empty.
    bool shown;
    std::string first;   // turnText01
    std::string second;  // turnText02 ("0" is the layout's, kept without a second goal)
};

class LapGoalTest : public MainWindowTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(LapGoalTest, TheNextTwoGoalsAboveTheLapsShow) {
    const GoalCase& c = GetParam();
    // The goal table and the lap count must be in place before OpenMain, because the bar is first
    // drawn during set-up.
    Goals(c.goals);
    SendMap(1, 1, 1, 1, c.laps);
    OpenMain();
    auto& bar = *main->topNode->turnBar;
    EXPECT_EQ(bar.self->visible(), c.shown);
    EXPECT_EQ(bar.turnNumText->text(), std::to_string(c.laps));
    if (c.shown) {
        EXPECT_EQ(bar.turnText01->text(), c.first);
        EXPECT_EQ(bar.turnText02->text(), c.second);
        // Goals gives even goals prop 3 and odd goals prop 7, so the icon follows the row. goal1
        // is read only when the bar shows, since it holds a row only then.
        EXPECT_EQ(bar.redBtn01->iconLoader->url(),
                  "ui://Icon/" + std::to_string(main->topCom->goal1->prop()));
    }
}

// A goal equal to the laps counts as reached. At 10 laps the rows 3, 10 and 10 are passed and 20
// comes first with nothing after it; at 20 laps no row is left and the bar hides. The last case
// has an empty table.
INSTANTIATE_TEST_SUITE_P(
    Goals, LapGoalTest,
    ::testing::Values(GoalCase{5, {3, 10, 10, 20}, true, "10", "20"},  // the second 10 is skipped
                      GoalCase{0, {1, 2, 3}, true, "1", "2"},
                      GoalCase{10, {3, 10, 10, 20}, true, "20", "0"},  // no second goal left
                      GoalCase{20, {3, 10, 10, 20}, false, "", ""},    // at the last goal
                      GoalCase{25, {3, 10, 10, 20}, false, "", ""},    // past it
                      GoalCase{0, {}, false, "", ""}));

TEST_F(MainWindowTest, LapsRedrawTheGoalsAndTheGoalButtonsToastTheLapsMissing) {
    Goals({3, 10, 10, 20});
    SendMap(1, 1, 1, 1, 5);
    OpenMain();
    auto& bar = *main->topNode->turnBar;
    ASSERT_TRUE(Click(bar.redBtn01->self));
    ASSERT_TRUE(Click(bar.redBtn02->self));
    // Each button toasts its goal minus the laps done: 10 - 5 = 5 and 20 - 5 = 15.
    EXPECT_THAT(Toasts(),
                ElementsAre("5 more laps to reach this goal.", "15 more laps to reach this goal."));
    // Written straight into the record, which redraws nothing until the two events are fired. At
    // 12 laps only 20 is still ahead, so the second goal becomes empty.
    KorvanManager::Instance().Data->map->set_map_turn_num(12);
    Fire(EventEnum::OnTurnTag);
    Fire(EventEnum::OnTurnNumText);
    EXPECT_EQ(bar.turnText01->text(), "20");
    EXPECT_EQ(bar.turnNumText->text(), "12");
    EXPECT_FALSE(main->topCom->goal2.has_value());
}

TEST_F(MainWindowTest, GainsShowOnlyWhileInputIsOpenAndMoneyTipsNameTheirKind) {
    OpenMain();
    GameManager::Instance().set_IsOpen(false);
    // A gain that arrives while input is closed is dropped without touching the text.
    EventManager::Instance().TriggerEvent(EventEnum::OnShowGoldAni, 80);
    EXPECT_EQ(Money().goldAniText->text(), "");
    GameManager::Instance().set_IsOpen(true);
    EventManager::Instance().TriggerEvent(EventEnum::OnShowGoldAni, 120);
    EventManager::Instance().TriggerEvent(EventEnum::OnShowDiamAni, 35);
    EXPECT_EQ(Money().goldAniText->text(), "+120");
    EXPECT_EQ(Money().diamAniText->text(), "+35");
    EXPECT_TRUE(main->topNode->goldAni->playing());
    // The first number is the kind, 1 for gold and 2 for diamonds; the second is the amount.
    EventManager::Instance().TriggerEvent(EventEnum::OnAddMoneyTips, 1, 50);
    EventManager::Instance().TriggerEvent(EventEnum::OnAddMoneyTips, 2, 7);
    EXPECT_THAT(Toasts(), ElementsAre("Gold+50", "Diamonds+7"));
}

TEST_F(MainWindowTest, TheMoneyBarRisesAboveFeatureWindowsWhereItIsAndComesBack) {
    OpenMain();
    auto bar = Money().self;
    // Taken before the move. The bar changes parent on the way up and again on the way back, so
    // its local position has to be converted each time for it to stay put on screen.
    const auto place = OnScreen(bar);
    main->SetMoneyTopLayer(true);
    // Controller page 0 is the bar in its usual place, page 1 the raised bar without the piggy
    // bank and page 2 the raised bar with it.
    EXPECT_EQ(Money().ctrl->selectedIndex(), 1) << "piggy bank closed";
    EXPECT_FALSE(Money().piggyIcon->self->visible());
    EXPECT_EQ(bar->parent(), LayerManager::Instance().GetLayer(LayerEnum::Tips));
    EXPECT_EQ(OnScreen(bar).x, place.x);
    EXPECT_EQ(OnScreen(bar).y, place.y);
    main->SetMoneyTopLayer(false);
    EXPECT_EQ(Money().ctrl->selectedIndex(), 0);
    EXPECT_EQ(bar->parent(), main->topNode->self);
    EXPECT_EQ(OnScreen(bar).y, place.y);

    OpenManager::Instance().isCMD = true;  // every feature open, the piggy bank too
    main->SetMoneyTopLayer(true);
    EXPECT_EQ(Money().ctrl->selectedIndex(), 2);
    EXPECT_TRUE(Money().piggyIcon->self->visible());
    main->SetMoneyTopLayer(false);
    EXPECT_FALSE(Money().piggyIcon->self->visible());
}

// One state of the activity order and its countdown, with the request that a click on the cash
// redeem button must lead to.
struct RedeemCase {
    bool hasInfo;
    int status;
    int clock;
    bool activityRequest;  // else the cash-out pages of the PP balance
};

class RedeemTest : public MainWindowTest, public ::testing::WithParamInterface<RedeemCase> {};

TEST_P(RedeemTest, TheCashRedeemAsksForTheActivityOrderOnlyWhenItCanBeRedeemed) {
    const RedeemCase c = GetParam();
    // The server must be connected before the window opens, so that the bottom bar's set-up
    // request reaches it and can be drained before the click.
    Server();
    OpenMain();
    Received();  // the bottom bar's own request at set-up
    if (c.hasInfo) {
        auto info = std::make_shared<ORDER_SC_ACTIVE_INFO_PROTO>();
        info->set_status(c.status);
        PlayerManager::Instance().Data->OrderActiveInfo = info;
    }
    auto base = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
    base->set_clock(c.clock);
    ActivityManager::Instance().Data->baseData = base;
    ASSERT_TRUE(Click(Money().redeemPPBtn->self));
    // Received sends a marker and waits for it to arrive, so a second request caused by the click
    // would show up in this list too.
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    if (c.activityRequest) {
        EXPECT_EQ(sent[0].first, IdOf<ORDER_CS_ACTIVE_INFO_PROTO>());
        // MainWorld resets this flag to false, so a true value here comes from the click.
        EXPECT_TRUE(PlayerManager::Instance().IsActivityBtn);
    } else {
        ASSERT_EQ(sent[0].first, IdOf<ORDER_CS_LIST_PROTO>());
        // The order list request carries the balance it is for: mold 1 for PP, mold 2 for AMZ.
        EXPECT_EQ(ORDER_CS_LIST_PROTO(std::span<const std::uint8_t>(sent[0].second)).mold(), 1);
        EXPECT_FALSE(PlayerManager::Instance().IsActivityBtn);
    }
}

// Status 0 and status 8 lead to the activity request while the clock runs. Status 5 or 7, a clock
// at 0 or a missing order lead to the cash-out list instead.
INSTANTIATE_TEST_SUITE_P(States, RedeemTest,
                         ::testing::Values(RedeemCase{true, 5, 100, false},  // being paid out
                                           RedeemCase{true, 8, 100, true},
                                           RedeemCase{true, 0, 100, true},
                                           RedeemCase{true, 0, 0, false},  // countdown over
                                           RedeemCase{true, 7, 100, false},
                                           RedeemCase{false, 0, 100, false}));

TEST_F(MainWindowTest, TheGiftCardRedeemAsksForTheAmzPages) {
    Server();
    OpenMain();
    Received();
    ASSERT_TRUE(Click(Money().redeemAmzBtn->self));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].first, IdOf<ORDER_CS_LIST_PROTO>());
    EXPECT_EQ(ORDER_CS_LIST_PROTO(std::span<const std::uint8_t>(sent[0].second)).mold(), 2);
}

TEST_F(MainWindowTest, TheBottomListShowsTheSkinPickerAndItsExitRevertsThePreview) {
    OpenMain();
    // Recording starts after OpenMain, which keeps set-up events out of the expected lists.
    Record(EventEnum::OnThemeChange);
    Record(EventEnum::OnGridChange);
    auto& list = *main->mainBottom->bottomList;
    // Closed, the list is off the screen, where it would lie over the board.
    EXPECT_FALSE(list.self->visible());
    // The first number is the bottom bar's page, the second the list's page: 0 for the skin
    // picker, 1 for the props.
    main->BottomCtrl(1, 0);
    EXPECT_EQ(main->mainBottom->ctrl->selectedIndex(), 1);
    EXPECT_TRUE(list.self->visible());
    EXPECT_EQ(list.ctrl->selectedIndex(), 0);
    EXPECT_EQ(list.themeNode->thenmeBtns->ctrl->selectedIndex(), 1) << "themes tab";
    EXPECT_TRUE(list.exitBtn->self->visible());
    ASSERT_TRUE(Click(list.exitBtn->self));
    EXPECT_EQ(main->mainBottom->ctrl->selectedIndex(), 2);
    EXPECT_FALSE(list.self->visible());
    main->BottomCtrl(1, 0);
    // Tab 0 holds the cell styles. Leaving from the themes tab raised OnThemeChange and leaving
    // from this one raises OnGridChange, which gives the order expected below.
    list.themeNode->thenmeBtns->ctrl->set_selectedIndex(0);
    ASSERT_TRUE(Click(list.exitBtn->self));
    EXPECT_THAT(TakeEvents(), ElementsAre("OnThemeChange", "OnGridChange"));

    main->BottomCtrl(1, 1);  // the prop list
    // Both prop modes are switched on so that the exit has something to cancel. No skin event may
    // follow, as no skin page was open.
    PropManager::Instance().IsClear = true;
    PropManager::Instance().IsPlace = 1;
    ASSERT_TRUE(Click(list.exitBtn->self));
    EXPECT_FALSE(PropManager::Instance().IsClear);
    EXPECT_EQ(PropManager::Instance().IsPlace, 0);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    // Set before the list is shown again, since the exit button's visibility is checked right
    // after BottomCtrl.
    MapManager::Instance().mapState = 4;
    main->BottomCtrl(1, 1);
    EXPECT_FALSE(list.exitBtn->self->visible()) << "no way back while visiting";
}

TEST_F(MainWindowTest, TheBottomBarsTransitionsAnnounceTheirEnd) {
    OpenMain();
    Record(EventEnum::OnShowBottom);
    main->mainBottom->t0->Play();
    // Long enough for the transition to finish. The two are played one after the other, so each
    // end is recorded as its own event.
    Seconds(1);
    main->mainBottom->t1->Play();
    Seconds(1);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnShowBottom", "OnShowBottom"));
}

// ---- arrow -----------------------------------------------------------------------------

class ArrowTest : public MainWindowTest {
  protected:
    // The board is built from the map message and the arrow is placed over its cells, so the
    // window opens last.
    ArrowTest() {
        SendMap(1, 1);
        BuildBoard();
        OpenMain();
    }
    std::shared_ptr<platform::uikit::UIAnimationLoader> Arrow() const { return main->arrowFlag; }
};

TEST_F(ArrowTest, TheArrowDropsOntoTheLastCellOfThePathAndPlaysThere) {
    // The path of the turn; the arrow belongs to its last entry, cell 4.
    KorvanManager::Instance().GridList = {2, 3, 4};
    KorvanManager::Instance().isFrozen = false;
    EXPECT_FALSE(Arrow()->visible());
    Fire(EventEnum::OnArrowTag);
    // The cell's world position is turned into UI coordinates. The arrow then rests 70 to the left
    // of that point and 100 above it.
    const auto target = CommonHelper::W2F(Cell(4)->SelfTF->position());
    EXPECT_TRUE(Arrow()->visible());
    EXPECT_NEAR(Arrow()->x(), target.x - 70, 1e-3);
    EXPECT_NEAR(Arrow()->y(), target.y - 100, 1e-3);
    // The loader already stands at its resting place, while the drop starts 150 higher, as a
    // smaller y is further up.
    EXPECT_THAT(main->arrowAni->GetValue("startPos"),
                ElementsAre(Arrow()->x(), Arrow()->y() - 150));
    // The looping animation waits for the drop to end, which happens within the second stepped
    // below.
    EXPECT_FALSE(Arrow()->playing());
    Seconds(1);
    EXPECT_TRUE(Arrow()->playing());
    EXPECT_EQ(Arrow()->animationName(), "animation");
    Fire(EventEnum::OnArrowHide);
    EXPECT_FALSE(Arrow()->visible());
}

TEST_F(ArrowTest, ATurnWithoutCellEventsShowsNoArrowAndThePathWrapsAroundTheBoard) {
    KorvanManager::Instance().GridList = {9};
    // The path is valid here, so the flag alone keeps the arrow hidden; the same path shows it
    // once the flag is cleared.
    KorvanManager::Instance().isFrozen = true;
    Fire(EventEnum::OnArrowTag);
    EXPECT_FALSE(Arrow()->visible());
    KorvanManager::Instance().isFrozen = false;
    Fire(EventEnum::OnArrowTag);  // cell 9 of an eight-cell ring is cell 1
    const auto target = CommonHelper::W2F(Cell(1)->SelfTF->position());
    EXPECT_NEAR(Arrow()->x(), target.x - 70, 1e-3);
}

// ---- skin picker -------------------------------------------------------------------------

class ThemeTest : public MainWindowTest {
  protected:
    ThemeTest() {
        SendMap(1, 1, 1, 4, 0, 2);  // cell style 4, theme 2
        // Connected before the window opens; the Received call after it then drains the set-up
        // request, so tests see just the requests their own clicks cause.
        Server();
        OpenMain();
        Received();
        // The bottom bar on its list page: the picker is on screen and takes taps.
        main->mainBottom->ctrl->set_selectedIndex(1);
        theme = main->themeNode;
    }
    // The index is a place in the list, not a skin number: Item(i) shows the skin at idsList[i].
    std::shared_ptr<platform::uikit::UIComponent> Item(int i) const {
        return theme->self->listNode->GetChildAt(i)->asCom();
    }
    // Page 2 of the use button marks the skin in use and page 0 one that can be chosen.
    int UsePage(int i) const {
        return Item(i)->GetChild("useBtn")->asCom()->GetController("ctrl")->selectedIndex();
    }
    std::vector<int> UsePages() const {
        std::vector<int> pages;
        for (int i = 0; i < theme->self->listNode->numItems(); ++i) {
            pages.push_back(UsePage(i));
        }
        return pages;
    }
    std::shared_ptr<ThemeComponent> theme;
};

TEST_F(ThemeTest, TheSkinInUseComesFirstAndShowsItsUseButtonInUse) {
    // The ids count from 0 while the map record and the icon names count from 1. Style 4 is id 3
    // and moves to the front; the rest keep their order, so Item(3) holds id 2 and shows Grid_03.
    EXPECT_THAT(theme->idsList, ElementsAre(3, 0, 1, 2, 4, 5));
    EXPECT_THAT(UsePages(), ElementsAre(2, 0, 0, 0, 0, 0));
    EXPECT_EQ(Item(0)->GetChild("iconLoader")->asLoader()->url(), "ui://Icon/Grid_04");
    EXPECT_EQ(Item(3)->GetChild("iconLoader")->asLoader()->url(), "ui://Icon/Grid_03");
    EXPECT_EQ(Item(0)->GetController("button")->selectedIndex(), 3);
    theme->self->thenmeBtns->ctrl->set_selectedIndex(1);
    EXPECT_THAT(theme->idsList, ElementsAre(1, 0));
    EXPECT_EQ(Item(0)->GetChild("iconLoader")->asLoader()->url(), "ui://Icon/Theme_02");
}

TEST_F(ThemeTest, UsingASkinKeepsTheOrderTellsTheServerAndTheBoardButPreviewsNothing) {
    RecordInt(EventEnum::OnGridPreview);
    Record(EventEnum::OnGridChange);
    // Item 5 holds id 5, which is style 6. The button lies inside the item, yet its click must not
    // also count as a tap on the item, or a preview event would be recorded.
    ASSERT_TRUE(Click(Item(5)->GetChild("useBtn")));  // style 6
    EXPECT_THAT(theme->idsList, ElementsAre(3, 0, 1, 2, 4, 5));
    EXPECT_THAT(UsePages(), ElementsAre(0, 0, 0, 0, 0, 2));
    // The click itself updates the local record; the test sends no server answer.
    EXPECT_EQ(KorvanManager::Instance().Data->map->brick_id(), 6);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnGridChange"));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].first, IdOf<KORVAN_CS_CHANGE_BRICK_PROTO>());
    EXPECT_EQ(
        KORVAN_CS_CHANGE_BRICK_PROTO(std::span<const std::uint8_t>(sent[0].second)).brick_id(), 6);

    ASSERT_TRUE(Click(Item(1)));  // a tap on the skin itself previews style 1
    EXPECT_THAT(TakeEvents(), ElementsAre("OnGridPreview 1"));
}

TEST_F(ThemeTest, ThemesPreviewAndChangeOnTheirOwnEvents) {
    RecordInt(EventEnum::OnThemePreview);
    Record(EventEnum::OnThemeChange);
    // The themes tab lists ids 1 and 0, so Item(1) is id 0, which the events and the record call
    // theme 1.
    theme->self->thenmeBtns->ctrl->set_selectedIndex(1);
    ASSERT_TRUE(Click(Item(1)));  // theme 1
    ASSERT_TRUE(Click(Item(1)->GetChild("useBtn")));
    EXPECT_THAT(TakeEvents(), ElementsAre("OnThemePreview 1", "OnThemeChange"));
    EXPECT_EQ(KorvanManager::Instance().Data->map->theme_id(), 1);
    // Using a theme leaves the list as it is, so the items do not move under the player's finger;
    // the order is rebuilt when the list is shown again.
    EXPECT_THAT(theme->idsList, ElementsAre(1, 0));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].first, IdOf<KORVAN_CS_CHANGE_THEME_PROTO>());
    EXPECT_EQ(
        KORVAN_CS_CHANGE_THEME_PROTO(std::span<const std::uint8_t>(sent[0].second)).theme_id(), 1);
    main->BottomCtrl(1, 0);  // shown again: the theme in use first
    EXPECT_THAT(theme->idsList, ElementsAre(0, 1));
}

}  // namespace
}  // namespace diceboard::gametest
