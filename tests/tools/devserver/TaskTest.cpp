// The dev server's side of the tasks, their gift boxes, the seven-day sign-in and the
// seven-day targets: what the start sends, what counts as progress, and what each claim
// pays or refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
#include "messages/PLAYERINFO.h"
#include "messages/TASK.h"

namespace diceboard::devserver {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Message ids as Answers::Ids() reports them. Most checks here assert that a record is absent,
// which is done by looking for its id among all those in the answer.
constexpr std::int64_t kDaily = 5500;
constexpr std::int64_t kActive = 5502;
constexpr std::int64_t kSign = 6001;
constexpr std::int64_t kAim = 6002;
constexpr std::int64_t kMoneyAdd = 7505;

// A type 1 row goes out in the daily list and a type 2 row in the achievement list. successType
// picks the event that is counted and num is the count to reach: Task(1, 1, 3, 2, 4) is a daily
// task finished by three videos.
TaskDB Task(int id, int type, int num, int successType, int reward) {
    TaskDB row;
    row.set_id(id);
    row.set_type(type);
    row.set_num(num);
    row.set_success_type(successType);
    row.set_reward(reward);
    return row;
}

// fraction is added to the seven-day score when the target is claimed. A row with money above 0 is
// a cash target: the plain claim message is refused for it, and only video placement 28 pays it.
ActivityTaskDB Aim(int id, int day, int type, int num, int fraction, int money) {
    ActivityTaskDB row;
    row.set_id(id);
    row.set_day(day);
    row.set_type(type);
    row.set_num(num);
    row.set_fraction(fraction);
    row.set_money(money);
    return row;
}

// The arguments say what the video claims: the task for placement 25, the box for 50, the day and
// type for 28. The sign-in's placement 27 needs none.
PLAYERINFO_CS_VIDEO_REWARD_PROTO Video(int placement, std::vector<int> args = {}) {
    return VideoReport(placement, std::move(args));
}

// way names what the preview is for: 2 plays a turntable game, 5 is a gift box, 6 a task. For a
// box, mold carries the box number, while the mold in the reply is the currency, so Expect(5, 1)
// is answered with mold 7.
ACTIVE_CS_EXPECT_MONEY_PROTO Expect(int way, int mold) {
    ACTIVE_CS_EXPECT_MONEY_PROTO expect;
    expect.set_way(way);
    expect.set_mold(mold);
    return expect;
}

ACTIVITY_CS_AIM_PROTO AimClaim(int day, int type) {
    ACTIVITY_CS_AIM_PROTO claim;
    claim.set_day(day);
    claim.set_type(type);
    return claim;
}

// The constructor only fills the tables. Each test calls Start() and NewPlayer() itself, so it can
// still change the tables before the server starts.
class TaskTest : public DevServerTest {
  protected:
    TaskTest() {
        OneEventBoard(kPlainCell);
        // Videos (kind 2) pay PP, turntables (kind 3) AMZ; an achievement of laps.
        tables.tasks = {Task(1, 1, 3, 2, 4), Task(2, 1, 1, 3, 2), Task(3, 1, 10, 1, 4),
                        Task(101, 2, 5, 6, 4)};
        // Day 1 holds two plain targets and a cash one of type 6. Day 2's single target is there
        // to be claimed while its day is still closed.
        tables.activityTasks = {Aim(1, 1, 1, 1, 5, 0), Aim(2, 1, 6, 2, 5, 5),
                                Aim(3, 1, 4, 1, 10, 0), Aim(4, 2, 1, 2, 5, 0)};
    }
    // Videos of a placement that pays nothing here, each counted.
    void Videos(int n) {
        for (int i = 0; i < n; ++i) {
            Send(Video(6));
        }
    }
    // One answer can hold several daily lists, so the last one is read as the newest state. On a
    // missing list or row the test is marked failed but goes on with an empty row, since a fatal
    // assertion cannot be used in a function that returns a value.
    static TASK_SC_DAILY_LIST DailyRow(const Answers& answers, int id) {
        const auto all = answers.All<TASK_SC_DAILY_PROTO>();
        if (all.empty()) {
            ADD_FAILURE() << "no daily list";
            return {};
        }
        for (const auto& row : all.back().list()) {
            if (row.task_id() == id) {
                return row;
            }
        }
        ADD_FAILURE() << "no daily row " << id;
        return {};
    }
};

TEST_F(TaskTest, TheStartSendsTheTaskAndSevenDayRecords) {
    Start();
    Answers start = NewPlayer();
    auto daily = start.One<TASK_SC_DAILY_PROTO>();
    ASSERT_EQ(daily.list().size(), 3u);
    EXPECT_EQ(daily.list()[0].task_id(), 1);
    EXPECT_EQ(start.One<TASK_SC_ACHIEVE_PROTO>().list().size(), 1u);
    auto boxes = start.One<TASK_SC_ACTIVE_PROTO>();
    ASSERT_EQ(boxes.list().size(), 3u);
    // The second box needs three claimed daily tasks.
    EXPECT_EQ(boxes.list()[1].num(), 3);
    EXPECT_EQ(boxes.active(), 0);
    auto sign = start.One<ACTIVITY_SC_SIGN_PROTO>();
    // In this record sign_in is the day on offer, already 1 before any sign-in, and today_sign
    // tells whether it was taken. The data record's sign_in below is still 0 at this point.
    EXPECT_EQ(sign.sign_in(), 1);
    EXPECT_EQ(sign.today_sign(), 0);
    EXPECT_EQ(sign.list().size(), 7u);
    auto aim = start.One<ACTIVITY_SC_AIM_PROTO>();
    EXPECT_EQ(aim.total_login(), 1);
    EXPECT_EQ(aim.list().size(), 7u);
    EXPECT_EQ(start.One<ACTIVITY_SC_DATA_PROTO>().sign_in(), 0);
}

TEST_F(TaskTest, WithoutTheirTablesTheStartSendsNeitherRecord) {
    tables.tasks.clear();
    tables.activityTasks.clear();
    Start();
    auto ids = NewPlayer().Ids();
    for (std::int64_t id : {kDaily, kActive, kSign, kAim}) {
        EXPECT_THAT(ids, Not(Contains(id))) << id;
    }
}

TEST_F(TaskTest, AFinishedTaskIsPaidOnceThroughItsPreviewAndVideo) {
    Start();
    NewPlayer();
    Videos(3);
    // The preview fixes the amount before the video is watched, and the payment must match it
    // exactly.
    auto preview = Send(Expect(6, 1)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(preview.mold(), 1);
    Answers paid = Send(Video(25, {1}));
    EXPECT_EQ(DailyRow(paid, 1).is_reward(), 1);
    // The gift boxes' progress rises with the claim, not when the third video finishes the task.
    EXPECT_EQ(paid.One<TASK_SC_ACTIVE_PROTO>().active(), 1);
    auto add = paid.One<ACTIVE_SC_MONEY_ADD_PROTO>();
    EXPECT_EQ(add.mold(), 1);
    EXPECT_EQ(add.add(), preview.add());
    EXPECT_EQ(Player().pp, rules.startPP + preview.add());
    EXPECT_TRUE(Player().tasks.claimedTasks.contains(1));
    // The result window's confirmation is expected and pays nothing more.
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());

    // A preview is asked for again, so the repeat is not refused merely for lacking one.
    Send(Expect(6, 1));
    Answers again = Send(Video(25, {1}));
    EXPECT_THAT(again.Ids(), Not(Contains(kMoneyAdd)));
    EXPECT_EQ(Player().pp, rules.startPP + preview.add());
}

TEST_F(TaskTest, AnUnfinishedTaskIsNotPaidAndItsPreviewIsDropped) {
    Start();
    NewPlayer();
    // One short of the three needed. The claim is itself a video report, so this also pins that it
    // does not complete the very task it claims.
    Videos(2);
    Send(Expect(6, 1));
    Answers refused = Send(Video(25, {1}));
    EXPECT_THAT(refused.Ids(), Not(Contains(kMoneyAdd)));
    EXPECT_FALSE(Player().previews.contains(6));
    EXPECT_EQ(Player().pp, rules.startPP);
}

TEST_F(TaskTest, AnAMZTaskPreviewsAndPaysAMZ) {
    Start();
    NewPlayer();
    // Asking for the turntable's preview already counts as a game, which meets task 2's goal of
    // one. That game's own card is never paid, so the AMZ balance below moves by the task's reward
    // alone.
    Send(Expect(2, 0));  // one turntable game
    auto preview = Send(Expect(6, 2)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(preview.mold(), 2);
    Send(Video(25, {2}));
    EXPECT_EQ(Player().amz, rules.startAMZ + preview.add());
}

TEST_F(TaskTest, AGiftBoxOpensOnceItsClaimedDailyTasksAreReached) {
    Start();
    NewPlayer();
    Send(Expect(2, 0));
    Send(Expect(6, 2));
    Send(Video(25, {2}));  // one daily task claimed

    Send(Expect(5, 2));
    Answers early = Send(Video(50, {2}));  // box 2 needs three
    EXPECT_THAT(early.Ids(), Not(Contains(kMoneyAdd)));

    auto preview = Send(Expect(5, 1)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(preview.mold(), 7);
    Answers opened = Send(Video(50, {1}));
    // The last record is read, as the opened box shows there as taken.
    const auto boxes = opened.All<TASK_SC_ACTIVE_PROTO>();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().list()[0].is_reward(), 1);
    EXPECT_THAT(opened.Ids(), Contains(kMoneyAdd));
    EXPECT_EQ(Player().puzzle, preview.add());

    Send(Expect(5, 1));
    EXPECT_THAT(Send(Video(50, {1})).Ids(), Not(Contains(kMoneyAdd)));
}

TEST_F(TaskTest, TheSignInPaysTodaysRewardOnceADay) {
    Start();
    NewPlayer();
    Answers signedIn = Send(Video(27));
    const auto signs = signedIn.All<ACTIVITY_SC_SIGN_PROTO>();
    ASSERT_FALSE(signs.empty());
    const auto& sign = signs.back();
    EXPECT_EQ(sign.sign_in(), 1);
    EXPECT_EQ(sign.today_sign(), 1);
    auto add = signedIn.One<ACTIVE_SC_MONEY_ADD_PROTO>();
    EXPECT_EQ(add.mold(), 3);  // day 1: dice
    EXPECT_EQ(Player().dice, rules.startDice + add.add());
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());

    EXPECT_THAT(Send(Video(27)).Ids(), Not(Contains(kMoneyAdd)));

    // The server notices the new day at the next message, whatever it is. The video of placement 6
    // only serves to bring out the new day's records.
    now += 24 * 60 * 60;
    Answers nextDay = Send(Video(6));
    const auto nextSign = nextDay.One<ACTIVITY_SC_SIGN_PROTO>();
    EXPECT_EQ(nextSign.sign_in(), 2);
    EXPECT_EQ(nextSign.today_sign(), 0);
    EXPECT_EQ(nextDay.One<ACTIVITY_SC_AIM_PROTO>().total_login(), 2);
    auto cash = Send(Video(27)).One<ACTIVE_SC_MONEY_ADD_PROTO>();
    EXPECT_EQ(cash.mold(), 1);  // day 2: PP
    EXPECT_EQ(Player().pp, rules.startPP + cash.add());
}

TEST_F(TaskTest, ATargetIsClaimedOnceWhenItsDayIsOpenAndItsGoalMet) {
    Start();
    NewPlayer();
    // The type 1 target counts sign-ins, so it stays refused until the video of placement 27
    // below.
    EXPECT_THAT(Send(AimClaim(1, 1)).frames, IsEmpty());  // not signed in yet
    Send(Video(27));
    auto aim = Send(AimClaim(1, 1)).One<ACTIVITY_SC_AIM_PROTO>();
    EXPECT_EQ(aim.list()[0].reward_1(), 1);
    EXPECT_EQ(aim.seven_fraction(), 5);
    EXPECT_THAT(Send(AimClaim(1, 1)).frames, IsEmpty());
    EXPECT_THAT(Send(AimClaim(1, 6)).frames, IsEmpty());  // a cash task goes by its video
    EXPECT_THAT(Send(AimClaim(2, 1)).frames, IsEmpty());  // day 2 is not open

    Videos(1);  // two videos with the sign-in's
    // The target needs two videos. It is the second row of day 1, so its claim shows in reward_2,
    // and the score goes from 5 to 5 + 5 = 10. Its money of 5 appears as a seven_rate of 500.
    const auto aims = Send(Video(28, {1, 6})).All<ACTIVITY_SC_AIM_PROTO>();
    ASSERT_FALSE(aims.empty());
    const auto& cash = aims.back();
    EXPECT_EQ(cash.list()[0].reward_2(), 1);
    EXPECT_EQ(cash.seven_fraction(), 10);
    EXPECT_EQ(cash.seven_rate(), 500);
}

TEST_F(TaskTest, TurntableGamesAndVideosAreCounted) {
    Start();
    NewPlayer();
    // The game is counted by this request alone, with no video watched for its card.
    Answers played = Send(Expect(2, 0));
    EXPECT_EQ(played.One<ACTIVITY_SC_DATA_PROTO>().total_turntable(), 1);
    EXPECT_EQ(DailyRow(played, 2).num(), 1);
    Answers watched = Send(Video(6));
    EXPECT_EQ(watched.One<ACTIVITY_SC_DATA_PROTO>().total_video(), 1);
    EXPECT_EQ(DailyRow(watched, 1).num(), 1);
    Roll();
    EXPECT_EQ(DailyRow(Send(Video(6)), 3).num(), 1);  // the roll shows with the next records
}

}  // namespace
}  // namespace diceboard::devserver
