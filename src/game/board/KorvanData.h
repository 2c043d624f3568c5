#pragma once

#include <any>
#include <memory>

#include "messages/KORVAN.h"

namespace diceboard {

// The client's copy of the board state. Each message field holds the decoded message
// itself; the client writes some fields of those objects later (the pawn's cell at every
// hop, the pawn, theme and skin choices), and every reader sees those writes.
class KorvanData : public std::enable_shared_from_this<KorvanData> {
  public:
    // A new record with its dice countdown running (a one-second timer of the UI
    // toolkit, for ever).
    static std::shared_ptr<KorvanData> Create();

    KorvanData() = default;
    KorvanData(const KorvanData&) = delete;
    KorvanData& operator=(const KorvanData&) = delete;

    // The last map record: map, pawn, theme, cell skin, the pawn's cell, laps.
    std::shared_ptr<KORVAN_SC_MAP_PROTO> map;
    // The dice stock; dice_time is counted down here once a second.
    std::shared_ptr<KORVAN_SC_DICEINFO_PROTO> diceInfo;
    // The pawn roster.
    std::shared_ptr<KORVAN_SC_ACTOR_LIST_PROTO> ActorList;
    // The last roll: errCode, point, num.
    std::shared_ptr<KORVAN_SC_DICE_PROTO> PointInfo;
    // The next dice-stock message shows a toast with the new dice count.
    bool isShowDiceNum = false;
    std::shared_ptr<KORVAN_SC_ATTACK_RESULT_PROTO> AtkResult;
    std::shared_ptr<KORVAN_SC_STEAL_RESULT_PROTO> StealResult;
    // The map-completion rewards.
    std::shared_ptr<KORVAN_SC_MAP_REWARD_PROTO> mapAwardData;

    // One tick of the dice countdown: without a stock, or at 0 seconds, nothing;
    // otherwise one second less and OnEnergy.
    void TimeCall(const std::any& param);
    // Ends the countdown of this record.
    void StopCountdown();

    // map_turn_num = turn, then OnTurnNum.
    void SetTurnNum(int turn);
    // Stores the stock (a negative dice_time becomes 1), offers the dice-count toast when
    // asked for, then OnEnergy.
    void SetDiceInfoData(std::shared_ptr<KORVAN_SC_DICEINFO_PROTO> message);
    // Stores the record as the server sent it, sets the laps, and lets the board redraw
    // (OnKORVAN_MAP_UPDATA) unless a change-map box waits for the player.
    void SetMAPData(std::shared_ptr<KORVAN_SC_MAP_PROTO> message);
    // Stores the reward list, then OnMapAward.
    void SetMapAward(std::shared_ptr<KORVAN_SC_MAP_REWARD_PROTO> message);

    // Store without an event.
    void SetPointInfo(std::shared_ptr<KORVAN_SC_DICE_PROTO> message) {
        PointInfo = std::move(message);
    }
    void SetAckResultData(std::shared_ptr<KORVAN_SC_ATTACK_RESULT_PROTO> message) {
        AtkResult = std::move(message);
    }
    void SetStealResultData(std::shared_ptr<KORVAN_SC_STEAL_RESULT_PROTO> message) {
        StealResult = std::move(message);
    }
    void SetActorData(std::shared_ptr<KORVAN_SC_ACTOR_LIST_PROTO> message) {
        ActorList = std::move(message);
    }
};

}  // namespace diceboard
