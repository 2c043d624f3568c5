// The server's side of the tasks, their gift boxes, the seven-day sign-in and the
// seven-day targets. A feature whose table has no rows sends nothing.
#include <algorithm>
#include <array>
#include <utility>

#include "BoardGame.h"
#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
#include "messages/TASK.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

// A task row of another type goes to the achievement list and does not count toward the gift
// boxes.
constexpr int kDailyTask = 1;

// Task table kinds (`success_type`).
enum TaskKind {
    kRolls = 1,
    kVideos = 2,
    kTurntables = 3,
    kSlots = 4,
    kUpgrades = 5,
    kLaps = 6,
    kBuildLevel = 7,
};

// Seven-day target kinds.
enum AimKind {
    // These numbers do not match TaskKind: 2 is videos there and laps here. A task's kind belongs
    // in TaskProgress and a target's in AimProgress.
    kAimSignIn = 1,
    kAimLaps = 2,
    kAimBuildLevel = 3,
    kAimTurntables = 4,
    kAimSlots = 5,
    kAimVideos = 6,
};

// TaskVideo switches on these placements; a video of another placement only moves the counters
// there.
constexpr int kTaskPlacement = 25;
constexpr int kBoxPlacement = 50;
constexpr int kSignPlacement = 27;
constexpr int kAimCashPlacement = 28;
constexpr int kAimVideoPlacement = 29;

constexpr int kTurntableWay = 2;
constexpr int kSlotWay = 3;
// The sources whose previews a task's and a gift box's videos pay.
constexpr int kBoxWay = 5;
constexpr int kTaskWay = 6;

// The gift boxes: the claimed daily tasks each needs.
constexpr std::array<int, 3> kBoxPoints = {1, 3, 5};

// The seven sign-in days: reward kind (3 dice, 4 PP, 5 AMZ; cash in cents) and amount.
struct SignReward {
    int kind;
    int amount;
};
constexpr std::array<SignReward, 7> kSignRewards = {
    {{3, 3}, {4, 50}, {3, 5}, {5, 100}, {3, 8}, {4, 200}, {5, 500}}};
// Has to equal the length of kSignRewards: SignedToday stops the sign-in at this count, which
// keeps signedDays a valid index into the rewards.
constexpr int kSignDays = 7;
constexpr int kDaySeconds = 24 * 60 * 60;

// Caps for the sums TakeAim builds up. The rate grows by a row's money times 100, so it is full at
// 100 of money.
constexpr int kMaxFraction = 100;
constexpr int kMaxRate = 10000;

// The preview kind that pays a sign-in reward kind.
int MoldOfKind(int kind) {
    // Kind 4 becomes 1 and kind 5 becomes 2; whatever else, dice included, becomes 3.
    return kind == 4 ? 1 : kind == 5 ? 2 : 3;
}

template <class Message>
void Add(BoardGame::Frames& out, const Message& message) {
    out.push_back(PackSproto(message));
}

}  // namespace

// Days are full 24-hour spans since createdAt, not calendar dates, and start at 1: after 86399
// seconds it is still day 1, after 86400 it is day 2.
int BoardGame::LoginDay() const {
    return 1 + static_cast<int>((clock_() - state_.tasks.createdAt) / kDaySeconds);
}

// Also true once all seven rewards are taken, which rules out an eighth sign-in. A missed day
// costs no reward: the third sign-in pays the third reward even on day 5.
bool BoardGame::SignedToday() const {
    return state_.tasks.lastSignedDay == LoginDay() || state_.tasks.signedDays >= kSignDays;
}

int BoardGame::TaskProgress(int successType) const {
    const TaskState& t = state_.tasks;
    switch (successType) {
        case kRolls:
            return t.rolls;
        case kVideos:
            return t.videos;
        case kTurntables:
            return t.turntables;
        case kSlots:
            return t.slots;
        case kUpgrades:
            // Level 1 counts as no upgrade, so level 4 stands for three.
            return state_.buildLevel - 1;
        case kLaps:
            return state_.laps;
        case kBuildLevel:
            return state_.buildLevel;
        default:
            return 0;  // not counted here
    }
}

// Reads the same counters as TaskProgress, so one slot play or one video advances both the tasks
// and the targets.
int BoardGame::AimProgress(int type) const {
    switch (type) {
        case kAimSignIn:
            return state_.tasks.signedDays;
        case kAimLaps:
            return state_.laps;
        case kAimBuildLevel:
            return state_.buildLevel;
        case kAimTurntables:
            return state_.tasks.turntables;
        case kAimSlots:
            return state_.tasks.slots;
        case kAimVideos:
            return state_.tasks.videos;
        default:
            return 0;
    }
}

// Sends the daily tasks, the achievements and the gift boxes from one pass over the table. The
// number of claimed daily tasks is counted afresh rather than stored; TaskVideo counts it the same
// way before it opens a box, and the two must agree.
void BoardGame::TaskRecords(Frames& out) const {
    if (tables_.tasks.empty()) {
        return;
    }
    std::vector<TASK_SC_DAILY_LIST> daily;
    std::vector<TASK_SC_ACHIEVE_LIST> achieve;
    int claimedDaily = 0;
    for (const TaskDB& row : tables_.tasks) {
        const int claimed = state_.tasks.claimedTasks.contains(row.id()) ? 1 : 0;
        const int num = TaskProgress(row.success_type());
        if (row.type() == kDailyTask) {
            TASK_SC_DAILY_LIST entry;
            entry.set_task_id(row.id());
            entry.set_num(num);
            entry.set_is_reward(claimed);
            daily.push_back(entry);
            claimedDaily += claimed;
        } else {
            TASK_SC_ACHIEVE_LIST entry;
            entry.set_task_id(row.id());
            entry.set_num(num);
            entry.set_is_reward(claimed);
            achieve.push_back(entry);
        }
    }
    TASK_SC_DAILY_PROTO dailyMessage;
    dailyMessage.set_list(std::move(daily));
    Add(out, dailyMessage);
    TASK_SC_ACHIEVE_PROTO achieveMessage;
    achieveMessage.set_list(std::move(achieve));
    Add(out, achieveMessage);

    std::vector<TASK_SC_ACTIVE_LIST> boxes;
    for (std::size_t i = 0; i < kBoxPoints.size(); ++i) {
        TASK_SC_ACTIVE_LIST box;
        // Ids start at 1, and TaskVideo subtracts that 1 again to find the box.
        box.set_id(static_cast<int>(i) + 1);
        box.set_num(kBoxPoints[i]);
        box.set_is_reward(state_.tasks.boxesTaken[i] ? 1 : 0);
        boxes.push_back(box);
    }
    TASK_SC_ACTIVE_PROTO active;
    active.set_list(std::move(boxes));
    active.set_active(claimedDaily);
    Add(out, active);
}

void BoardGame::ActivityRecords(Frames& out) const {
    if (tables_.activityTasks.empty()) {
        return;
    }
    ActivityBase(out);
    const TaskState& t = state_.tasks;

    const bool today = SignedToday();
    ACTIVITY_SC_SIGN_PROTO sign;
    // The day to show: with two days signed it is 3 while today's sign-in is open and 2 once it is
    // done, and it never exceeds 7.
    sign.set_sign_in(std::min(kSignDays, t.signedDays + (today ? 0 : 1)));
    sign.set_today_sign(today ? 1 : 0);
    std::vector<ACTIVITY_SC_REWARD_LIST> rewards;
    for (std::size_t i = 0; i < kSignRewards.size(); ++i) {
        ACTIVITY_SC_REWARD_LIST row;
        row.set_id(static_cast<int>(i) + 1);
        row.set_mold(kSignRewards[i].kind);
        row.set_money(kSignRewards[i].amount);
        rewards.push_back(row);
    }
    sign.set_list(std::move(rewards));
    Add(out, sign);

    ACTIVITY_SC_AIM_PROTO aim;
    aim.set_total_login(LoginDay());
    std::vector<ACTIVITY_SC_AIM_LIST> days;
    for (int day = 1; day <= kSignDays; ++day) {
        std::array<int, 3> flags{};
        // Uses find because this method is const and a day without claims has no entry; such a day
        // is sent with three zeros.
        if (auto found = t.aimClaims.find(day); found != t.aimClaims.end()) {
            flags = found->second;
        }
        ACTIVITY_SC_AIM_LIST row;
        row.set_id(day);
        row.set_reward_1(flags[0]);
        row.set_reward_2(flags[1]);
        row.set_reward_3(flags[2]);
        days.push_back(row);
    }
    aim.set_list(std::move(days));
    aim.set_seven_fraction(t.fraction);
    aim.set_seven_rate(t.rate);
    Add(out, aim);
}

void BoardGame::TaskStartMessages(Frames& out) {
    TaskRecords(out);
    ActivityRecords(out);
}

void BoardGame::CountPlay(Frames& out, int way) {
    if (way == kTurntableWay) {
        ++state_.tasks.turntables;
    } else if (way == kSlotWay) {
        ++state_.tasks.slots;
    } else {
        return;
    }
    // Tasks and targets both read these counters, so both sets of records go out again.
    TaskRecords(out);
    ActivityRecords(out);
}

// Marks one target as claimed and adds its fraction, or changes no progress and returns false. The
// flag's index is the row's place among the rows of its day, so the table's order decides which of
// the three flags a target owns.
bool BoardGame::TakeAim(int day, int type, bool cash) {
    // On login day 3 the days 1 to 3 are open; from day 7 on all seven stay open.
    if (day < 1 || day > std::min(kSignDays, LoginDay())) {
        log_(state_.openid + ": seven-day task of day " + std::to_string(day) + " is not open");
        return false;
    }
    int index = 0;
    for (const ActivityTaskDB& row : tables_.activityTasks) {
        if (row.day() != day) {
            continue;
        }
        if (row.type() == type && index < 3) {
            // The lookup may create a day with zero flags even if the claim is then refused;
            // ActivityRecords sends that just like a missing day. A claim must also come by the
            // right way: rows with money need cash set, the others need it unset.
            auto& flags = state_.tasks.aimClaims[day];
            if (flags[static_cast<std::size_t>(index)] != 0 || (row.money() != 0) != cash ||
                AimProgress(type) < row.num()) {
                log_(state_.openid + ": seven-day task " + std::to_string(row.id()) +
                     " cannot be claimed");
                return false;
            }
            flags[static_cast<std::size_t>(index)] = 1;
            // Held at the cap: 95 plus 10 gives 100.
            state_.tasks.fraction = std::min(kMaxFraction, state_.tasks.fraction + row.fraction());
            if (cash) {
                state_.tasks.rate = std::min(kMaxRate, state_.tasks.rate + row.money() * 100);
            }
            return true;
        }
        ++index;
    }
    log_(state_.openid + ": no seven-day task of day " + std::to_string(day) + " and type " +
         std::to_string(type));
    return false;
}

BoardGame::Frames BoardGame::ClaimAim(int day, int type) {
    Frames out;
    // Only targets without money can be claimed here; those with money go through TaskVideo. A
    // refusal sends no frames.
    if (TakeAim(day, type, false)) {
        ActivityRecords(out);
    }
    return out;
}

// Judges the claim that a watched video stands for, then counts the video. True tells the caller
// that nothing else is to be paid; false leaves a preview to be paid in the usual way.
bool BoardGame::TaskVideo(Frames& out, int placement, const std::vector<int>& args) {
    const int first = args.empty() ? 0 : args.front();
    bool handled = false;  // nothing else is paid for this video
    switch (placement) {
        case kTaskPlacement: {
            auto found = std::find_if(tables_.tasks.begin(), tables_.tasks.end(),
                                      [&](const TaskDB& row) { return row.id() == first; });
            if (found == tables_.tasks.end() || state_.tasks.claimedTasks.contains(first) ||
                TaskProgress(found->success_type()) < found->num()) {
                log_(state_.openid + ": task " + std::to_string(first) + " cannot be claimed");
                // The refused task's preview is dropped, so its reward cannot be paid from there
                // later.
                state_.previews.erase(kTaskWay);
                handled = true;
                break;
            }
            state_.tasks.claimedTasks.insert(first);
            break;  // its preview is paid as any other
        }
        case kBoxPlacement: {
            const int box = first - 1;
            int claimedDaily = 0;
            for (const TaskDB& row : tables_.tasks) {
                claimedDaily +=
                    row.type() == kDailyTask && state_.tasks.claimedTasks.contains(row.id());
            }
            // The range test has to come first, since box is an index in the two tests after it. A
            // video without arguments gives box -1 and is refused here.
            if (box < 0 || box >= static_cast<int>(kBoxPoints.size()) ||
                state_.tasks.boxesTaken[static_cast<std::size_t>(box)] ||
                claimedDaily < kBoxPoints[static_cast<std::size_t>(box)]) {
                log_(state_.openid + ": gift box " + std::to_string(first) + " cannot be opened");
                state_.previews.erase(kBoxWay);
                handled = true;
                break;
            }
            state_.tasks.boxesTaken[static_cast<std::size_t>(box)] = true;
            break;
        }
        case kSignPlacement: {
            handled = true;
            if (tables_.activityTasks.empty() || SignedToday()) {
                log_(state_.openid + " has signed in today already");
                break;
            }
            // Read before signedDays goes up: with no day signed the index is 0, the first reward.
            const SignReward reward =
                kSignRewards[static_cast<std::size_t>(state_.tasks.signedDays)];
            ++state_.tasks.signedDays;
            state_.tasks.lastSignedDay = LoginDay();
            // The second day's {4, 50} is paid as kind 1 with amount 50.
            PayPreview(out, {0, MoldOfKind(reward.kind), reward.amount});
            state_.claims.push_back({PlayerState::Claim::Kind::Shown});
            break;
        }
        case kAimCashPlacement:
            handled = true;
            // The result is not needed: a refusal has been logged, and the records sent below show
            // the state either way.
            TakeAim(first, args.size() > 1 ? args[1] : 0, true);
            break;
        case kAimVideoPlacement:
            handled = true;
            break;
        default:
            break;
    }
    // A video counts once its own claim has been judged.
    ++state_.tasks.videos;
    // Reached for refused claims too, since the cases break instead of returning: the video was
    // watched in any case.
    CountOrderVideo();
    TaskRecords(out);
    ActivityRecords(out);
    return handled;
}

}  // namespace diceboard::devserver
