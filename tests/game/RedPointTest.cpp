// The red dots: the count of every kind by its rule, the badge on its button, the
// first-login badges that a tap clears, and the events that recount each kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ActivityWorld.h"
#include "messages/TASK.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::activitytest {
namespace {

// Checks the badge counts by writing records straight into the managers, registering a button for
// a kind and reading the count and visibility of its RedItem. Registration counts at once, so
// records written before it show immediately, while records written later wait for an event that
// recounts the kind. Two tables drive most of this: one pairs records with the expected count, the
// other pairs events with the kind they recount. The remaining tests cover the badge's place, the
// first-login flags, which are fixed when a kind is first registered, and the life of a badge when
// its button or the manager goes away.
TaskDB Task(int id, int type, int num) {
    TaskDB row;
    row.set_id(id);
    row.set_type(type);
    row.set_num(num);
    return row;
}

ActivityTaskDB Target(int day, int type, int num) {
    ActivityTaskDB row;
    row.set_day(day);
    row.set_type(type);
    row.set_num(num);
    return row;
}

// The three flags belong to the first three target rows of one day, in table order; 1 means
// claimed. A row's place in the list passed to Aim gives its day, starting with day 1.
ACTIVITY_SC_AIM_LIST Day(int r1, int r2, int r3) {
    ACTIVITY_SC_AIM_LIST row;
    row.set_reward_1(r1);
    row.set_reward_2(r2);
    row.set_reward_3(r3);
    return row;
}

// A rung is reached when the ad-free count is above condition, not equal to it. freeGet 1 means
// the free reward is taken, and such a rung no longer counts even with superGet still 0.
ACTIVITY_SC_AD_FREE_LIST Rung(int condition, int freeGet, int superGet) {
    ACTIVITY_SC_AD_FREE_LIST row;
    row.set_condition(condition);
    row.set_free_get(freeGet);
    row.set_super_get(superGet);
    return row;
}

// Counts when at least videoAsk videos have been watched and puzzleVideo is still 0; 1 means
// already paid.
ACTIVE_SC_PUZZLE_VIDEO_LIST PuzzleTask(int videoAsk, int puzzleVideo) {
    ACTIVE_SC_PUZZLE_VIDEO_LIST row;
    row.set_video_ask(videoAsk);
    row.set_puzzle_video(puzzleVideo);
    return row;
}

// The id leads to the TaskDB row that holds the target; num is the progress towards it. isReward 1
// takes the task out of the count.
TASK_SC_DAILY_LIST Daily(int id, int num, int isReward) {
    TASK_SC_DAILY_LIST row;
    row.set_task_id(id);
    row.set_num(num);
    row.set_is_reward(isReward);
    return row;
}

// Unlike a daily task, an achievement counts by its progress alone while it is listed, so isReward
// 1 does not remove it.
TASK_SC_ACHIEVE_LIST Achieve(int id, int num, int isReward) {
    TASK_SC_ACHIEVE_LIST row;
    row.set_task_id(id);
    row.set_num(num);
    row.set_is_reward(isReward);
    return row;
}

// The records of the tests, stored the way the handlers store them but without their
// events, so that only a test's own event recounts.
ActivityData& Activity() {
    return *ActivityManager::Instance().Data;
}
TaskData& Tasks() {
    return *TaskManager::Instance().Data;
}
// Replaces the whole counters record, so a field that fill leaves alone is back at its default
// rather than at an earlier value.
void Base(std::function<void(ACTIVITY_SC_DATA_PROTO&)> fill) {
    Activity().baseData = Msg<ACTIVITY_SC_DATA_PROTO>(fill);
}
void Sign(int signIn, int today) {
    Activity().signData = Msg<ACTIVITY_SC_SIGN_PROTO>([&](auto& m) {
        m.set_sign_in(signIn);
        m.set_today_sign(today);
    });
}
// totalLogin limits how many entries of days are looked at. It may be larger than the list, and
// the count must then stop at the list's end.
void Aim(int totalLogin, std::vector<ACTIVITY_SC_AIM_LIST> days) {
    Activity().aimData = Msg<ACTIVITY_SC_AIM_PROTO>([&](auto& m) {
        m.set_total_login(totalLogin);
        m.set_list(std::move(days));
    });
}
void Clock(int clockIn, int today) {
    Activity().clockData = Msg<ACTIVITY_SC_CLOCK_PROTO>([&](auto& m) {
        m.set_clock_in(clockIn);
        m.set_today_clock(today);
    });
}
void Spin(int freeSpins) {
    Activity().SpinData =
        Msg<ACTIVE_SC_ROTARY_PROTO>([&](auto& m) { m.set_daily_free_rotary(freeSpins); });
}
void FreeAD(int dice, std::vector<ACTIVITY_SC_AD_FREE_LIST> rungs) {
    Activity().freeAD = Msg<ACTIVITY_SC_AD_FREE_PROTO>([&](auto& m) {
        m.set_ad_free_dice(dice);
        m.set_reward_list(std::move(rungs));
    });
}
// The value reads the other way round from its name: 0 is a piggy bank that can be emptied, 1 one
// that cannot yet.
void Piggy(int piggyGet) {
    Activity().PiggybankData =
        Msg<ACTIVITY_SC_PIGGY_PROTO>([&](auto& m) { m.set_piggy_get(piggyGet); });
}
// The server's first-login notice, handed to the player manager.
void FirstLogin() {
    PlayerManager::Instance().FirstFlag(std::make_shared<TASK_SC_FIRST_LOGIN_PROTO>());
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // its own checks.
    ASSERT_TRUE(PlayerManager::Instance().isFirst);
}
void Puzzles(std::vector<ACTIVE_SC_PUZZLE_VIDEO_LIST> rows) {
    PlayerManager::Instance().Data->PuzzleTask =
        Msg<ACTIVE_SC_PUZZLE_VIDEO_PROTO>([&](auto& m) { m.set_list(std::move(rows)); });
}

class RedPointTest : public ActivityWorld {
  protected:
    RedPointTest() {
        // Type 1 rows are the daily tasks, with targets 5 and 3; type 2 rows are the achievements,
        // with targets 4 and 2. Progress for an achievement counts when it stands in achieveDice,
        // not in taskDice.
        taskRows = {Task(1, 1, 5), Task(2, 1, 3), Task(10, 2, 4), Task(11, 2, 2)};
        // Rows pair with a day's flags by their order within that day, although the days are mixed
        // here: day 1 has types 1, 4, 6 and then 7, with day 2's single row in between. Type 1 is
        // measured by sign_in, type 4 by total_turntable and type 5 by total_tiger. The targets of
        // 0 ask for no progress, which makes them the rows to watch for being counted by mistake.
        aimRows = {
            Target(1, 1, 1), Target(2, 5, 3), Target(1, 4, 5),
            Target(1, 6, 2), Target(1, 7, 0),  // a fourth task of day 1: never paired with a flag
            Target(3, 1, 0),
        };
        LoadTables();
        ShowMain();
    }
    static RedPointManager& Red() { return RedPointManager::Instance(); }
    // Returns the kind's item, which is not necessarily tied to the button at path: a second
    // registration of a kind keeps the first button as long as that one lives.
    std::shared_ptr<RedItem> Register(const std::string& path, RedType kind,
                                      RedType parent = RedType::None) {
        Red().RegisterNode(Button(path), kind, parent);
        return Red().GetRedItem(kind);
    }
    static bool Shows(const std::shared_ptr<RedItem>& item) {
        return item->redNode != nullptr && item->redNode->visible();
    }
    static void Tap(const std::shared_ptr<UIObject>& button) {
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(button));
    }
};

// ---- the rule of every kind --------------------------------------------------------------

struct RuleCase {
    const char* name;
    RedType kind;
    // Run inside the test body. The table is built before any fixture exists, so its rows can only
    // carry functions that write the records later.
    std::function<void()> state;
    int count;
};

// GoogleTest uses this to print the parameter, so a failing row is reported by its name instead of
// its raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
    return out << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// next to the fixture's own.
class RedRule : public RedPointTest, public ::testing::WithParamInterface<RuleCase> {};

// The records come first, so registration itself does the counting and no event is involved. The
// same button serves all kinds because a rule depends on the kind and not on the button.
TEST_P(RedRule, CountsByItsRule) {
    const RuleCase& c = GetParam();
    c.state();
    auto item = Register("signBtn", c.kind);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->num, c.count);
    EXPECT_EQ(Shows(item), c.count > 0);
    EXPECT_EQ(item->redNode->enabled(), c.count > 0);
}

// Each row starts without records, and a missing record counts 0 instead of failing. Task 1 with
// its target of 5 shows the pattern: progress 5 untaken counts 1, progress 9 taken counts 0,
// progress 4 counts 0.
const RuleCase kRuleCases[] = {
    {"no task record", RedType::Task, [] {}, 0},
    {"a daily task at its target", RedType::Task, [] { Tasks().taskDice[1] = Daily(1, 5, 0); }, 1},
    {"a daily task at its target but taken", RedType::Task,
     [] { Tasks().taskDice[1] = Daily(1, 9, 1); }, 0},
    {"a daily task short of its target", RedType::Task,
     [] { Tasks().taskDice[1] = Daily(1, 4, 0); }, 0},
    {"an achievement at its target, taken and still listed", RedType::Task,
     [] { Tasks().achieveDice[10] = Achieve(10, 4, 1); }, 1},
    {"an achievement short of its target", RedType::Task,
     [] { Tasks().achieveDice[11] = Achieve(11, 1, 0); }, 0},
    {"achievement progress that the list does not hold", RedType::Task,
     [] { Tasks().taskDice[10] = Daily(10, 4, 0); }, 0},

    {"no sign-in record", RedType::Sign, [] {}, 0},
    {"today's sign-in to do", RedType::Sign, [] { Sign(6, 0); }, 1},
    {"today's sign-in done", RedType::Sign, [] { Sign(2, 1); }, 0},
    {"all seven days signed", RedType::Sign, [] { Sign(7, 0); }, 0},

    {"no target record", RedType::Aim, [] {}, 0},
    {"day 1's first task done and unclaimed", RedType::Aim,
     [] {
         Base([](auto& m) { m.set_sign_in(1); });
         // sign_in 1 reaches the target of 1 and the first flag is open, so this task counts. The
         // other two flags are set to claimed to keep them out of the result.
         Aim(1, {Day(0, 1, 1)});
     },
     1},
    {"day 1's first task done but claimed", RedType::Aim,
     [] {
         Base([](auto& m) { m.set_sign_in(1); });
         // Flags two and three are open here, but their tasks ask for 5 and 2 and have no
         // progress, so the total stays 0.
         Aim(1, {Day(1, 0, 0)});
     },
     0},
    {"day 1's second task short of its target", RedType::Aim,
     [] {
         Base([](auto& m) { m.set_total_turntable(4); });
         Aim(1, {Day(1, 0, 1)});
     },
     0},
    {"day 2's task done on the second login", RedType::Aim,
     [] {
         Base([](auto& m) { m.set_total_tiger(3); });
         // Day 2 is the second entry. Its first row asks for 3 and total_tiger is 3, while day 1
         // is claimed throughout, so the single count comes from day 2.
         Aim(2, {Day(1, 1, 1), Day(0, 1, 1)});
     },
     1},
    {"only the days logged in are looked at", RedType::Aim,
     [] {
         // Seven days are listed but two logins reach only the first two, both fully claimed. Day
         // 3 has an open flag and a target of 0, yet lies past the limit.
         Aim(2, {Day(1, 1, 1), Day(1, 1, 1), Day(0, 0, 0), Day(0, 0, 0), Day(0, 0, 0), Day(0, 0, 0),
                 Day(0, 0, 0)});
     },
     0},
    {"a fourth task of a day never counts", RedType::Aim, [] { Aim(1, {Day(1, 1, 1)}); }, 0},
    {"more logins than listed days", RedType::Aim, [] { Aim(7, {Day(1, 1, 1)}); }, 0},

    {"no clock-in record", RedType::ClockIn, [] {}, 0},
    {"today's clock-in to do", RedType::ClockIn, [] { Clock(3, 0); }, 1},
    {"today's clock-in done", RedType::ClockIn, [] { Clock(1, 1); }, 0},
    {"all four days clocked in", RedType::ClockIn, [] { Clock(4, 0); }, 0},

    {"no lucky-spin record", RedType::LuckySpin, [] {}, 0},
    {"three free spins", RedType::LuckySpin, [] { Spin(3); }, 3},
    {"no free spin", RedType::LuckySpin, [] { Spin(0); }, 0},
    {"three free spins on the spin button", RedType::LuckySpinBtn, [] { Spin(3); }, 3},

    {"puzzle tasks without the counters", RedType::PuzzlesTask, [] { Puzzles({PuzzleTask(0, 0)}); },
     0},
    {"puzzle tasks whose videos are watched and not yet paid", RedType::PuzzlesTask,
     [] {
         Base([](auto& m) { m.set_total_video(5); });
         // With 5 videos watched, the tasks asking for 5 and 3 count. The one asking for 6 is out
         // of reach and the last is already paid, which leaves 2.
         Puzzles({PuzzleTask(5, 0), PuzzleTask(3, 0), PuzzleTask(6, 0), PuzzleTask(1, 1)});
     },
     2},

    {"no ad-free record", RedType::FreeAD, [] {}, 0},
    {"a rung whose condition equals the count", RedType::FreeAD, [] { FreeAD(5, {Rung(5, 0, 0)}); },
     0},
    {"a rung below the count, claimable", RedType::FreeAD, [] { FreeAD(6, {Rung(5, 0, 0)}); }, 1},
    {"a rung below the count, free reward taken", RedType::FreeAD,
     [] { FreeAD(6, {Rung(5, 1, 0)}); }, 0},
    {"a later rung claimable", RedType::FreeAD,
     [] {
         // The first rung is reached but fully taken; the second has 8 below 9 and is open. The
         // search must therefore not stop at the first rung.
         FreeAD(9, {Rung(2, 1, 1), Rung(8, 0, 0)});
     },
     1},

    {"no piggy-bank record", RedType::PiggyBank, [] {}, 0},
    {"a piggy bank that can be emptied", RedType::PiggyBank, [] { Piggy(0); }, 1},
    {"a piggy bank that cannot be emptied yet", RedType::PiggyBank, [] { Piggy(1); }, 0},

    {"the settings panel", RedType::More, [] { Sign(0, 0); }, 0},
    {"the privileges", RedType::Privilege,
     [] { Activity().privilegeData = std::make_shared<ACTIVITY_SC_PRIVILEGE_PROTO>(); }, 0},
    {"the props", RedType::Prop, [] {}, 0},
};

// Runs RedRule once per row, so a new rule case needs nothing but its row in the table.
INSTANTIATE_TEST_SUITE_P(EveryKind, RedRule, ::testing::ValuesIn(kRuleCases));

// ---- the events that recount -------------------------------------------------------------

struct RecountCase {
    const char* name;
    EventEnum event;
    RedType kind;
    std::function<void()> state;  // makes the kind count 1
};

std::ostream& operator<<(std::ostream& out, const RecountCase& c) {
    return out << c.name;
}

class RedRecount : public RedPointTest, public ::testing::WithParamInterface<RecountCase> {};

// The item is registered while its records are missing and starts at 0. The check between the
// write and the event matters: without it a count that follows the records directly would pass as
// well.
TEST_P(RedRecount, TheEventRecountsTheKind) {
    const RecountCase& c = GetParam();
    auto item = Register("signBtn", c.kind);
    ASSERT_EQ(item->num, 0);
    c.state();
    EXPECT_EQ(item->num, 0);  // nothing recounts by itself
    EventManager::Instance().TriggerEvent(ToString(c.event));
    EXPECT_EQ(item->num, 1);
    EXPECT_TRUE(Shows(item));
}

void AimDone() {
    Base([](auto& m) { m.set_sign_in(1); });
    Aim(1, {Day(0, 1, 1)});
}

// One event can serve several kinds: OnActivitySign recounts both the sign-in and the target
// badge, OnActivityBase both targets and puzzles, and OnLuckySpin both spin badges. Each pair has
// its own row, so dropping one subscription fails one case.
const RecountCase kRecountCases[] = {
    {"achievements, the task badge", EventEnum::OnAchieveList, RedType::Task,
     [] { Tasks().taskDice[1] = Daily(1, 5, 0); }},
    {"activity points, the task badge", EventEnum::OnTaskActive, RedType::Task,
     [] { Tasks().taskDice[1] = Daily(1, 5, 0); }},
    {"sign-in", EventEnum::OnActivitySign, RedType::Sign, [] { Sign(1, 0); }},
    {"targets", EventEnum::OnActivityAim, RedType::Aim, AimDone},
    {"a lap, the target badge", EventEnum::OnTurnTag, RedType::Aim, AimDone},
    {"sign-in, the target badge", EventEnum::OnActivitySign, RedType::Aim, AimDone},
    {"a building upgrade, the target badge", EventEnum::OnBuildUpRefersh, RedType::Aim, AimDone},
    {"the counters, the target badge", EventEnum::OnActivityBase, RedType::Aim, AimDone},
    {"clock-in", EventEnum::OnActivityClock, RedType::ClockIn, [] { Clock(0, 0); }},
    {"lucky spin", EventEnum::OnLuckySpin, RedType::LuckySpin, [] { Spin(1); }},
    {"lucky spin, the spin button", EventEnum::OnLuckySpin, RedType::LuckySpinBtn, [] { Spin(1); }},
    {"puzzle tasks", EventEnum::PuzzlesTask, RedType::PuzzlesTask,
     [] {
         // Fills nothing, but the record has to exist: without counters the puzzle rule gives 0.
         // With it, 0 videos watched meet the 0 asked for.
         Base([](auto&) {});
         Puzzles({PuzzleTask(0, 0)});
     }},
    {"the counters, the puzzle badge", EventEnum::OnActivityBase, RedType::PuzzlesTask,
     [] {
         Base([](auto&) {});
         Puzzles({PuzzleTask(0, 0)});
     }},
    {"ad-free tickets", EventEnum::OnFreeAD, RedType::FreeAD, [] { FreeAD(3, {Rung(1, 0, 0)}); }},
    {"piggy bank", EventEnum::OnPiggybank, RedType::PiggyBank, [] { Piggy(0); }},
};

INSTANTIATE_TEST_SUITE_P(EveryEvent, RedRecount, ::testing::ValuesIn(kRecountCases));

// The same progress is seen after OnTaskActive but not after OnTaskList, so the record is complete
// and it is the event that makes the difference.
TEST_F(RedPointTest, TheDailyListAloneDoesNotRecountTheTaskBadge) {
    auto item = Register("taskBtn", RedType::Task);
    Tasks().taskDice[1] = Daily(1, 5, 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnTaskList);
    EXPECT_EQ(item->num, 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnTaskActive);
    EXPECT_EQ(item->num, 1);
}

// By its rule this sign-in would count 1, so the 0 and the childless button show that the event
// was ignored, not that there was nothing to count.
TEST_F(RedPointTest, ARecountOfAKindNoButtonRegisteredDoesNothing) {
    Sign(1, 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivitySign);
    EXPECT_EQ(Red().GetRedItem(RedType::Sign), nullptr);
    EXPECT_EQ(Button("signBtn")->numChildren(), 0);
    EXPECT_EQ(Red().NumCall(RedType::Sign), 0);  // no kind registered yet
}

// Unlike the helpers, Send takes the route of a real message, so storing the record and raising
// the event are both covered. today_sign is unset in the first message and reads as 0, meaning
// still to do.
TEST_F(RedPointTest, TheServersMessagesReachTheBadges) {
    auto sign = Register("signBtn", RedType::Sign);
    auto piggy = Register("piggyBtn", RedType::PiggyBank);
    Send(Msg<ACTIVITY_SC_SIGN_PROTO>([](auto& m) { m.set_sign_in(3); }));
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto& m) { m.set_piggy_get(0); }));
    EXPECT_TRUE(Shows(sign));
    EXPECT_TRUE(Shows(piggy));
    Send(Msg<ACTIVITY_SC_SIGN_PROTO>([](auto& m) {
        m.set_sign_in(4);
        m.set_today_sign(1);
    }));
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto& m) { m.set_piggy_get(1); }));
    EXPECT_FALSE(Shows(sign));
    EXPECT_FALSE(Shows(piggy));
}

// ---- the badge on its button -------------------------------------------------------------

TEST_F(RedPointTest, TheBadgeSitsInTheButtonsTopRightCornerWithoutANumber) {
    Spin(3);
    auto item = Register("luckyBtn", RedType::LuckySpin);
    auto button = Button("luckyBtn");
    ASSERT_NE(item->redNode, nullptr);
    EXPECT_EQ(item->redNode->parent(), button);
    // The button is 100 wide and the badge 36, which puts the left edge at 64.
    EXPECT_EQ(item->redNode->x(), 100 - 36);
    EXPECT_EQ(item->redNode->y(), 0);
    EXPECT_EQ(item->num, 3);
    EXPECT_TRUE(Shows(item));
    EXPECT_EQ(item->redNode->asCom()->GetChild("numText")->asTextField()->text(), "");
    EXPECT_EQ(item->redNumText, nullptr);

    // Offsets are added to the corner position: 64 - 40 = 24 across and 0 + 40 = 40 down.
    item->SetOff(-40, 40);
    EXPECT_EQ(item->redNode->x(), 24);
    EXPECT_EQ(item->redNode->y(), 40);
}

// Visibility is decided during a recount, and a selected button hides the badge although the count
// is 1. Deselecting starts no recount, so the badge waits for the next event.
TEST_F(RedPointTest, ABadgeStaysHiddenOnASelectedButtonUntilTheNextRecount) {
    auto button = Button("luckyBtn");
    button->set_selected(true);
    Spin(1);
    auto item = Register("luckyBtn", RedType::LuckySpin);
    EXPECT_EQ(item->num, 1);
    EXPECT_FALSE(Shows(item));
    button->set_selected(false);
    EXPECT_FALSE(Shows(item));
    EventManager::Instance().TriggerEvent(EventEnum::OnLuckySpin);
    EXPECT_TRUE(Shows(item));
}

// The rule alone gives 0 here, because today's sign-in is done; the badge shows through the first
// flag. FirstLogin has to come before Register, which is when the flag is taken.
TEST_F(RedPointTest, OnTheFirstLoginDayABadgeShowsUntilItsButtonIsTapped) {
    FirstLogin();
    Sign(3, 1);  // today's sign-in is done already
    auto item = Register("signBtn", RedType::Sign);
    EXPECT_TRUE(Shows(item));
    EXPECT_TRUE(Red().firstDict.at(RedType::Sign));

    Tap(Button("signBtn"));
    EXPECT_FALSE(Red().firstDict.at(RedType::Sign));
    EXPECT_FALSE(Shows(item));
    EXPECT_EQ(item->num, 0);

    // The rule decides from then on; the tap listener is gone with the badge.
    Sign(3, 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivitySign);
    EXPECT_TRUE(Shows(item));
}

TEST_F(RedPointTest, TappingTheFreeAdButtonClearsItsFirstFlagAndRecountsIt) {
    FirstLogin();
    FreeAD(6, {Rung(5, 0, 0)});
    auto item = Register("freeAdBtn", RedType::FreeAD);
    item->SetOff(-40, 40);
    Tap(Button("freeAdBtn"));
    EXPECT_FALSE(Red().firstDict.at(RedType::FreeAD));
    EXPECT_TRUE(Shows(item));  // its rule still counts a rung
    FreeAD(6, {Rung(5, 1, 1)});
    // No event is raised after the record changed, so it is this second tap that recounts. The
    // button therefore keeps its listener after the first flag is gone.
    Tap(Button("freeAdBtn"));
    EXPECT_FALSE(Shows(item));
}

TEST_F(RedPointTest, PropsNeverShowABadgeNotEvenOnTheFirstLoginDay) {
    FirstLogin();
    auto item = Register("taskBtn", RedType::Prop);
    EXPECT_FALSE(Red().firstDict.at(RedType::Prop));
    EXPECT_EQ(item->num, 0);
    EventManager::Instance().TriggerEvent(EventEnum::OnNewProp);
    EXPECT_FALSE(Shows(item));
}

// The first registration stores false for the kind. Neither the later notice nor the second
// registration changes it, so a notice that comes late brings no first-login badge.
TEST_F(RedPointTest, AKindsFirstFlagIsFixedAtItsFirstRegistration) {
    auto item = Register("signBtn", RedType::Sign);
    FirstLogin();  // the notice arrives after the bar was built
    Register("signBtn", RedType::Sign);
    EXPECT_FALSE(Red().firstDict.at(RedType::Sign));
    EXPECT_FALSE(Shows(item));
}

// OnActivitySign recounts the child, and that recount carries on to the parent. The parent's 1
// comes from its own task record, not from adding up children, since the child counts 0.
TEST_F(RedPointTest, AParentKindIsRecountedByItsOwnRule) {
    auto task = Register("taskBtn", RedType::Task);
    auto sign = Register("signBtn", RedType::Sign, RedType::Task);
    Tasks().taskDice[1] = Daily(1, 5, 0);
    EXPECT_EQ(task->num, 0);
    Sign(7, 0);  // the child counts 0
    EventManager::Instance().TriggerEvent(EventEnum::OnActivitySign);
    EXPECT_EQ(sign->num, 0);
    EXPECT_EQ(task->num, 1);
}

TEST_F(RedPointTest, ABadgeStaysOnTheFirstButtonOfItsKindWhileThatButtonLives) {
    Sign(1, 0);
    auto first = Register("signBtn", RedType::Sign);
    auto again = Register("taskBtn", RedType::Sign);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->redRoot, Button("signBtn"));
    EXPECT_EQ(Button("taskBtn")->numChildren(), 0);
}

// Closing the window disposes the button the badge was on, so registering the new button moves the
// badge over. With the old button still alive the kind would stay where it was.
TEST_F(RedPointTest, TheSpinButtonOfAReopenedLuckySpinWindowGetsTheBadge) {
    Spin(2);
    auto window = ShowWindow("LuckSpin", 3);
    auto oldButton = window->NodeGO->asCom()->GetChild("rollBtn");
    Red().RegisterNode(oldButton, RedType::LuckySpinBtn);
    Close("LuckSpin");
    ASSERT_TRUE(oldButton->isDisposed());

    window = ShowWindow("LuckSpin", 3);
    auto newButton = window->NodeGO->asCom()->GetChild("rollBtn");
    Red().RegisterNode(newButton, RedType::LuckySpinBtn);
    auto item = Red().GetRedItem(RedType::LuckySpinBtn);
    EXPECT_EQ(item->redRoot, newButton);
    EXPECT_EQ(item->redNode->parent(), newButton);
    EXPECT_TRUE(Shows(item));
}

TEST_F(RedPointTest, DisposeForgetsTheBadgesAndKeepsTheFirstFlags) {
    FirstLogin();
    // Held weakly so that the test does not keep the item alive; expired() then proves that
    // Dispose released the last owner.
    std::weak_ptr<RedItem> item = Register("signBtn", RedType::Sign);
    ASSERT_FALSE(Button("signBtn")->onClick.isEmpty());  // the badge shows: a tap clears it
    Red().Dispose();
    EXPECT_TRUE(Red().redDict.empty());
    EXPECT_TRUE(item.expired());
    EXPECT_TRUE(Button("signBtn")->onClick.isEmpty());
    // Dispose leaves the first flags in place; it takes Init to clear them.
    EXPECT_TRUE(Red().firstDict.at(RedType::Sign));
    Red().Init();
    EXPECT_TRUE(Red().firstDict.empty());
}

}  // namespace
}  // namespace diceboard::activitytest
