/*
 * Turns game state into badge counts. A bus event calls a Refresh method, which goes through
 * CountNum to NumCall; that answers from the first-time flag or from the kind's rule, and the
 * result is handed to the badge's AddNum, which may recount a parent kind in the same way. The
 * rules read the records held by the activity, task and player managers afresh each time and store
 * nothing, so a badge is only as current as its last recount. Kinds without a registered badge are
 * skipped.
 */
#include "game/activity/RedPointManager.h"

#include <algorithm>

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/TaskManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "shell/EventManager.h"

namespace diceboard {

namespace {

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (RedPointManager::*Refresh)()>
platform::Delegate<void()> Recount() {
    // The method is a template argument, so the lambda captures nothing and looks the manager up
    // at each event.
    return platform::Delegate<void()>::Lambda([] { (RedPointManager::Instance().*Refresh)(); });
}

// The pointer is borrowed from the activity manager and is null while that holds no data; each
// rule fetches it anew and tests it before reading a record.
const ActivityData* Activity() {
    return ActivityManager::Instance().Data.get();
}

}  // namespace

void RedPointManager::Init() {
    redDict.clear();
    firstDict.clear();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnAchieveList, Recount<&RedPointManager::RefreshTask>());
    bus.AddEventListener(EventEnum::OnTaskActive, Recount<&RedPointManager::RefreshTask>());
    // One event may feed several kinds: a sign-in message recounts both Sign and Aim, through two
    // separate listeners.
    bus.AddEventListener(EventEnum::OnActivitySign, Recount<&RedPointManager::RefreshSign>());
    bus.AddEventListener(EventEnum::OnActivityAim, Recount<&RedPointManager::RefreshAim>());
    bus.AddEventListener(EventEnum::OnTurnTag, Recount<&RedPointManager::RefreshAim>());
    bus.AddEventListener(EventEnum::OnActivitySign, Recount<&RedPointManager::RefreshAim>());
    bus.AddEventListener(EventEnum::OnBuildUpRefersh, Recount<&RedPointManager::RefreshAim>());
    bus.AddEventListener(EventEnum::OnActivityBase, Recount<&RedPointManager::RefreshAim>());
    bus.AddEventListener(EventEnum::OnActivityPrivilege,
                         Recount<&RedPointManager::RefreshPrivilege>());
    bus.AddEventListener(EventEnum::OnShowLeft, Recount<&RedPointManager::RefreshLeft>());
    bus.AddEventListener(EventEnum::OnNewProp, Recount<&RedPointManager::RefresProp>());
    bus.AddEventListener(EventEnum::OnActivityClock, Recount<&RedPointManager::RefresClockIn>());
    bus.AddEventListener(EventEnum::OnLuckySpin, Recount<&RedPointManager::RefreshLuckySpin>());
    bus.AddEventListener(EventEnum::PuzzlesTask, Recount<&RedPointManager::RefreshPuzzlesTask>());
    bus.AddEventListener(EventEnum::OnActivityBase,
                         Recount<&RedPointManager::RefreshPuzzlesTask>());
    bus.AddEventListener(EventEnum::OnFreeAD, Recount<&RedPointManager::RefreshFreeAD>());
    bus.AddEventListener(EventEnum::OnPiggybank, Recount<&RedPointManager::RefreshPiggybank>());
}

void RedPointManager::Dispose() {
    // With the map empty, CountNum finds no badge, so an event arriving later changes nothing.
    redDict.clear();
}

void RedPointManager::RegisterNode(const std::shared_ptr<platform::uikit::UIObject>& btn,
                                   RedType key, RedType parentKey) {
    // Only a kind without an entry gets a flag, so registering again after a tap does not bring
    // the first-time badge back. Prop starts with false even on a first-login day.
    if (!firstDict.contains(key)) {
        firstDict[key] = key != RedType::Prop && PlayerManager::Instance().isFirst;
    }
    auto it = redDict.find(key);
    // A window made anew (the lucky spin's, at every opening) brings a new button; the
    // badge of a button released with its old window moves to it.
    const bool released =
        it != redDict.end() && it->second->redRoot != nullptr && it->second->redRoot->isDisposed();
    if (it == redDict.end() || released) {
        // The new item hooks its own listener; the replaced one unhooks from the old button in its
        // destructor once nobody else holds it.
        redDict[key] = RedItem::Create(btn, key, parentKey);
    }
    // Runs for a kept badge too, so opening a window again also brings its count up to date.
    CountNum(key);
}

std::shared_ptr<RedItem> RedPointManager::GetRedItem(RedType key) const {
    // A lookup with find leaves the map untouched; indexing would insert an empty entry for an
    // unregistered kind.
    auto it = redDict.find(key);
    return it == redDict.end() ? nullptr : it->second;
}

void RedPointManager::CountNum(RedType key) {
    auto item = GetRedItem(key);
    if (item != nullptr) {
        item->AddNum(NumCall(key));
    }
}

int RedPointManager::NumCall(RedType key) const {
    if (key == RedType::Prop) {
        return 0;
    }
    if (firstDict.empty()) {
        return 0;
    }
    // The first-time flag outranks the rule: a kind whose rule gives 0 still counts 1 until its
    // button is tapped, and from then on the rule alone decides.
    if (auto it = firstDict.find(key); it != firstDict.end() && it->second) {
        return 1;
    }
    return RuleCount(key);
}

int RedPointManager::RuleCount(RedType key) {
    const ActivityData* data = Activity();
    switch (key) {
        case RedType::Task:
            return TaskCount();
        case RedType::Sign: {
            const auto sign = data ? data->signData : nullptr;
            if (sign == nullptr || sign->today_sign() != 0) {
                return 0;
            }
            // With today's sign still open, 6 earlier sign-ins give 1 and 7 give 0, so a finished
            // run shows no badge.
            return sign->sign_in() < 7 ? 1 : 0;
        }
        case RedType::Aim:
            return AimCount();
        case RedType::ClockIn: {
            const auto clock = data ? data->clockData : nullptr;
            if (clock == nullptr || clock->today_clock() != 0) {
                return 0;
            }
            return clock->clock_in() < 4 ? 1 : 0;
        }
        case RedType::LuckySpin:
        // Both kinds share one number, the free spins left, which is why RefreshLuckySpin recounts
        // the two together.
        case RedType::LuckySpinBtn: {
            const auto spin = data ? data->SpinData : nullptr;
            return spin ? spin->daily_free_rotary() : 0;
        }
        case RedType::PuzzlesTask:
            return PuzzlesTaskCount();
        case RedType::FreeAD:
            return FreeADCount();
        case RedType::PiggyBank: {
            const auto piggy = data ? data->PiggybankData : nullptr;
            return piggy && piggy->piggy_get() == 0 ? 1 : 0;
        }
        case RedType::More:
        case RedType::Privilege:
        case RedType::Prop:
        case RedType::None:
        default:
            return 0;
    }
}

// Answers 1 at the first task that qualifies and 0 otherwise, so the result is a yes or no and not
// a number of tasks. Daily rows (type 1) must be unrewarded as well as complete.
int RedPointManager::TaskCount() {
    const auto& tasks = TaskManager::Instance().Data;
    if (tasks == nullptr) {
        return 0;
    }
    const auto& rows = DBManager::Instance().GetTaskDB();
    for (const auto& row : rows) {
        if (row.type() == 1 && tasks->GetState(row.id()) == 0 &&
            tasks->GetNum(row.id()) >= row.num()) {
            return 1;
        }
    }
    // An achievement counts while the list holds it, whatever its reward state.
    for (const auto& row : rows) {
        if (row.type() == 2 && tasks->IsAchieveExist(row.id()) &&
            tasks->GetNum(row.id()) >= row.num()) {
            return 1;
        }
    }
    return 0;
}

int RedPointManager::AimCount() {
    const ActivityData* data = Activity();
    const auto aim = data ? data->aimData : nullptr;
    if (aim == nullptr) {
        return 0;
    }
    const auto& days = aim->list();
    // Only days already reached are checked: 7 listed days and 3 logins give 3, while 10 logins
    // give 7, which keeps the index inside the list.
    const int a = std::min(static_cast<int>(days.size()), aim->total_login());
    const auto& tasks = DBManager::Instance().GetActivityTaskDB();
    for (int i = 0; i < a; ++i) {
        const auto& day = days[static_cast<std::size_t>(i)];
        const int flags[3] = {day.reward_1(), day.reward_2(), day.reward_3()};
        int paired = 0;
        for (const auto& row : tasks) {
            // Table days count from 1 and the list from 0, so index 0 belongs to day 1.
            if (row.day() != i + 1) {
                continue;
            }
            // The table rows of a day pair with its reward flags by order alone: the second row
            // found for day 2 is checked against reward_2 of days[1]. Reordering rows within a day
            // would therefore shift which flag each one reads.
            if (data->GetProgress(row.type()) >= row.num() && flags[paired] == 0) {
                return 1;
            }
            // Stopping after the third row keeps the index within the three flags.
            if (++paired == 3) {
                break;
            }
        }
    }
    return 0;
}

int RedPointManager::PuzzlesTaskCount() {
    const ActivityData* data = Activity();
    const auto base = data ? data->baseData : nullptr;
    const auto& player = PlayerManager::Instance().Data;
    const auto puzzles = player ? player->PuzzleTask : nullptr;
    if (base == nullptr || puzzles == nullptr) {
        return 0;
    }
    int count = 0;
    for (const auto& row : puzzles->list()) {
        // Unlike the task and aim rules this one counts every match: with 5 videos watched and
        // unclaimed rows asking for 3, 5 and 10, the result is 2.
        if (base->total_video() >= row.video_ask() && row.puzzle_video() == 0) {
            ++count;
        }
    }
    return count;
}

int RedPointManager::FreeADCount() {
    const ActivityData* data = Activity();
    const auto freeAD = data ? data->freeAD : nullptr;
    if (freeAD == nullptr) {
        return 0;
    }
    // A single qualifying rung is enough for the badge, so the search ends there with 1.
    for (const auto& row : freeAD->reward_list()) {
        // Strictly below: a rung whose condition equals the count shows no badge yet.
        if (row.condition() < freeAD->ad_free_dice() && data->GetFreeADCode(row) == 1) {
            return 1;
        }
    }
    return 0;
}

}  // namespace diceboard
