// The board turn's parts on the manual clock, with the server's messages handed to the bus
// as the connection hands them: how the cell events are collected, the lap goal, the dice
// windows, the hops, and the playback of the last cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TurnWorld.h"
#include "windows/board/ResultView.h"
#include "platform/uikit/UIRuntime.h"
#include "windows/board/UIDiceAni0.h"
#include "windows/board/UIDiceAni1.h"
#include "windows/board/UIDiceGet.h"
#include "windows/board/UIPlayEventAni.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests hand messages to the bus with Deliver, advance the clock frame by frame with Step or
// StepUntil, and then check the recorded event names, their frames and the managers' state. The
// cell messages of a turn go first and the dice result last, because the result sets the collected
// cells in motion. The managers are shared singletons and the event log keeps growing, so a test
// that plays several turns in a loop clears the log before each of them.
class TurnPlaybackTest : public TurnWorld {
  protected:
    static KorvanManager& Korvan() { return KorvanManager::Instance(); }

    // The open dice window's face loaders and controller, whichever variant was drawn.
    struct Dice {
        // Indexed by the point minus one: the loader of a rolled 6 is faces[5].
        std::vector<std::shared_ptr<platform::uikit::UIAnimationLoader>> faces;
        std::shared_ptr<platform::uikit::Controller> ctrl;
    };
    // Either variant may be drawn for a roll, so both names are tried. An empty result means that
    // no dice window is open, which the tests also use to check that it has closed.
    static std::optional<Dice> OpenDice() {
        auto& panels = PanelManager::Instance();
        if (auto d = panels.GetPanel<UIDiceAni0>("DiceAni0")) {
            return Dice{d->aniList, d->ctrl};
        }
        if (auto d = panels.GetPanel<UIDiceAni1>("DiceAni1")) {
            return Dice{d->aniList, d->ctrl};
        }
        return std::nullopt;
    }
};

// Nothing is built or delivered until the returned function is called, so a whole table of cases
// can be set up without touching the bus. T has to be named at the call, because it can't be
// deduced from a lambda.
template <class T>
std::function<void()> Send(std::function<void(T&)> fill) {
    return [fill] {
        auto m = std::make_shared<T>();
        fill(*m);
        Deliver(m);
    };
}

struct GridCase {
    const char* name;
    std::function<void()> deliver;  // one message for cell 3
    KorvanEvent key;
    // For gold this is the new total, 900, while the gain of 20 goes to addNum. A message that
    // carries nothing but its cell gets a fixed number instead, such as 2 for the game room.
    int value;
    int addNum;
};

// No dice result is delivered here, so no turn starts and the events stay in eventDict where they
// can be inspected.
TEST_F(TurnPlaybackTest, EveryGridMessageBecomesItsEventUnderItsCell) {
    const std::vector<GridCase> cases = {
        {"gold", Send<KORVAN_SC_GRID_GOLD_PROTO>([](auto& m) {
             m.set_grid_id(3);
             m.set_add_gold(20);
             m.set_gold(900);
         }),
         KorvanEvent::GOLD, 900, 20},
        {"diamond", Send<KORVAN_SC_GRID_DIAMOND_PROTO>([](auto& m) {
             m.set_grid_id(3);
             m.set_add_diamond(4);
             m.set_diamond(44);
         }),
         KorvanEvent::DIAMOND, 44, 4},
        {"game room", Send<KORVAN_SC_GRID_GAMEROOM_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::GAMEROOM, 2, 0},
        {"turntable", Send<KORVAN_SC_GRID_TURNTABLE_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::TURNTABLE, 3, 0},
        {"slot", Send<KORVAN_SC_GRID_TIGER_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::TIGER, 4, 0},
        {"attack", Send<KORVAN_SC_GRID_ATTACK_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::ATK, 5, 0},
        {"shield", Send<KORVAN_SC_GRID_SHIELD_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::SHIELD, 6, 0},
        {"steal", Send<KORVAN_SC_GRID_STEAL_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::STEAL, 7, 0},
        {"envelope", Send<KORVAN_SC_GRID_NIMBRA_PROTO>([](auto& m) {
             m.set_grid_id(3);
             m.set_add_diamond(250);
         }),
         KorvanEvent::NimbraEvent, 8, 250},
        {"random", Send<KORVAN_SC_GRID_RAND_PROTO>([](auto& m) {
             // The random id becomes the event's Value and the other field its addNum. The prop
             // message below is mapped the same way.
             m.set_grid_id(3);
             m.set_rand_id(4);
             m.set_other(100002);
         }),
         KorvanEvent::RANDOM, 4, 100002},
        {"prop", Send<KORVAN_SC_PROP_PLACE_PROTO>([](auto& m) {
             m.set_grid_id(3);
             m.set_prop_id(100003);
             m.set_other(2);
         }),
         KorvanEvent::Prop, 100003, 2},
        {"PP", Send<KORVAN_SC_GRID_PP_PROTO>([](auto& m) { m.set_grid_id(3); }), KorvanEvent::PP, 6,
         0},
        {"AMZ", Send<KORVAN_SC_GRID_AMZ_PROTO>([](auto& m) { m.set_grid_id(3); }), KorvanEvent::AMZ,
         6, 0},
        {"gift", Send<KORVAN_SC_GRID_GIFT_CARD_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::Gift, 0, 0},
        {"puzzle", Send<KORVAN_SC_GRID_PUZZLE_PROTO>([](auto& m) { m.set_grid_id(3); }),
         KorvanEvent::PuzzleEvent, 0, 0},
        {"lap", Send<KORVAN_SC_GRID_TURN_PROTO>([](auto& m) {
             m.set_grid_id(3);
             m.set_map_turn_num(2);
         }),
         KorvanEvent::TURN, 2, 0},
    };
    for (const GridCase& c : cases) {
        // Every case uses cell 3, and events of one cell are appended to the same list, so without
        // this the second case would find two events instead of one.
        Korvan().eventDict.clear();
        c.deliver();
        const auto* events = Korvan().EventsOf(3);
        ASSERT_NE(events, nullptr) << c.name;
        ASSERT_EQ(events->size(), 1u) << c.name;
        EXPECT_EQ(events->front().Key, c.key) << c.name;
        EXPECT_EQ(events->front().Value, c.value) << c.name;
        EXPECT_EQ(events->front().addNum, c.addNum) << c.name;
    }
    // The totals of gold and diamond cells are stored at once, without their events.
    EXPECT_EQ(PlayerManager::Instance().Data->gold, 900);
    EXPECT_EQ(PlayerManager::Instance().Data->diamond, 44);
    // Neither count can be negative, so a sum of zero shows that both are zero.
    EXPECT_EQ(Count("OnUpdateGold") + Count("OnUpdateDiam"), 0);
}

TEST_F(TurnPlaybackTest, ThePathIsTheOrderOfEachCellsFirstMessage) {
    Deliver(Gold(7, 10, 110));
    Deliver(Gold(8, 20, 130));
    Deliver(Gold(9, 30, 160));
    // Cell 8 is already on the path, so this late message adds a second event to it and no fourth
    // entry to GridList.
    Deliver(Diamond(8, 5, 15));
    Deliver(DiceResult(4));
    EXPECT_EQ(Korvan().GridList, (std::vector<int>{7, 8, 9}));
    const auto* eight = Korvan().EventsOf(8);
    ASSERT_NE(eight, nullptr);
    ASSERT_EQ(eight->size(), 2u);
    EXPECT_EQ((*eight)[0].Key, KorvanEvent::GOLD);
    EXPECT_EQ((*eight)[1].Key, KorvanEvent::DIAMOND);
    // A dice result that arrives without any cell messages sets this flag and leaves the pawn
    // where it is; here there is a path to walk.
    EXPECT_FALSE(Korvan().isFrozen);

    // Cell 9 lies past the loop of eight: the pawn ends on cell 1, the path's sums count
    // every gain on the way.
    ASSERT_TRUE(StepUntil("OnOpenRun"));
    EXPECT_EQ(Pawn(), StandOn(1));
    // 10 + 20 + 30 from the three gold messages; the balances they also carry are not part of the
    // sum.
    EXPECT_EQ(Korvan().goldSum, 60);
    EXPECT_EQ(Korvan().diamSum, 5);
    // One label for each gain, not for each cell: three for gold and one for diamonds, so cell 8
    // shows two.
    EXPECT_EQ(Labels().size(), 4u);
}

// The goal is looked up while the lap message is handled, so no dice result is needed. Lap 1 has
// goal 1, lap 2 has none and lap 3 has goal 2.
TEST_F(TurnPlaybackTest, TheLastLapMessageOfATurnDecidesItsGoal) {
    Deliver(Lap(1, 1));
    ASSERT_TRUE(Korvan().goalData.has_value());
    EXPECT_EQ(Korvan().goalData->id(), 1);
    EXPECT_EQ(Korvan().Data->map->map_turn_num(), 1);
    Deliver(Lap(1, 2));
    // A lap without a goal has to empty the field; otherwise goal 1 of the message before would
    // still stand.
    EXPECT_FALSE(Korvan().goalData.has_value());
    EXPECT_EQ(Korvan().Data->map->map_turn_num(), 2);
    EXPECT_EQ(Count("OnTurnNum"), 2);
    Deliver(Lap(1, 3));
    ASSERT_TRUE(Korvan().goalData.has_value());
    EXPECT_EQ(Korvan().goalData->id(), 2);
}

TEST_F(TurnPlaybackTest, ALapGoalHandsTheTurnBackAndTheLastCellWaitsForItsReward) {
    // The pawn starts on the loop's last cell, so a single hop takes it onto cell 1, where the lap
    // and the gold are waiting.
    SendMap(1, 8);
    events.clear();
    Deliver(Lap(1, 1));  // goal 1: five of kind 3
    Deliver(Gold(1, 40, 1040));
    Deliver(DiceResult(1));
    ASSERT_TRUE(StepUntil("open RedResult"));
    // Two seconds at 60 frames a second, ample time for the gold to play if the open reward window
    // did not hold it back.
    Step(120);
    EXPECT_THAT(Only({"OnOpenRun", "OnTurnTag", "OnTurnNumText"}),
                ElementsAre("OnOpenRun", "OnTurnTag"))
        << "the last cell waits until the reward is taken";
    auto result = ResultView::Show();
    EXPECT_EQ(result->propId, 3);
    EXPECT_EQ(result->awardCom->rewardText->text(), "5");
    // No frame is stepped between this click and the next check, so the waiting gold must play
    // within the click itself.
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(result->get01Btn->self));
    EXPECT_THAT(Only({"OnOpenRun", "OnTurnTag", "OnTurnNumText"}),
                // the goal, then the gold
                ElementsAre("OnOpenRun", "OnTurnTag", "OnOpenRun", "OnTurnNumText"));
    // The lap that opens no map once the reward window has closed.
    Step();
    EXPECT_THAT(Only({"OnOpenRun", "OnTurnTag", "OnTurnNumText"}),
                ElementsAre("OnOpenRun", "OnTurnTag", "OnOpenRun", "OnTurnNumText", "OnOpenRun"));
    ASSERT_NE(PlayerManager::Instance().Data->preViewData, nullptr);
    EXPECT_EQ(PlayerManager::Instance().Data->preViewData->add(), 5);
    EXPECT_FALSE(PlayerManager::Instance().Data->preViewData->HasMold());
    // The lap's toast, once, at the hop onto the lap cell.
    auto tips = UITips::Instance();
    EXPECT_EQ(tips->style01->descText->text(), "Lap complete!");
    EXPECT_FALSE(Korvan().goalData.has_value());
}

TEST_F(TurnPlaybackTest, EachFaceOfTheDiceIsPlayedAndAPointWithoutOneHandsTheTurnOn) {
    for (int point : {1, 6, 0, 7, -2}) {
        SCOPED_TRACE(point);
        events.clear();
        frames.clear();
        // The path comes from the cell messages and not from the point, so even a point of 0, 7 or
        // -2 leads to cell 6 and ends in a release.
        Deliver(Gold(6, 1, 1));
        auto result = DiceResult(point);
        // The negative point is written straight into the message, so the case does not depend on
        // what the helper does with such a value.
        if (point == -2) {
            result->set_point(-2);
        }
        Deliver(result);
        const bool face = point >= 1 && point <= 6;
        if (face) {
            auto dice = OpenDice();
            ASSERT_TRUE(dice.has_value());
            EXPECT_EQ(dice->ctrl->selectedIndex(), point - 1);
            for (int i = 0; i < 6; ++i) {
                // Exactly one loader may run: for a 6 that is index 5, and the other five must
                // stand still.
                EXPECT_EQ(dice->faces[i]->playing(), i == point - 1) << "face " << i + 1;
            }
            EXPECT_EQ(dice->faces[point - 1]->animationName(), "animation");
            EXPECT_FALSE(dice->faces[point - 1]->loop());
            // With a face to play, this event waits for the animation to finish. Without one it is
            // raised while the dice result is being delivered, before any frame passes.
            EXPECT_EQ(Count("OnKORVAN_DICE_UPDATA"), 0);
        } else {
            EXPECT_FALSE(OpenDice().has_value()) << "closed at once";
            EXPECT_EQ(Count("OnKORVAN_DICE_UPDATA"), 1);
        }
        ASSERT_TRUE(StepUntil("OnOpenRun"));
        EXPECT_EQ(Count("OnKORVAN_DICE_UPDATA"), 1);
        EXPECT_EQ(Count("OnShowPoint"), 1);
        EXPECT_FALSE(OpenDice().has_value());
    }
}

// Hop times are measured in frames: 0.2 s is 12 frames for a downward hop and 0.25 s is 15 for the
// others. The downward hop's landing animation is thus due at frame 12 - 3 = 9.
TEST_F(TurnPlaybackTest, AHopTakesItsTimeByItsDirectionAndBouncesTheSkin) {
    SendMap(1, 8);
    // Round a corner of the ring; the hop onto cell 1 comes from the loop's last cell.
    const std::vector<int> targets{1, 2, 3, 4, 5};
    for (int c : targets) {
        Deliver(Gold(c, 1, 1));
    }
    Deliver(DiceResult(5));
    auto skin = RoleManager::Instance().selfRole->Skin;
    std::vector<int> starts;  // the frame each hop started in: the pawn's cell changes
    std::vector<float> skinY;
    std::map<int, int> landed;  // cell to the frame its landing animation started
    int cell = Korvan().Data->map->grid_id();
    ASSERT_EQ(cell, 8);
    // The limit of 600 frames, ten seconds, ends the loop when the turn never releases.
    while (Count("OnOpenRun") == 0 && frame < 600) {
        Step();
        if (Korvan().Data->map->grid_id() != cell) {
            cell = Korvan().Data->map->grid_id();
            starts.push_back(frame);
        }
        skinY.push_back(skin->localPosition.y);
        for (int c : targets) {
            // The play count stays above zero after the first landing, so only the first frame
            // that shows it is kept.
            if (Cell(c)->gridAni->playCount() > 0 && !landed.count(c)) {
                landed[c] = frame;
            }
        }
    }
    // The loop below pairs starts with targets by index, so a missing or extra hop has to stop the
    // test here.
    ASSERT_EQ(starts.size(), targets.size());
    // With this entry the last hop can be measured like the others, as starts[i + 1] - starts[i].
    starts.push_back(FrameOf("OnArrowHide"));  // the path's end
    std::set<int> lengths;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const auto from = Cell(targets[i] == 1 ? 8 : targets[i] - 1)->SelfTF->position();
        const auto to = Cell(targets[i])->SelfTF->position();
        // A straight drop, with the same x, is not downward in this sense and takes the longer
        // time.
        const bool downward = to.y < from.y && to.x != from.x;
        const int hop = starts[i + 1] - starts[i];
        EXPECT_NEAR(hop, downward ? 12 : 15, 1) << "hop onto " << targets[i];
        // The expected length goes in, not the measured one, so the set shows whether the layout
        // exercises both rules.
        lengths.insert(downward ? 12 : 15);
        // The landing animation starts 0.05 s before the hop ends.
        EXPECT_NEAR(landed[targets[i]] - starts[i], hop - 3, 1) << "landing on " << targets[i];
    }
    EXPECT_EQ(lengths, (std::set<int>{12, 15})) << "the path has hops of both kinds";
    // The tolerance is there because the height is sampled once a frame and the top of the bounce
    // may fall between two samples.
    EXPECT_NEAR(*std::max_element(skinY.begin(), skinY.end()), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(skin->localPosition.y, 0);
    EXPECT_EQ(Pawn(), StandOn(5));
}

struct BannerCase {
    const char* name;
    int cell;    // where the game room lies; 11 is cell 3 of the loop
    bool shock;  // the player allows vibration
    // Three only when both the cell's row and the player's setting allow vibration; either one
    // missing gives none.
    int pulses;
};

TEST_F(TurnPlaybackTest, ABannerEventVibratesWhenItsRowAndThePlayerAllowItThenOpens) {
    for (const BannerCase& c :
         {BannerCase{"past the loop", 11, true, 3}, BannerCase{"vibration off", 3, false, 0},
          BannerCase{"a cell without its row", 4, true, 0}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        frames.clear();
        // The haptic and audio records outlive a case. Left as they were, the second case would
        // count the banner sound twice and the first case's three pulses as its own.
        platform::haptics::Haptics::Clear();
        platform::audio::AudioOutput::Clear();
        PlayerManager::Instance().IsShock = c.shock;
        Deliver(GameRoom(c.cell));
        Deliver(DiceResult(2));
        ASSERT_TRUE(StepUntil("open PlayEventAni"));
        auto banner = PanelManager::Instance().GetPanel<UIPlayEventAni>("PlayEventAni");
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->textAni->animationName(), "gameroom");
        EXPECT_EQ(banner->item.Key, KorvanEvent::GAMEROOM);
        EXPECT_EQ(Played("w_gameroom.mp3"), 1);
        EXPECT_EQ(Count("OnOpenRun"), 0);
        const int shown = frame;
        std::vector<int> pulseFrames;
        // The release ends the loop; four seconds is the limit for a banner that never hands the
        // event on.
        while (Count("OnOpenRun") == 0 && frame < shown + 4 * 60) {
            const auto before = Pulses().size();
            Step();
            // Comparing the record before and after a single step gives the frame in which a pulse
            // was fired, counted from the banner's opening.
            if (Pulses().size() > before) {
                pulseFrames.push_back(frame - shown);
            }
        }
        EXPECT_NEAR(frame - shown, 1.5 * 60, 2) << "the banner plays once, then the release";
        EXPECT_EQ(PanelManager::Instance().GetFUI("PlayEventAni"), nullptr);
        // Besides checking the number, this keeps the indexing below within both lists.
        ASSERT_EQ(static_cast<int>(pulseFrames.size()), c.pulses);
        for (int i = 0; i < c.pulses; ++i) {
            // The pulses come 0.3 s apart, at frames 18, 36 and 54, all before the banner ends at
            // frame 90.
            EXPECT_NEAR(pulseFrames[i], 18 * (i + 1), 1);
            EXPECT_FALSE(Pulses()[i].plain);
            EXPECT_FLOAT_EQ(Pulses()[i].intensity, 0.85f);
            EXPECT_FLOAT_EQ(Pulses()[i].sharpness, 0.7f);
        }
    }
}

TEST_F(TurnPlaybackTest, ABannerWithoutItsAnimationHandsTheEventOnAndCloses) {
    // A view without the animation loader stands for the banner's missing art.
    auto banner = PanelManager::Instance().ShowPanel<UIPlayEventAni>(
        platform::uikit::UIPackage::CreateObject("Main", "RunEffect"), LayerEnum::Tips, 2);
    // Held here so that the node can still be asked whether it was disposed after the panel has
    // let go of it.
    auto node = banner->NodeGO;
    ASSERT_NE(node, nullptr);
    // This is the precondition of the test: with a loader present, the call below would take the
    // animated way.
    ASSERT_EQ(banner->textAni, nullptr);
    ASSERT_EQ(PanelManager::Instance().GetFUI("RunEffect"), banner);
    {
        platform::LogCapture quiet;
        // What follows depends on the event and not on the animation name: "random" is passed, yet
        // the envelope's card opens. No frame is stepped, so the hand-over and the closing both
        // happen inside this call.
        banner->PlayAni("random", TyEventData(KorvanEvent::NimbraEvent, 3, 40));
    }
    EXPECT_NE(PanelManager::Instance().GetFUI("Redeff"), nullptr) << "the event went on";
    EXPECT_EQ(PanelManager::Instance().GetFUI("RunEffect"), nullptr);
    EXPECT_TRUE(node->isDisposed());
}

TEST_F(TurnPlaybackTest, AGoldAndAGameRoomOnTheLastCellReleaseTwice) {
    Deliver(Gold(6, 10, 10));
    Deliver(GameRoom(6));
    Deliver(DiceResult(1));
    ASSERT_TRUE(StepUntil("open PlayEventAni"));
    EXPECT_EQ(Count("OnOpenRun"), 1);  // the gold's
    // The gold's release is already in the log, so the wait is for a second entry of the same
    // name.
    ASSERT_TRUE(StepUntil("OnOpenRun", 3, 2));
    EXPECT_EQ(FrameOf("OnTurnNumText") < frames.back(), true);
}

TEST_F(TurnPlaybackTest, OnAnotherBoardTheEventsEndWithoutReleasingTheDiceButton) {
    // A target that is set marks the board as another player's, and it has to be in place before
    // the turn plays.
    Korvan().TargetData = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    Deliver(Gold(6, 10, 10));
    Deliver(DiceResult(1));
    ASSERT_TRUE(StepUntil("OnTurnNumText"));
    // Half a second more, so that a release arriving late would still be caught by the count
    // below.
    Step(30);
    EXPECT_EQ(Count("OnOpenRun"), 0);
    EXPECT_GE(Count("OnArrowHide"), 3);
}

// The same world built without a board, so the turn finds no cell when it looks one up.
class TurnWithoutBoardTest : public TurnWorld {
  protected:
    TurnWithoutBoardTest() : TurnWorld(false) {}
};

TEST_F(TurnWithoutBoardTest, ACellTheBoardDoesNotHoldCountsAsNoEventAndReleases) {
    // The input is locked as the dice button locks it; only then does finding it open at the end
    // prove that the turn released it.
    GameManager::Instance().set_IsOpen(false);
    Deliver(GameRoom(6));
    Deliver(DiceResult(2));
    platform::LogCapture quiet;  // the board logs the cells it does not hold
    ASSERT_TRUE(StepUntil("OnOpenRun"));
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(Count("open PlayEventAni"), 0);
    EXPECT_THAT(Sounds(), IsEmpty());
    // The game room event is removed even though it could not play, so it can't leak into the next
    // roll.
    EXPECT_TRUE(KorvanManager::Instance().eventDict.empty());
}

TEST_F(TurnPlaybackTest, TheDiceOfferGrantsByVideoWhileVideosAreLeft) {
    auto offer = PanelManager::Instance().ShowPanel<UIDiceGet>(Main::FUIDiceGet::CreateGObject(),
                                                               LayerEnum::Panel, 3);
    ASSERT_NE(offer->NodeGO, nullptr);
    EXPECT_EQ(offer->getText01->text(), "+10");
    EXPECT_EQ(offer->mark01->textNode->numText->text(), "0");
    // No videos are left yet, so this click only raises the toast: no video is chosen and the dice
    // flag stays off.
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(offer->freeBtn->self));
    EXPECT_EQ(UITips::Instance()->style01->descText->text(), "No dice left in this offer.");
    EXPECT_FALSE(Korvan().Data->isShowDiceNum);
    EXPECT_FALSE(VideoManager::Instance().curData.has_value());

    auto stock = std::make_shared<KORVAN_SC_DICEINFO_PROTO>();
    stock->set_dice_num(0);
    // The videos alone decide whether the offer grants: the dice count stays at 0, and the same
    // button now starts a video.
    stock->set_video_dice_num(2);
    Deliver(stock);  // OnEnergy redraws the offer
    EXPECT_EQ(offer->mark01->textNode->numText->text(), "2");
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(offer->freeBtn->self));
    EXPECT_TRUE(Korvan().Data->isShowDiceNum);
    ASSERT_TRUE(VideoManager::Instance().curData.has_value());
    EXPECT_EQ(VideoManager::Instance().curData->id(), 39);

    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(offer->closeBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("DiceGet"), nullptr);
    // The delivery is itself the check: a handler left registered would run against the closed
    // window.
    Deliver(stock);  // a closed offer no longer listens
}

}  // namespace
}  // namespace diceboard::gametest
