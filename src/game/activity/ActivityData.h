#pragma once

#include <any>
#include <memory>

#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"

namespace diceboard {

// The client's copy of the daily activities: each field is the last server message of
// its kind, the decoded message itself, or nothing before the first. The record lowers
// the time fields that arrive as seconds left once a second, in the stored messages.
class ActivityData : public std::enable_shared_from_this<ActivityData> {
  public:
    // A new, empty record with its countdown running (a one-second timer of the UI
    // toolkit, for ever).
    static std::shared_ptr<ActivityData> Create();

    ActivityData() = default;
    ActivityData(const ActivityData&) = delete;
    ActivityData& operator=(const ActivityData&) = delete;

    // The activity counters; clock (seconds of the cash-out activity) counts down.
    std::shared_ptr<ACTIVITY_SC_DATA_PROTO> baseData;
    std::shared_ptr<ACTIVITY_SC_SIGN_PROTO> signData;
    std::shared_ptr<ACTIVITY_SC_AIM_PROTO> aimData;
    // The ad-free tickets and their ladder; ad_free_time counts down.
    std::shared_ptr<ACTIVITY_SC_AD_FREE_PROTO> freeAD;
    // recover_up, limit_up and diamond_protect count down.
    std::shared_ptr<ACTIVITY_SC_PRIVILEGE_PROTO> privilegeData;
    // piggy_time counts down.
    std::shared_ptr<ACTIVITY_SC_PIGGY_PROTO> PiggybankData;
    // The latest deposit; the reward result window's piggy effect plays it and clears it.
    std::shared_ptr<ACTIVITY_SC_PIGGY_ADD_PROTO> PiggyAddData;
    std::shared_ptr<ACTIVITY_SC_CLOCK_PROTO> clockData;
    // The lucky draw; lottery_time counts down.
    std::shared_ptr<ACTIVE_SC_LOTTERY_PROTO> lotteryBase;
    // The lucky spin; puzzle never exceeds max_puzzle once stored.
    std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> SpinData;

    // Store, then fire the kind's event.
    void SetBaseData(std::shared_ptr<ACTIVITY_SC_DATA_PROTO> msg);
    void SetSignData(std::shared_ptr<ACTIVITY_SC_SIGN_PROTO> msg);
    void SetAimData(std::shared_ptr<ACTIVITY_SC_AIM_PROTO> msg);
    void SetFreeAD(std::shared_ptr<ACTIVITY_SC_AD_FREE_PROTO> msg);
    void SetPrivilege(std::shared_ptr<ACTIVITY_SC_PRIVILEGE_PROTO> msg);
    void SetPiggybank(std::shared_ptr<ACTIVITY_SC_PIGGY_PROTO> msg);
    void SetClockData(std::shared_ptr<ACTIVITY_SC_CLOCK_PROTO> msg);
    // Stores with puzzle lowered to max_puzzle, then OnLuckySpin.
    void SetSpinData(std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> msg);
    // Store without an event.
    void SetPiggyAdd(std::shared_ptr<ACTIVITY_SC_PIGGY_ADD_PROTO> msg) {
        PiggyAddData = std::move(msg);
    }
    void SetLotteryBase(std::shared_ptr<ACTIVE_SC_LOTTERY_PROTO> msg) {
        lotteryBase = std::move(msg);
    }

    // The free and super columns of a ladder row: 0 threshold not met; else 4 both
    // taken, 2 only the free one, 3 only the super one, 1 claimable.
    int GetFreeADCode(const ACTIVITY_SC_AD_FREE_LIST& row) const;
    // The third column of a ladder row: 0 closed; 1 threshold not met; 2 claimable;
    // 3 taken; 0 for any other buy_get.
    int GetBuyADCode(const ACTIVITY_SC_AD_FREE_LIST& row) const;
    // The progress of a seven-day target task by its type: 1 sign-ins, 2 laps on the
    // current map, 3 building level, 4 turntables, 5 slot games, 6 videos, 7 gives 0,
    // any other -1. A record not yet arrived counts 0.
    int GetProgress(int type) const;

    // One tick of the countdown: each time field above 0 goes down by one.
    void TimeDown(const std::any& param);
    // Ends the countdown of this record.
    void StopCountdown();
};

}  // namespace diceboard
