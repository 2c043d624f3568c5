// The server's side of the bet turntable and of the lucky wheel: the turntable's draw,
// the wheel's spins of the day with their free spin, and its two progress boxes.
#include <array>
#include <cstddef>
#include <string>

#include "BoardGame.h"
#include "messages/ACTIVE.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

constexpr int kMoldPP = 1;
constexpr int kMoldAMZ = 2;
constexpr int kMoldPuzzle = 7;
constexpr int kLuckySpinWay = 1;
constexpr int kBoxWay = 5;
// Spins of the day from which each progress box may be claimed.
constexpr std::array<int, 2> kBoxThresholds = {3, 7};

template <class Message>
void Add(BoardGame::Frames& out, const Message& message) {
    out.push_back(PackSproto(message));
}

}  // namespace

PlayerState::LuckyWheel BoardGame::WheelOfToday() const {
    if (state_.luckyWheel.day == Day()) {
        return state_.luckyWheel;
    }
    PlayerState::LuckyWheel fresh;
    fresh.day = Day();
    return fresh;
}

PlayerState::LuckyWheel& BoardGame::WheelToday() {
    state_.luckyWheel = WheelOfToday();
    return state_.luckyWheel;
}

void BoardGame::Rotary(Frames& out) const {
    const PlayerState::LuckyWheel wheel = WheelOfToday();
    ACTIVE_SC_ROTARY_PROTO rotary;
    rotary.set_rotary(wheel.rotary);
    rotary.set_daily_free_rotary(wheel.freeTaken ? 0 : 1);
    rotary.set_progress_1(wheel.boxes[0] ? 1 : 0);
    rotary.set_progress_2(wheel.boxes[1] ? 1 : 0);
    rotary.set_puzzle(state_.puzzle);
    rotary.set_max_puzzle(rules_.maxPuzzle);
    rotary.set_max_rand_puzzle(0);
    Add(out, rotary);
}

PlayerState::Preview BoardGame::LuckySpin(Frames& out) {
    PlayerState::LuckyWheel& wheel = WheelToday();
    // The day's first spin is the free one, whatever the client makes of it later.
    const bool free = !wheel.freeTaken;
    wheel.freeTaken = true;
    ++wheel.rotary;
    Rotary(out);
    PlayerState::Preview preview{kLuckySpinWay, random_.Between(kMoldPP, kMoldAMZ), Cash()};
    preview.freeSpin = free;
    return preview;
}

PlayerState::Preview BoardGame::Turntable(Frames& out) {
    if (!tables_.turntable.empty()) {
        ACTIVE_SC_TURNTABLE_PROTO draw;
        draw.set_id(tables_
                        .turntable[static_cast<std::size_t>(
                            random_.Between(0, static_cast<int>(tables_.turntable.size()) - 1))]
                        .number());
        Add(out, draw);
    }
    return {2, kMoldAMZ, Cash()};
}

BoardGame::Frames BoardGame::FreeSpin() {
    Frames out;
    auto waiting = state_.previews.find(kLuckySpinWay);
    if (waiting == state_.previews.end() || !waiting->second.freeSpin) {
        log_(state_.openid + " takes a free spin without one pending");
        return out;
    }
    const PlayerState::Preview preview = waiting->second;
    state_.previews.erase(waiting);
    PayPreview(out, preview);
    // The client shows the payment in the result window and confirms it.
    state_.claims.push_back({PlayerState::Claim::Kind::Shown});
    return out;
}

BoardGame::Frames BoardGame::LuckyBoxReward(const std::vector<int>& args) {
    Frames out;
    const int box = args.empty() ? 0 : args.front();
    if (box < 1 || box > static_cast<int>(kBoxThresholds.size())) {
        log_(state_.openid + " claims lucky-wheel box " + std::to_string(box));
        return out;
    }
    auto waiting = state_.previews.find(kBoxWay);
    if (waiting == state_.previews.end() || waiting->second.mold != kMoldPuzzle) {
        log_(state_.openid + " claims lucky-wheel box " + std::to_string(box) +
             " without a puzzle preview");
        return out;
    }
    PlayerState::LuckyWheel& wheel = WheelToday();
    const auto index = static_cast<std::size_t>(box - 1);
    if (wheel.boxes[index] || wheel.rotary < kBoxThresholds[index]) {
        log_(state_.openid + " cannot claim lucky-wheel box " + std::to_string(box) + " at " +
             std::to_string(wheel.rotary) + " spins");
        return out;
    }
    wheel.boxes[index] = true;
    const PlayerState::Preview preview = waiting->second;
    state_.previews.erase(waiting);
    PayPreview(out, preview);  // the pieces come with the wheel's record, box flag included
    state_.claims.push_back({PlayerState::Claim::Kind::Shown});
    return out;
}

}  // namespace diceboard::devserver
