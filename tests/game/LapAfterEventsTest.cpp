// A turn that crosses the lap cell and stops on a cell whose event plays a banner: the lap
// check of the turn waits until that event is over (its mini-game or window closed, the
// player home again after a trip) and then runs once, over a real connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TripWorld.h"
#include "windows/common/UIBox.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::PollUntil;
using StopCell = std::function<void(QueuedAnswers&, int grid)>;

// Plays one turn per case over a shared running game: the server's answers are queued, the dice
// are rolled, and frames are stepped through the stop cell's event to the lap box and the end of
// the turn. The builders make the messages for those answers, and the fixture supplies the layouts
// and counts the map-change requests the server received. A listener samples the box and that
// count when a trip begins, because the test loop looks again only after the return home. Each
// case must finish its turn and clear its windows before the next one rolls.
template <class T>
std::shared_ptr<T> At(int grid) {
    auto m = std::make_shared<T>();
    m->set_grid_id(grid);
    return m;
}

// The turn number 12 differs from the home map's 5, so the two records can be told apart.
std::shared_ptr<KORVAN_SC_TARGET_PROTO> Target() {
    auto m = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    m->set_mold(1);
    m->set_name("Mira");
    m->set_map_turn_num(12);
    return m;
}

// Answers the map change and puts the player on cell 5, from where the next case's roll of 2
// reaches cell 7 again.
std::shared_ptr<KORVAN_SC_MAP_PROTO> HomeMap() {
    auto map = std::make_shared<KORVAN_SC_MAP_PROTO>();
    map->set_map_id(1);
    map->set_grid_id(5);
    map->set_actor_id(1);
    map->set_brick_id(1);
    map->set_theme_id(1);
    map->set_map_turn_num(5);
    return map;
}

class LapAfterEventsTest : public TripWorld {
  protected:
    // The layouts are copied into the test's own asset root. Without skip_existing the copy would
    // throw on a file already there, and removing the package afterwards drops a registration made
    // before the files were in place.
    LapAfterEventsTest() {
        for (const char* package : {"Gameroom", "Wheel", "Slot", "GetShield"}) {
            const auto from = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package;
            std::filesystem::create_directories(root_ / "Assets/Res/UI" / package);
            std::filesystem::copy(from, root_ / "Assets/Res/UI" / package,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::skip_existing);
            UIPackageManager::Instance().RemovePackage(package);
        }
        // What the board and the box look like when a trip starts.
        bus().AddEventListener(EventEnum::OnMainState,
                               platform::Delegate<void(int)>::Lambda([this](int state) {
                                   // State 0 is home, so the return does not overwrite what was
                                   // sampled on departure.
                                   if (state != 0) {
                                       boxOnTrip = Box() != nullptr;
                                       asksOnTrip = ChangeMapRequests();
                                   }
                               }));
    }
    // The package manager outlives the fixture, so these packages are dropped before another test
    // can find them.
    ~LapAfterEventsTest() override {
        for (const char* package : {"Gameroom", "Wheel", "Slot", "GetShield"}) {
            UIPackageManager::Instance().RemovePackage(package);
        }
    }

    static std::shared_ptr<UIBox> Box() { return PanelManager::Instance().GetPanel<UIBox>("Box"); }
    // Counts over everything the server has received, not since the last call, so callers compare
    // with a number taken earlier.
    int ChangeMapRequests() {
        int n = 0;
        for (const auto& bytes : server.ClientMessages()) {
            n += IdOfFrame(bytes) == IdOf<KORVAN_CS_CHANGE_MAP_PROTO>() ? 1 : 0;
        }
        return n;
    }

    bool boxOnTrip = false;
    // No count can be -1, so a trip that never started fails the comparison, whereas boxOnTrip
    // would pass on its default.
    int asksOnTrip = -1;
};

TEST_F(LapAfterEventsTest, TheLapCheckWaitsUntilTheStopCellsBannerEventIsOver) {
    struct Case {
        const char* name;
        StopCell cell;         // the stop cell's event, with the trip's answers if any
        const char* window; // the window the event ends in; none for a trip
    };
    const Case cases[] = {
        {"game room",
         [](QueuedAnswers& q, int g) {
             // A single dice request gets three messages in this order: the lap, the stop cell's
             // event and the dice result.
             q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), At<KORVAN_SC_GRID_GAMEROOM_PROTO>(g), DiceResult(2));
         },
         "Gameroom"},
        {"turntable",
         [](QueuedAnswers& q, int g) {
             q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), At<KORVAN_SC_GRID_TURNTABLE_PROTO>(g), DiceResult(2));
         },
         "Wheel"},
        {"slot",
         [](QueuedAnswers& q, int g) {
             q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), At<KORVAN_SC_GRID_TIGER_PROTO>(g), DiceResult(2));
         },
         "Slot"},
        {"shield",
         [](QueuedAnswers& q, int g) {
             q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), At<KORVAN_SC_GRID_SHIELD_PROTO>(g), DiceResult(2));
         },
         "GetShield"},
        {"random event",
         [](QueuedAnswers& q, int g) {
             auto random = At<KORVAN_SC_GRID_RAND_PROTO>(g);
             random->set_rand_id(1);
             q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), random, DiceResult(2));
         },
         "RandomEvent"},
        {"attack",
         [](QueuedAnswers& q, int g) {
             // The target goes first, so it is known before the attack cell's message sends the
             // player to its board.
             q.On<KORVAN_CS_DICE_PROTO>(Target(), Lap(6, 5), At<KORVAN_SC_GRID_ATTACK_PROTO>(g),
                                        DiceResult(2));
             // A refusal is enough to end the trip; the steal case does the same with its own
             // message.
             auto refused = std::make_shared<KORVAN_SC_ATTACK_PROTO>();
             refused->set_errCode(7);
             q.On<KORVAN_CS_ATTACK_PROTO>(refused);
         },
         nullptr},
        {"steal",
         [](QueuedAnswers& q, int g) {
             q.On<KORVAN_CS_DICE_PROTO>(Target(), Lap(6, 5), At<KORVAN_SC_GRID_STEAL_PROTO>(g),
                                        DiceResult(2));
             auto refused = std::make_shared<KORVAN_SC_STEAL_PROTO>();
             refused->set_errCode(7);
             q.On<KORVAN_CS_STEAL_PROTO>(refused);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names left from the case before would spoil the later check that OnNextTurn has not
        // fired yet.
        events.clear();
        frames.clear();
        boxOnTrip = false;
        asksOnTrip = -1;
        // The baseline for this case: if it is 2, the count must stay 2 throughout the event and
        // be exactly 3 after it.
        const int asked = ChangeMapRequests();
        // Answers must be queued before Roll, which sends the request they belong to.
        c.cell(*answers, 7);
        answers->On<KORVAN_CS_CHANGE_MAP_PROTO>(HomeMap());
        platform::LogCapture quiet;
        Roll();
        ASSERT_TRUE(StepUntil("open PlayEventAni"));
        EXPECT_EQ(Box(), nullptr) << "no box while the banner plays";
        EXPECT_EQ(ChangeMapRequests(), asked);
        if (c.window != nullptr) {
            // StepWhile steps frames until its condition holds, here until the window is up.
            ASSERT_TRUE(StepWhile([&] { return PanelManager::Instance().GetFUI(c.window) != nullptr; }));
            // Twenty more steps give a lap check that did not wait for the window time to show
            // itself.
            Step(20);
            EXPECT_EQ(Box(), nullptr) << "no box over the event's window";
            EXPECT_EQ(ChangeMapRequests(), asked);
            // Closing the window is what ends the event and releases the lap check.
            PanelManager::Instance().Remove(std::string(c.window));
        } else {
            // A trip ends with the return to state 0; the two samples compared next were taken
            // when it began.
            ASSERT_TRUE(StepUntil("OnMainState 0", 5));
            EXPECT_FALSE(boxOnTrip) << "no box on the target's board";
            EXPECT_EQ(asksOnTrip, asked);
        }
        // Once the event is over, the lap check runs once.
        ASSERT_TRUE(StepWhile([] { return Box() != nullptr; }, 3));
        // The request travels over a real connection, so its arrival is polled for instead of
        // being read at once.
        ASSERT_TRUE(PollUntil([&] { return ChangeMapRequests() == asked + 1; }));
        EXPECT_EQ(MapManager::Instance().mapState, 0);
        EXPECT_FALSE(KorvanManager::Instance().isOther());
        EXPECT_EQ(Box()->box->descText->text(), "Lap 5: a new map opens!");
        // A second lap check within these steps would raise the count to asked + 2.
        Step(60);
        EXPECT_EQ(ChangeMapRequests(), asked + 1) << "once";
        // The turn stays open until the box is confirmed, so the next roll cannot start under it.
        EXPECT_EQ(Count("OnNextTurn"), 0);

        ASSERT_TRUE(Click(Box()->box->confirmBtn->self));
        ASSERT_TRUE(StepUntil("OnNextTurn", 3));
        ASSERT_TRUE(StepWhile([] { return PanelManager::Instance().GetFUI("Passing") == nullptr; }, 3));
        EXPECT_EQ(Box(), nullptr);
        Step(180);  // toasts and effects of the case play out
        // A window left open would satisfy the next case's wait for its own window too early.
        for (const char* left : {"Gameroom", "Wheel", "Slot", "GetShield", "RandomEvent"}) {
            PanelManager::Instance().Remove(std::string(left));
        }
    }
}

}  // namespace
}  // namespace diceboard::gametest
