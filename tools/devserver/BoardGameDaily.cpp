// The server's side of the daily features: the piggy bank, the privileges, the clock-in
// and the ad-free tickets with their ladder. Each answer carries the feature's new
// record; a refused request carries the record as it stands.
#include <algorithm>
#include <utility>

#include "BoardGame.h"
#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

constexpr int kSecondsPerDay = 86400;

// Placements: the four privileges (31 to 34) and the ladder's super reward.
constexpr int kGambleKing = 31;
constexpr int kRecoverUp = 32;
constexpr int kLimitUp = 33;
constexpr int kGoldMaster = 34;
constexpr int kSuperReward = 54;
// Used by PrivilegeSeconds when the privilege table has no row for an id, or when its row has no
// positive time.
constexpr int kTimedSecondsFallback = 1800;

// Reward kinds of the ladder's columns (the client's icon numbers) and the money kind
// that shows each in the result window.
constexpr int kDiceKind = 3;
constexpr int kPPKind = 4;
constexpr int kAMZKind = 5;

// PayDaily uses this to turn a ladder column's kind into the preview's money kind: 4 becomes 1, 5
// becomes 2, and dice, like every other kind, become 3.
int MoldOf(int kind) {
    switch (kind) {
        case kPPKind:
            return 1;
        case kAMZKind:
            return 2;
        default:
            return 3;  // dice
    }
}

// What row i (from 0) of the ladder pays in each column.
int FreeNum(int i) {
    // The three columns grow with the row number. The third row (i = 2) pays 3 dice, 30 PP cents
    // and 15 AMZ cents.
    return i + 1;  // dice
}
int SuperNum(int i) {
    return 10 * (i + 1);  // PP cents
}
int BuyNum(int i) {
    return 5 * (i + 1);  // AMZ cents
}

template <class Message>
void Add(BoardGame::Frames& out, const Message& message) {
    out.push_back(PackSproto(message));
}

// What the client counts down: the real seconds of the server's clock to `until`.
int Left(const ServerClock& clock, std::int64_t until, std::int64_t now) {
    return clock.RealSeconds(until - now);
}

}  // namespace

std::int64_t BoardGame::Day() const {
    // Integer division numbers the days from the clock's zero, so a day turns over at a multiple
    // of 86400: second 86399 is still day 0, second 86400 is day 1.
    return clock_() / kSecondsPerDay;
}

// Starts the day's counters afresh on the first call of a new day; no timer does it. It must run
// before dailyVideo or goldMasterNum is read or changed, or yesterday's values would count for
// today. Gold Master uses already granted (goldMaster) are kept across days.
void BoardGame::DailyDay() {
    const std::int64_t day = Day();
    if (daily_.videoDay != day) {
        daily_.videoDay = day;
        daily_.dailyVideo = 0;
        daily_.goldMasterNum = dailyRules_.goldMasterUses;
    }
}

void BoardGame::DailyStart(Frames& out) {
    DailyDay();
    if (tables_.activityTasks.empty()) {
        ActivityBase(out);  // else it goes out with the task records
    }
    PiggyRecord(out);
    // The record just sent already tells whether the bank is open. Remembering that keeps Due from
    // repeating it, while a bank still waiting leaves the flag false so that Due announces the
    // opening later.
    daily_.piggyOpenTold = clock_() >= daily_.piggyOpenAt;
    PrivilegeRecord(out);
    ClockRecord(out);
    FreeADRecord(out);
}

BoardGame::Frames BoardGame::Due() {
    Frames out;
    // Holds once per wait: the flag is set here and cleared again only when PiggyGet starts the
    // next wait.
    if (!daily_.piggyOpenTold && clock_() >= daily_.piggyOpenAt) {
        daily_.piggyOpenTold = true;
        PiggyRecord(out);
    }
    return out;
}

void BoardGame::DailyRoll() {
    // The running total that the ladder's conditions are measured against; a new day does not
    // reset it.
    ++daily_.rolls;
    daily_.piggyPP += dailyRules_.piggyPerRoll;
}

// ---- records ---------------------------------------------------------------

// One activity record for the daily features and the tasks: the day's videos and the
// running totals the tasks count.
void BoardGame::ActivityBase(Frames& out) const {
    const TaskState& t = state_.tasks;
    ACTIVITY_SC_DATA_PROTO base;
    base.set_total_video(t.videos);
    base.set_total_turntable(t.turntables);
    base.set_total_tiger(t.slots);
    base.set_clock(ActivityClock());
    base.set_sign_in(t.signedDays);
    base.set_daily_video(daily_.dailyVideo);
    Add(out, base);
}

void BoardGame::PiggyRecord(Frames& out) const {
    // One reading of the clock serves both the flag and the countdown, so the two cannot disagree
    // within a record.
    const std::int64_t now = clock_();
    ACTIVITY_SC_PIGGY_PROTO piggy;
    piggy.set_pp_piggy(daily_.piggyPP);
    piggy.set_amz_piggy(daily_.piggyAMZ);
    // 0 means the bank may be emptied, 1 that its wait is still running.
    piggy.set_piggy_get(now >= daily_.piggyOpenAt ? 0 : 1);
    piggy.set_piggy_time(Left(clock_, daily_.piggyOpenAt, now));
    Add(out, piggy);
}

void BoardGame::PrivilegeRecord(Frames& out) const {
    const std::int64_t now = clock_();
    ACTIVITY_SC_PRIVILEGE_PROTO privilege;
    privilege.set_gamble_king(daily_.gambleKing);
    privilege.set_recover_up(Left(clock_, daily_.recoverUntil, now));
    privilege.set_limit_up(Left(clock_, daily_.limitUntil, now));
    privilege.set_gold_master(daily_.goldMaster);
    privilege.set_gold_master_num(daily_.goldMasterNum);
    Add(out, privilege);
}

void BoardGame::ClockRecord(Frames& out) const {
    ACTIVITY_SC_CLOCK_PROTO clock;
    clock.set_clock_in(daily_.clockIn);
    // Comparing the stored day with today makes the mark lapse by itself at the day's turn,
    // without a reset in DailyDay.
    clock.set_today_clock(daily_.clockDay == Day() ? 1 : 0);
    clock.set_clock_rate(daily_.clockRate);
    Add(out, clock);
}

void BoardGame::FreeADRecord(Frames& out) const {
    ACTIVITY_SC_AD_FREE_PROTO record;
    const int left = Left(clock_, daily_.ticketsUntil, clock_());
    // Count and time blank each other: lapsed tickets show as 0 although the stored count stays,
    // and without tickets no time is shown.
    record.set_ad_free_num(left > 0 ? daily_.tickets : 0);
    record.set_ad_free_time(daily_.tickets > 0 ? left : 0);
    record.set_ad_free_dice(daily_.rolls);
    std::vector<ACTIVITY_SC_AD_FREE_LIST> rows;
    for (std::size_t i = 0; i < dailyRules_.ladder.size() && i < daily_.rungs.size(); ++i) {
        const int n = static_cast<int>(i);
        const auto& rung = daily_.rungs[i];
        ACTIVITY_SC_AD_FREE_LIST row;
        // Row ids start at 1 on the wire; the claim methods subtract 1 to get back to the index.
        row.set_ad_free_id(n + 1);
        row.set_condition(dailyRules_.ladder[i]);
        row.set_free_reward(kDiceKind);
        row.set_free_num(FreeNum(n));
        row.set_free_get(rung.freeGet ? 1 : 0);
        row.set_super_reward(kPPKind);
        row.set_super_num(SuperNum(n));
        row.set_super_get(rung.superGet ? 1 : 0);
        row.set_buy_reward(kAMZKind);
        row.set_buy_num(BuyNum(n));
        row.set_buy_get(rung.buyGet ? 1 : 0);
        rows.push_back(row);
    }
    record.set_reward_list(std::move(rows));
    if (daily_.ladderUnlocked) {
        record.set_unlock(1);
    }
    Add(out, record);
}

// ---- requests --------------------------------------------------------------

void BoardGame::PayDaily(Frames& out, int kind, int amount) {
    // Ladder rewards take the same payment path as previews, so one is built on the spot. The
    // second row's super reward, kind 4 and amount 20, goes in as money kind 1 and 20 cents.
    PayPreview(out, {0, MoldOf(kind), amount});
    // The result window that the payment opens confirms it with the empty claim.
    state_.claims.push_back({PlayerState::Claim::Kind::Shown});
}

BoardGame::Frames BoardGame::PiggyGet() {
    Frames out;
    if (clock_() < daily_.piggyOpenAt) {
        log_(state_.openid + " empties the piggy bank before its time");
        PiggyRecord(out);
        return out;
    }
    // The balances are raised before Money builds its record, so that the record shows them with
    // the payout included.
    state_.pp += daily_.piggyPP;
    state_.amz += daily_.piggyAMZ;
    Money(out);
    ACTIVITY_SC_PIGGY_GET_PROTO paid;
    paid.set_pp(daily_.piggyPP);
    paid.set_amz(daily_.piggyAMZ);
    Add(out, paid);
    state_.claims.push_back({PlayerState::Claim::Kind::Shown});
    // Emptied only after the payout record has been filled from these amounts.
    daily_.piggyPP = 0;
    daily_.piggyAMZ = 0;
    // The new wait counts from the moment of emptying, not from when the bank opened, so time
    // spent with an open bank is not credited to the next wait.
    daily_.piggyOpenAt = clock_() + dailyRules_.piggySeconds;
    daily_.piggyOpenTold = false;
    PiggyRecord(out);
    return out;
}

BoardGame::Frames BoardGame::ClockIn() {
    DailyDay();
    Frames out;
    const bool today = daily_.clockDay == Day();
    if (today || daily_.clockIn >= dailyRules_.clockDays) {
        // The last clock-in alone has a video condition. With clockDays at 4 it applies when
        // clockIn is 3; the DailyDay call above ensures that only today's videos count.
        log_(state_.openid + " has clocked in already");
    } else if (daily_.clockIn == dailyRules_.clockDays - 1 &&
               daily_.dailyVideo < dailyRules_.lastDayVideos) {
        log_(state_.openid + " needs " + std::to_string(dailyRules_.lastDayVideos) +
             " videos today for the last clock-in");
    } else {
        // Only the number of clock-ins matters: a skipped day neither resets nor lowers it.
        ++daily_.clockIn;
        daily_.clockDay = Day();
        if (daily_.clockIn == dailyRules_.clockDays) {
            daily_.clockRate = dailyRules_.clockRateStep;
        }
    }
    ClockRecord(out);
    return out;
}

BoardGame::Frames BoardGame::FreeADClaim(int adFreeId) {
    Frames out;
    // The clamp keeps an id below 1 from turning into a huge unsigned index. Ids 0 and 1 then both
    // give index 0, which is why the id is tested again below.
    const std::size_t i = static_cast<std::size_t>(std::max(0, adFreeId - 1));
    if (adFreeId < 1 || i >= daily_.rungs.size() || daily_.rolls < dailyRules_.ladder[i] ||
        daily_.rungs[i].freeGet) {
        log_(state_.openid + " cannot take the free reward of row " + std::to_string(adFreeId));
    } else {
        // Marked before the ladder record is built, so the record sent after the payment already
        // shows the reward as taken.
        daily_.rungs[i].freeGet = true;
        PayDaily(out, kDiceKind, FreeNum(static_cast<int>(i)));
    }
    FreeADRecord(out);
    return out;
}

BoardGame::Frames BoardGame::FreeADBuy(int adFreeId) {
    Frames out;
    const std::size_t i = static_cast<std::size_t>(std::max(0, adFreeId - 1));
    // The same test as for the free reward but against buyGet, so the columns of a row are claimed
    // independently and in any order.
    if (adFreeId < 1 || i >= daily_.rungs.size() || daily_.rolls < dailyRules_.ladder[i] ||
        daily_.rungs[i].buyGet) {
        log_(state_.openid + " cannot take the third reward of row " + std::to_string(adFreeId));
    } else {
        daily_.rungs[i].buyGet = true;
        PayDaily(out, kAMZKind, BuyNum(static_cast<int>(i)));
    }
    FreeADRecord(out);
    return out;
}

int BoardGame::PrivilegeSeconds(int id) const {
    for (const ActivityPrivilegeDB& row : tables_.privileges) {
        if (row.id() == id) {
            return row.time() > 0 ? row.time() : kTimedSecondsFallback;
        }
    }
    return kTimedSecondsFallback;
}

std::optional<BoardGame::Frames> BoardGame::DailyVideo(int placement,
                                                       const std::vector<int>& args) {
    DailyDay();
    const std::int64_t now = clock_();
    Frames out;
    switch (placement) {
        case kGambleKing:
            daily_.gambleKing += dailyRules_.gambleKingUses;
            break;
        case kRecoverUp:
            // A running privilege is extended and a lapsed one starts from now. With 1800 seconds
            // at time 4000, an end of 5000 moves to 6800, while an end of 3000 becomes 5800.
            daily_.recoverUntil = std::max(daily_.recoverUntil, now) + PrivilegeSeconds(2);
            break;
        case kLimitUp:
            daily_.limitUntil = std::max(daily_.limitUntil, now) + PrivilegeSeconds(3);
            break;
        case kGoldMaster:
            if (daily_.goldMasterNum <= 0) {
                log_(state_.openid + " has no Gold Master uses left today");
            } else {
                // One video grants all the uses left for the day at once, so a second one on the
                // same day adds nothing and only sends the record.
                daily_.goldMaster += daily_.goldMasterNum;
                daily_.goldMasterNum = 0;
            }
            break;
        case kSuperReward: {
            // A missing argument becomes id 0, which the test below refuses.
            const int id = args.empty() ? 0 : args.front();
            const std::size_t i = static_cast<std::size_t>(std::max(0, id - 1));
            if (id < 1 || i >= daily_.rungs.size() || daily_.rolls < dailyRules_.ladder[i] ||
                daily_.rungs[i].superGet) {
                log_(state_.openid + " cannot take the super reward of row " +
                     std::to_string(id));
            } else {
                daily_.rungs[i].superGet = true;
                PayDaily(out, kPPKind, SuperNum(static_cast<int>(i)));
            }
            FreeADRecord(out);
            return out;
        }
        default:
            // Tells the caller that the placement is not a daily one, unlike a handled request,
            // which returns its frames even when it was refused.
            return std::nullopt;
    }
    PrivilegeRecord(out);
    return out;
}

BoardGame::Frames BoardGame::SpendTicket() {
    Frames out;
    // Tickets are valid up to but not including ticketsUntil. A refusal here returns no frames,
    // only a log line.
    if (daily_.tickets <= 0 || clock_() >= daily_.ticketsUntil) {
        log_(state_.openid + " skips a video without an ad-free ticket");
        return out;
    }
    --daily_.tickets;
    FreeADRecord(out);
    return out;
}

BoardGame::Frames BoardGame::VideoWatched() {
    // Comes before the increment, or the first video of a new day would be added to yesterday's
    // count and then wiped by the next reset.
    DailyDay();
    ++daily_.dailyVideo;
    Frames out;
    ActivityBase(out);
    return out;
}

}  // namespace diceboard::devserver
