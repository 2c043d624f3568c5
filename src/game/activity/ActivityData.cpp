/*
 * Holds the latest activity messages from the server and answers the windows' questions about
 * them. Each setter stores its message and then raises the matching event, so listeners read the
 * new data. A one-second timer started by Create() lowers the remaining-time fields inside the
 * stored messages, which means those objects change after arrival. The reward codes and progress
 * values are worked out on request from these messages and, for some, from other managers.
 * StopCountdown() has to be called before the object is released.
 */
#include "game/activity/ActivityData.h"

#include <cstdint>

#include "game/activity/ActivityManager.h"
#include "game/board/BuildManager.h"
#include "game/board/KorvanManager.h"
#include "platform/uikit/Timers.h"
#include "shell/EventManager.h"

namespace diceboard {

using Timers = platform::uikit::Timers;

namespace {

// A time field goes down only while above 0; one that arrived at 0 or below stays as sent.
template <class Message, std::int32_t (Message::*Get)() const, void (Message::*Set)(std::int32_t)>
void Lower(Message& message) {
    // Get and Set must name the same field, since nothing here ties them together. A value of 1
    // becomes 0 and then rests there.
    if ((message.*Get)() > 0) {
        (message.*Set)((message.*Get)() - 1);
    }
}

}  // namespace

std::shared_ptr<ActivityData> ActivityData::Create() {
    auto data = std::make_shared<ActivityData>();
    // The timer gets a plain pointer, which does not keep the object alive. An ActivityData built
    // without Create() has no countdown.
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&ActivityData::TimeDown>(data.get()));
    return data;
}

void ActivityData::StopCountdown() {
    Timers::Instance().Remove(Timers::Callback::Of<&ActivityData::TimeDown>(this));
}

void ActivityData::SetBaseData(std::shared_ptr<ACTIVITY_SC_DATA_PROTO> msg) {
    baseData = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivityBase);
}

void ActivityData::SetSignData(std::shared_ptr<ACTIVITY_SC_SIGN_PROTO> msg) {
    signData = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivitySign);
}

void ActivityData::SetAimData(std::shared_ptr<ACTIVITY_SC_AIM_PROTO> msg) {
    aimData = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivityAim);
}

void ActivityData::SetFreeAD(std::shared_ptr<ACTIVITY_SC_AD_FREE_PROTO> msg) {
    freeAD = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnFreeAD);
}

void ActivityData::SetPrivilege(std::shared_ptr<ACTIVITY_SC_PRIVILEGE_PROTO> msg) {
    privilegeData = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivityPrivilege);
}

void ActivityData::SetPiggybank(std::shared_ptr<ACTIVITY_SC_PIGGY_PROTO> msg) {
    PiggybankData = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnPiggybank);
}

void ActivityData::SetClockData(std::shared_ptr<ACTIVITY_SC_CLOCK_PROTO> msg) {
    clockData = std::move(msg);
    EventManager::Instance().TriggerEvent(EventEnum::OnActivityClock);
}

void ActivityData::SetSpinData(std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> msg) {
    SpinData = std::move(msg);
    // Caps the puzzle count in the message itself before listeners see it: 12 with a maximum of 10
    // is stored as 10. The message must not be null here, as it is read at once.
    if (SpinData->max_puzzle() < SpinData->puzzle()) {
        SpinData->set_puzzle(SpinData->max_puzzle());
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnLuckySpin);
}

// Returns 0 while the dice count is below the row's condition, 1 when neither reward is taken, 2
// when only the free one is, 3 when only the super one is and 4 when both are. With 30 dice,
// condition 20, free_get 1 and super_get 0 the result is 2. Before any freeAD message the count is
// taken as 0.
int ActivityData::GetFreeADCode(const ACTIVITY_SC_AD_FREE_LIST& row) const {
    const int dice = freeAD ? freeAD->ad_free_dice() : 0;
    if (dice < row.condition()) {
        return 0;
    }
    const bool freeTaken = row.free_get() == 1;
    const bool superTaken = row.super_get() == 1;
    if (freeTaken && superTaken) {
        return 4;
    }
    if (freeTaken) {
        return 2;
    }
    if (superTaken) {
        return 3;
    }
    return 1;
}

// The VIP test comes first, so without VIP the answer is 0 however many dice there are. With it, 1
// means the condition is not met, 2 that buy_get is 0 and 3 that it is 1; another buy_get value
// falls back to 0.
int ActivityData::GetBuyADCode(const ACTIVITY_SC_AD_FREE_LIST& row) const {
    if (!ActivityManager::Instance().IsVip()) {
        return 0;
    }
    const int dice = freeAD ? freeAD->ad_free_dice() : 0;
    if (dice < row.condition()) {
        return 1;
    }
    if (row.buy_get() == 0) {
        return 2;
    }
    if (row.buy_get() == 1) {
        return 3;
    }
    return 0;
}

// Data that has not arrived counts as progress 0, while -1 marks a type outside 1 to 7. Types 2
// and 3 read the board and building managers, not the activity messages.
int ActivityData::GetProgress(int type) const {
    switch (type) {
        case 1:
            return baseData ? baseData->sign_in() : 0;
        case 2: {
            const auto& korvan = KorvanManager::Instance().Data;
            return korvan && korvan->map ? korvan->map->map_turn_num() : 0;
        }
        case 3: {
            const auto& build = BuildManager::Instance().Data;
            auto building = build ? build->BaseInfo : nullptr;
            return building ? building->build_level() : 0;
        }
        case 4:
            return baseData ? baseData->total_turntable() : 0;
        case 5:
            return baseData ? baseData->total_tiger() : 0;
        case 6:
            return baseData ? baseData->total_video() : 0;
        case 7:
            return 0;
        default:
            return -1;
    }
}

// The messages arrive independently, so each is checked before its fields are lowered. No event is
// raised here; a display that shows these times has to read them again itself. A newly stored
// message restarts its fields from the server's values.
void ActivityData::TimeDown(const std::any& /*param*/) {
    if (privilegeData) {
        using P = ACTIVITY_SC_PRIVILEGE_PROTO;
        Lower<P, &P::recover_up, &P::set_recover_up>(*privilegeData);
        Lower<P, &P::limit_up, &P::set_limit_up>(*privilegeData);
        Lower<P, &P::diamond_protect, &P::set_diamond_protect>(*privilegeData);
    }
    if (lotteryBase) {
        using L = ACTIVE_SC_LOTTERY_PROTO;
        Lower<L, &L::lottery_time, &L::set_lottery_time>(*lotteryBase);
    }
    if (baseData) {
        using B = ACTIVITY_SC_DATA_PROTO;
        Lower<B, &B::clock, &B::set_clock>(*baseData);
    }
    if (freeAD) {
        using F = ACTIVITY_SC_AD_FREE_PROTO;
        Lower<F, &F::ad_free_time, &F::set_ad_free_time>(*freeAD);
    }
    if (PiggybankData) {
        using G = ACTIVITY_SC_PIGGY_PROTO;
        Lower<G, &G::piggy_time, &G::set_piggy_time>(*PiggybankData);
    }
}

}  // namespace diceboard
