// The main screen's bottom bar: the dice stock and the dice button through a roll and the
// 60-frame wait after a turn, the simulated roll, the cash-out button with its countdown,
// the piggy-bank button outside and inside review mode, and the puzzle request.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWorld.h"
#include "platform/uikit/Timers.h"
#include "windows/main/MainBottomComponent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Timers = platform::uikit::Timers;

// Runs the bar from the dice press to the end of a turn, then its cash-out, piggy-bank and puzzle
// buttons. A test puts data into the managers or sends it as a message, opens the main window,
// clicks buttons or fires the events that tell the bar of changes, and steps frames or seconds to
// move its timers. What the server received is read with ReceivedIds or Received, which hand over
// what came since the last read. Map state, review mode and feature flags live in shared managers,
// so they are set before the action that reads them.
class MainBottomTest : public MainWorld {
  protected:
    static void Dice(int num, int limit = 50) {
        Send<KORVAN_SC_DICEINFO_PROTO>([&](KORVAN_SC_DICEINFO_PROTO& m) {
            m.set_dice_num(num);
            m.set_dice_limit(limit);
            m.set_dice_time(100);
        });
    }
    Main::FUIBottomNode& Bar() const { return *main->bottomCom->owner; }
    std::shared_ptr<platform::uikit::UIButton> DiceButton() const { return Bar().diceBtn->self; }
    // Opens the main window and forgets the request its bar sends at set-up.
    void Open() {
        // The connection has to exist before the window opens, because the bar sends a request
        // during set-up. Taking that request here leaves later reads with what the test itself
        // causes.
        Server();
        OpenMain();
        ASSERT_THAT(ReceivedIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
    }
    // The manager and the test share this record, so the bar's countdown can be followed through
    // the returned pointer.
    static std::shared_ptr<ACTIVITY_SC_DATA_PROTO> Countdown(int seconds) {
        auto base = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        base->set_clock(seconds);
        ActivityManager::Instance().Data->baseData = base;
        return base;
    }
    // Sets the order and its info together, as the cash-out button stays hidden without them. The
    // status picks the button's page: 3 gives page 1 and 0 gives page 0.
    static void ActivityOrder(int infoStatus) {
        auto& player = *PlayerManager::Instance().Data;
        player.OrderActive = std::make_shared<ORDER_SC_ACTIVE_PROTO>();
        player.OrderActiveInfo = std::make_shared<ORDER_SC_ACTIVE_INFO_PROTO>();
        player.OrderActiveInfo->set_status(infoStatus);
    }
    // A timer is found by its method and the object it is bound to, so this asks about this bar's
    // own timer.
    template <void (MainBottomComponent::*Method)(const std::any&)>
    bool TimerRuns() const {
        return Timers::Instance().Exists(Timers::Callback::Of<Method>(main->bottomCom));
    }
};

TEST_F(MainBottomTest, TheAddButtonOpensTheDiceOffer) {
    Dice(5);
    Open();
    ASSERT_TRUE(Click(Bar().addDiceBtn->self));
    EXPECT_NE(PanelManager::Instance().GetFUI("DiceGet"), nullptr);
    EXPECT_THAT(ReceivedIds(), IsEmpty());
}

TEST_F(MainBottomTest, TheStockShowsTheDiceOverTheLimitAndFollowsTheBoardData) {
    Dice(3);
    Open();
    EXPECT_EQ(Bar().diceSeat->stepNum->text(), "3/50");
    EXPECT_EQ(Bar().timeText->text(), "Next dice in");
    Dice(12, 60);
    EXPECT_EQ(Bar().diceSeat->stepNum->text(), "12/60");
}

TEST_F(MainBottomTest, WithoutDiceTheButtonOpensTheDiceOfferAndSendsNothing) {
    Dice(0);
    Open();
    ASSERT_TRUE(Click(DiceButton()));
    auto offer = PanelManager::Instance().GetFUI("DiceGet");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->layer, LayerEnum::Panel);
    EXPECT_EQ(offer->panelType, 3);
    // No roll began, so input stays open. A lock taken before the stock is checked would be left
    // in place with no roll to end it.
    EXPECT_TRUE(GameManager::Instance().IsOpen());
    EXPECT_EQ(Bar().diceBtn->numCtrl->selectedIndex(), 0);
    EXPECT_THAT(ReceivedIds(), IsEmpty());
}

TEST_F(MainBottomTest, ARollLocksInputAsksTheServerAndThePointDisplayFollows) {
    Dice(3);
    Open();
    ASSERT_TRUE(Click(DiceButton()));
    EXPECT_FALSE(GameManager::Instance().IsOpen());
    EXPECT_EQ(Bar().diceBtn->numCtrl->selectedIndex(), 1);
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
    EXPECT_EQ(PanelManager::Instance().GetFUI("DiceGet"), nullptr);

    Record(EventEnum::OnBeginMove);
    Fire(EventEnum::OnShowPoint);
    EXPECT_NE(PanelManager::Instance().GetFUI("ShowPoint"), nullptr);
    // Page 1 lasts from the press until the point display. The event is fired by hand, so the
    // server's reply plays no part here.
    EXPECT_EQ(Bar().diceBtn->numCtrl->selectedIndex(), 0);
    EXPECT_TRUE(main->bottomCom->isClick);
}

TEST_F(MainBottomTest, ASimulatedRollKeepsInputOpenAndStartsThePawnWithoutThePointDisplay) {
    Dice(3);
    Open();
    Record(EventEnum::OnBeginMove);
    Fire(EventEnum::OnSimulationDice);
    EXPECT_TRUE(GameManager::Instance().IsOpen());
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
    Fire(EventEnum::OnShowPoint);
    // The pawn starts at once, where a real roll would first open the ShowPoint window; the
    // request to the server is the same for both.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBeginMove"));
    EXPECT_EQ(PanelManager::Instance().GetFUI("ShowPoint"), nullptr);
    Frames(1);
    EXPECT_FALSE(main->bottomCom->isSimulation) << "the next roll is a real one again";
}

TEST_F(MainBottomTest, AfterATurnTheDiceButtonTakesTouchesAgainOnTheSixtiethFrame) {
    Dice(3);
    Open();
    GameManager::Instance().set_IsOpen(false);
    Fire(EventEnum::OnOpenRun);
    // Two locks are involved: IsOpen gates input as a whole and is released at once, while the
    // button's own touchable flag waits out the 60 frames.
    EXPECT_TRUE(GameManager::Instance().IsOpen());
    EXPECT_FALSE(DiceButton()->touchable());
    Frames(59);
    EXPECT_FALSE(DiceButton()->touchable());
    EXPECT_FALSE(Click(DiceButton()));
    Frames(1);
    EXPECT_TRUE(DiceButton()->touchable());
    EXPECT_TRUE(Click(DiceButton()));
}

TEST_F(MainBottomTest, ASecondTurnEndRestartsTheWait) {
    Dice(3);
    Open();
    Fire(EventEnum::OnOpenRun);
    Frames(30);
    Fire(EventEnum::OnOpenRun);
    // This step ends 89 frames after the first turn end but 59 after the second. A wait that was
    // not restarted would have ended at frame 60, and the next check would fail.
    Frames(59);
    EXPECT_FALSE(DiceButton()->touchable());
    Frames(1);
    EXPECT_TRUE(DiceButton()->touchable());
}

TEST_F(MainBottomTest, ARefusedRollPutsTheButtonBackAndReleasesAsAPlayedRollDoes) {
    Dice(3);
    Open();
    Record(EventEnum::OnOpenRun);
    ASSERT_TRUE(Click(DiceButton()));
    ASSERT_EQ(Bar().diceBtn->numCtrl->selectedIndex(), 1);
    auto refusal = std::make_shared<KORVAN_SC_DICE_PROTO>();
    refusal->set_errCode(5);
    // Handed straight to the event system instead of through the socket, so the bar has handled it
    // when the call returns.
    EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_DICE_PROTO>(), refusal);
    EXPECT_EQ(Bar().diceBtn->numCtrl->selectedIndex(), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnOpenRun"));
    EXPECT_TRUE(GameManager::Instance().IsOpen());
    EXPECT_FALSE(DiceButton()->touchable()) << "the wait of a turn's end";
    Frames(60);
    EXPECT_TRUE(Click(DiceButton()));
    EXPECT_THAT(ReceivedIds(),
                ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<KORVAN_CS_DICE_PROTO>()));
}

// The board is not the player's own: during an attack (1), a steal (2), a map preview
// (3) or a visit (4), or once the server has named a target on the own board.
struct OtherBoard {
    const char* name;
    int mapState;
    bool target;
};

class OtherBoardTest : public MainBottomTest, public ::testing::WithParamInterface<OtherBoard> {
  protected:
    // The managers outlive a test, so both values go back here, where they are reset even if an
    // ASSERT ended the test early.
    void TearDown() override {
        KorvanManager::Instance().TargetData = nullptr;
        MapManager::Instance().mapState = 0;
    }
};

TEST_P(OtherBoardTest, NoRollStartsThere) {
    Dice(3);
    Open();
    MapManager::Instance().mapState = GetParam().mapState;
    if (GetParam().target) {
        KorvanManager::Instance().TargetData = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    }
    // The touch is delivered and the handler declines it, which is why Click gives true. The
    // simulated roll has to be declined as well.
    EXPECT_TRUE(Click(DiceButton()));
    Fire(EventEnum::OnSimulationDice);
    EXPECT_TRUE(GameManager::Instance().IsOpen()) << "a tap there locks nothing";
    EXPECT_EQ(Bar().diceBtn->numCtrl->selectedIndex(), 0);
    EXPECT_EQ(PanelManager::Instance().GetFUI("DiceGet"), nullptr);
    EXPECT_THAT(ReceivedIds(), IsEmpty());

    // Home again, the button rolls.
    KorvanManager::Instance().TargetData = nullptr;
    MapManager::Instance().mapState = 0;
    ASSERT_TRUE(Click(DiceButton()));
    EXPECT_FALSE(GameManager::Instance().IsOpen());
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
}

// The rows separate the two conditions: a map state alone, a target alone, and both together. Each
// name becomes part of a test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Boards, OtherBoardTest,
                         ::testing::Values(OtherBoard{"Attack", 1, true},
                                           OtherBoard{"Steal", 2, true},
                                           OtherBoard{"MapPreview", 3, false},
                                           OtherBoard{"Visit", 4, false},
                                           OtherBoard{"TargetNamed", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainBottomTest, TheCashOutCountdownShowsItsLastSecondAndHidesAtZero) {
    OpenManager::Instance().isCMD = true;  // the cash-out entry is open
    Open();
    Seconds(1);  // past the bar's first refresh, which restarts the countdown
    ActivityOrder(3);
    auto base = Countdown(1);
    Fire(EventEnum::OnOrderActive);
    auto& button = *Bar().cashOutBtn;
    EXPECT_TRUE(button.self->visible());
    EXPECT_EQ(button.timeText->text(), "00:00:01");
    EXPECT_EQ(button.ctrl->selectedIndex(), 1) << "an order being paid out counts down";
    EXPECT_TRUE(TimerRuns<&MainBottomComponent::ShowLeftTime>());
    // The second that takes the clock from 1 to 0 also hides the button and removes the timer, so
    // 00:00:00 is not left on screen.
    Seconds(1);
    EXPECT_EQ(base->clock(), 0);
    EXPECT_FALSE(button.self->visible());
    EXPECT_FALSE(TimerRuns<&MainBottomComponent::ShowLeftTime>());
}

TEST_F(MainBottomTest, TheCashOutButtonCountsHoursAndStaysHiddenWhileItsFeatureIsClosed) {
    Open();
    ActivityOrder(0);
    Countdown(3 * 3600 + 62);
    Fire(EventEnum::OnActivityBase);
    auto& button = *Bar().cashOutBtn;
    // The text is kept up to date while the button is hidden: 10862 seconds are 3 hours, 1 minute
    // and 2 seconds. Once the feature is open, the next event shows the button.
    EXPECT_FALSE(button.self->visible());
    EXPECT_EQ(button.timeText->text(), "03:01:02");
    EXPECT_EQ(button.ctrl->selectedIndex(), 0) << "no order being paid out";
    OpenManager::Instance().isCMD = true;
    Fire(EventEnum::OnActivityBase);
    EXPECT_TRUE(button.self->visible());
}

TEST_F(MainBottomTest, TheCashOutButtonWaitsForTheActivityOrderAndItsCounters) {
    OpenManager::Instance().isCMD = true;
    Open();
    Countdown(50);
    Fire(EventEnum::OnOrderActive);  // no activity order yet
    EXPECT_FALSE(Bar().cashOutBtn->self->visible());
    EXPECT_FALSE(TimerRuns<&MainBottomComponent::ShowLeftTime>());
    // No event follows, so the bar's own first refresh has to find the order and show the button.
    ActivityOrder(0);
    Seconds(1);  // the first refresh half a second after the set-up
    EXPECT_TRUE(Bar().cashOutBtn->self->visible());
}

// The first two fields are the input, seconds left and review mode; the last two are what the tap
// should cause. A running clock asks for the activity order, and a clock at zero asks for the
// list, with the page event logged outside review.
struct CashOutTap {
    int clock;
    bool review;
    bool activityRequest;
    bool pageEvent;
};

class CashOutTapTest : public MainBottomTest, public ::testing::WithParamInterface<CashOutTap> {};

TEST_P(CashOutTapTest, TheCashOutButtonAsksForTheActivityOrderOrThePPPages) {
    const CashOutTap c = GetParam();
    GameManager::Instance().serverType = c.review ? 1 : 0;
    Open();
    Countdown(c.clock);
    platform::LogCapture log;
    // Shown by hand, because the cash-out feature is closed in this test, which keeps the button
    // hidden.
    Bar().cashOutBtn->self->set_visible(true);
    ASSERT_TRUE(Click(Bar().cashOutBtn->self));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    if (c.activityRequest) {
        EXPECT_EQ(sent[0].first, IdOf<ORDER_CS_ACTIVE_INFO_PROTO>());
        EXPECT_TRUE(PlayerManager::Instance().IsActivityBtn);
    } else {
        ASSERT_EQ(sent[0].first, IdOf<ORDER_CS_LIST_PROTO>());
        EXPECT_EQ(ORDER_CS_LIST_PROTO(std::span<const std::uint8_t>(sent[0].second)).mold(), 1);
    }
    EXPECT_EQ(log.Contains("LogEvent name stuff_homepage"), c.pageEvent);
}

INSTANTIATE_TEST_SUITE_P(Taps, CashOutTapTest,
                         ::testing::Values(CashOutTap{30, false, true, false},
                                           CashOutTap{0, false, false, true},
                                           CashOutTap{0, true, false, false}));

class PiggyTest : public MainBottomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PiggyTest, ThePiggyBankButtonHasItsHandlerCountdownAndRedDotOnlyOutsideReview) {
    const bool review = GetParam();
    GameManager::Instance().serverType = review ? 1 : 0;
    OpenManager::Instance().isCMD = true;
    auto piggy = std::make_shared<ACTIVITY_SC_PIGGY_PROTO>();
    piggy->set_piggy_time(65);
    ActivityManager::Instance().Data->PiggybankData = piggy;
    Open();
    auto& button = *Bar().piggyBtn;
    EXPECT_EQ(button.self->onClick.isEmpty(), review);
    EXPECT_EQ(TimerRuns<&MainBottomComponent::TimerCall>(), !review);
    EXPECT_EQ(RedPointManager::Instance().GetRedItem(RedType::PiggyBank) != nullptr, !review);
    // Kept because review mode leaves the text alone, whatever it was at set-up. Outside review
    // one second takes 65 to 64, shown as 00:01:04.
    const std::string before = button.timeText->text();
    Seconds(1);
    EXPECT_EQ(button.timeText->text(), review ? before : "00:01:04");
    piggy->set_piggy_time(0);
    Seconds(1);
    EXPECT_EQ(button.timeText->text(), review ? before : "Completed");
}

INSTANTIATE_TEST_SUITE_P(Modes, PiggyTest, ::testing::Values(false, true));

TEST_F(MainBottomTest, ThePiggyBankButtonFollowsItsFeature) {
    Open();
    auto& button = *Bar().piggyBtn;
    EXPECT_FALSE(button.self->visible());
    OpenManager::Instance().isCMD = true;
    // Setting the flag fires nothing by itself; the bar reads it when this event arrives.
    Fire(EventEnum::OnPiggybank);
    EXPECT_TRUE(button.self->visible());
}

TEST_F(MainBottomTest, TheFeatureButtonsCarryTheirRedDotsAndThePuzzleButtonAsksForTheOrder) {
    Open();
    for (RedType kind : {RedType::LuckySpin, RedType::Privilege, RedType::Task, RedType::Aim,
                         RedType::PuzzlesTask, RedType::ClockIn, RedType::Sign}) {
        EXPECT_NE(RedPointManager::Instance().GetRedItem(kind), nullptr) << static_cast<int>(kind);
    }
    ASSERT_TRUE(Click(Bar().lotteryBtn->self));
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ORDER_CS_PUZZLE_PROTO>()));
}

TEST_F(MainBottomTest, ATestMapShowsTheDebugConsoleInADevelopmentBuild) {
    auto map = SendMap(1, 1);
    // Set before the window opens, on the record that SendMap returns, so a refresh of the bar
    // within the second below already sees a test map.
    map->set_is_test(1);
    Open();
    Seconds(1);
#ifdef NDEBUG
    // With NDEBUG defined the console stays closed though the map carries the flag.
    EXPECT_EQ(main->testCtrl->selectedIndex(), 0);
#else
    EXPECT_EQ(main->testCtrl->selectedIndex(), 1);
    EXPECT_TRUE(main->gmText->focused());
#endif
}

}  // namespace
}  // namespace diceboard::gametest
