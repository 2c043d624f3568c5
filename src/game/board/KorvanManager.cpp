/*
 * Gathers what the server reports about a board turn and prepares it for the dice window and the
 * pawn's walk. The cell messages of a turn are expected before its dice message: each adds an
 * event to eventDict under its cell, and KorvanDice then derives GridList from those cells, or
 * drops everything if the roll was refused. The other handlers keep the map, stock, target and
 * pawn records up to date. Init must run before any message arrives, because the handlers use Data
 * without a check.
 */
#include "game/board/KorvanManager.h"

#include <string_view>

#include "config/DBManager.h"
#include "game/MessageCast.h"
#include "game/board/DiceManager.h"
#include "game/board/MapManager.h"
#include "game/board/RewardFlow.h"
#include "game/board/RoleManager.h"
#include "game/player/PlayerManager.h"
#include "messages/ACTIVE.h"
#include "platform/haptics/Haptics.h"
#include "sdk/StatSDK.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "shell/RandomHelper.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/board/UIDiceAni0.h"
#include "windows/board/UIDiceAni1.h"
#include "windows/common/UITips.h"

namespace diceboard {

using Timers = platform::uikit::Timers;

namespace {

// Asks the server for the amount of the reward the playback will offer on a cash or
// puzzle cell; mold 0 leaves the kind out. Through the shared reward flow, so that its
// answer reaches no mini-game window.
void ExpectMoney(const RewardSource& source, int mold) {
    RewardFlow::Instance().Ask(source, mold);
}

// The dice window of that name when it is open, else a new one; then the roll.
template <class Window>
void ShowDice(std::string_view name) {
    // An open window is reused, so repeated rolls do not stack a second one. RefreshData runs on
    // both paths, which is why KorvanDice sets PointInfo and GridList before it calls this.
    auto& panels = PanelManager::Instance();
    auto window = panels.GetPanel<Window>(name);
    if (window == nullptr) {
        window = panels.ShowPanel<Window>(Window::CreateGObject(), LayerEnum::Tips, 3);
    }
    window->RefreshData();
}

}  // namespace

// The manager lives for the whole process, so the bus and the timers may hold it by a
// plain call.
KorvanManager::KorvanManager()
    : onBeginMove_(platform::Delegate<void()>::Lambda([this] { OnRoleMove(); })),
      pathComplete_(Timers::Callback::Lambda([this](const std::any& p) { PathCompleteCall(p); })),
      hapticOne_(Timers::Callback::Lambda([this](const std::any& p) { HapticOne(p); })),
      timeOver_(Timers::Callback::Lambda([this](const std::any& p) { TimeOver(p); })),
      lapCheck_(Timers::Callback::Lambda([this](const std::any& p) { TryLapCheck(p); })) {}

// T selects the message on the bus, but the handler receives the base record and casts it itself.
// The type given here and the type the handler casts to must therefore agree; the compiler does
// not check the pair.
template <class T>
void KorvanManager::Listen(void (KorvanManager::*handler)(std::shared_ptr<sproto::SprotoRecord>)) {
    EventManager::Instance().AddProtoListener<T>(
        ProtoListener::Lambda([this, handler](std::shared_ptr<sproto::SprotoRecord> message) {
            (this->*handler)(std::move(message));
        }));
}

void KorvanManager::Dispose() {
    if (Data != nullptr) {
        // The countdown is bound to the record's address and is not among the timers below, so it
        // needs its own stop. Data itself is kept, and code that still asks for an id gets the
        // last one.
        Data->StopCountdown();
    }
    auto& timers = Timers::Instance();
    // The members hold the very callbacks the timers were added with. A new lambda of the same
    // text would be a different callback and could not stand in for them.
    for (const auto* timer : {&pathComplete_, &hapticOne_, &timeOver_, &lapCheck_}) {
        timers.Remove(*timer);
    }
}

void KorvanManager::Init() {
    if (Data != nullptr) {
        Data->StopCountdown();  // the record of an earlier run counts no more
    }
    // The old countdown has to be stopped before this line, since the assignment may release the
    // last owner of the record whose address the timer holds.
    Data = KorvanData::Create();
    // Whatever an interrupted turn had collected is dropped, so its cells, laps and goal do not
    // join the first turn of the new run.
    eventDict.clear();
    GridList.clear();
    lapsOfTurn_.clear();
    pendingLaps_.clear();
    lapCheckPending_ = false;
    tripPending_ = false;
    eventLoads_ = 0;
    previewAwardmapid = -1;
    goalData.reset();

    Listen<KORVAN_SC_DICE_PROTO>(&KorvanManager::KorvanDice);
    Listen<KORVAN_SC_MAP_PROTO>(&KorvanManager::KorvanMap);
    Listen<KORVAN_SC_DICEINFO_PROTO>(&KorvanManager::KorvanDiceInfo);
    Listen<KORVAN_SC_GRID_GOLD_PROTO>(&KorvanManager::KorvanGridGOLD);
    Listen<KORVAN_SC_GRID_DIAMOND_PROTO>(&KorvanManager::KorvanGridDIAMOND);
    Listen<KORVAN_SC_GRID_GAMEROOM_PROTO>(&KorvanManager::KorvanGridGAMEROOM);
    Listen<KORVAN_SC_GRID_TURNTABLE_PROTO>(&KorvanManager::KorvanGridTURNTABLE);
    Listen<KORVAN_SC_GRID_TIGER_PROTO>(&KorvanManager::KorvanGridTIGER);
    Listen<KORVAN_SC_GRID_PP_PROTO>(&KorvanManager::KorvanGridPP);
    Listen<KORVAN_SC_GRID_AMZ_PROTO>(&KorvanManager::KorvanGridAMZ);
    Listen<KORVAN_SC_GRID_GIFT_CARD_PROTO>(&KorvanManager::KorvanGridGift);
    Listen<KORVAN_SC_GRID_PUZZLE_PROTO>(&KorvanManager::KorvanPuzzle);
    Listen<KORVAN_SC_GRID_TURN_PROTO>(&KorvanManager::KorvanGridTURN);
    Listen<KORVAN_SC_GRID_ATTACK_PROTO>(&KorvanManager::KorvanGridAtk);
    Listen<KORVAN_SC_GRID_STEAL_PROTO>(&KorvanManager::KorvanGridSteal);
    Listen<KORVAN_SC_GRID_SHIELD_PROTO>(&KorvanManager::KorvanGridShield);
    Listen<KORVAN_SC_GRID_RAND_PROTO>(&KorvanManager::KorvanGridRandom);
    Listen<KORVAN_SC_PROP_PLACE_PROTO>(&KorvanManager::CardPlace);
    Listen<KORVAN_SC_GRID_NIMBRA_PROTO>(&KorvanManager::NewGridVideo);
    Listen<KORVAN_SC_TARGET_PROTO>(&KorvanManager::SetTargetData);
    Listen<KORVAN_SC_ATTACK_PROTO>(&KorvanManager::AtkResponse);
    Listen<KORVAN_SC_ATTACK_RESULT_PROTO>(&KorvanManager::AtkResult);
    Listen<KORVAN_SC_ATTACK_LOSS_PROTO>(&KorvanManager::OnAttackNotice);
    Listen<KORVAN_SC_STEAL_PROTO>(&KorvanManager::OnStealReponse);
    Listen<KORVAN_SC_STEAL_RESULT_PROTO>(&KorvanManager::OnStealResult);
    Listen<KORVAN_SC_STEAL_LOSS_PROTO>(&KorvanManager::OnStealNotice);
    Listen<KORVAN_SC_ACTOR_LIST_PROTO>(&KorvanManager::OnActorList);
    Listen<KORVAN_SC_NEW_ACTOR_PROTO>(&KorvanManager::OnActorUnlock);
    Listen<KORVAN_SC_MAP_REWARD_PROTO>(&KorvanManager::OnKorvaMapReward);

    // The walk starts from this event, not from KorvanDice, which only prepares the path and opens
    // the dice window.
    EventManager::Instance().AddEventListener(EventEnum::OnBeginMove, onBeginMove_);
}

void KorvanManager::InitKorvan() {
    const auto& layer = GameManager::Instance().MainLayer;
    // Board and pawn hang under the same layer, so MainLayer has to be set before this call.
    // AddDice may be repeated, as a skin already held keeps its dice; it only makes the object,
    // and the scene node waits for Dice::Init.
    MapManager::Instance().SetRootNode(layer);
    RoleManager::Instance().SetRootNode(layer);
    DiceManager::Instance().AddDice(1);
}

int KorvanManager::GetThemeID() const {
    // The conditional yields a temporary shared_ptr, whose life the reference extends to the end
    // of the function. The map record therefore stays alive here even if Data->map is replaced. No
    // Data, no record, or an id of 0 or below all give 1, so callers get a positive id in every
    // case.
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->theme_id() <= 0) {
        Logger::E("theme id error!");
        return 1;
    }
    return map->theme_id();
}

int KorvanManager::GetGridId() const {
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->grid_id() <= 0) {
        Logger::E("grid id error!");
        return 1;
    }
    return map->grid_id();
}

int KorvanManager::GetBrickId() const {
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->brick_id() <= 0) {
        Logger::E("grid id error!");
        return 1;
    }
    return map->brick_id();
}

int KorvanManager::RoleId() const {
    // Tested before the record is looked at, so while IsReview() holds the answer is 3, whatever
    // set_RoleId has stored.
    if (GameManager::Instance().IsReview()) {
        return 3;
    }
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->actor_id() <= 0) {
        Logger::E("{0} role id error!", isOther() ? "True" : "False");
        return 1;
    }
    return map->actor_id();
}

void KorvanManager::set_RoleId(int value) {
    if (value <= 0) {
        Logger::E("role id set error!{0}", value);
        return;
    }
    if (Data == nullptr || Data->map == nullptr) {
        Logger::E("role id set error!{0}: no map record yet", value);
        return;
    }
    // The choice is written into the server's record itself, before the event, so listeners that
    // ask RoleId() read the new value. The next map record replaces it with the server's own.
    Data->map->set_actor_id(value);
    EventManager::Instance().TriggerEvent(EventEnum::OnRoleChange);
}

// ---- collecting the cell events ----------------------------------------------

void KorvanManager::GridEventHandler(int grid, TyEventData args) {
    // Entries keep the order in which cells were first reported, and that order becomes the path.
    // Events for cells 5, 8 and 5 give two entries: 5 with two events, then 8 with one. A sorted
    // map would lose this order.
    for (auto& [cell, events] : eventDict) {
        if (cell == grid) {
            events.push_back(args);
            return;
        }
    }
    eventDict.emplace_back(grid, std::vector<TyEventData>{args});
}

// Null means that nothing was collected for the cell. The pointer leads into eventDict, so it must
// not be kept across another cell message or a clear.
const std::vector<TyEventData>* KorvanManager::EventsOf(int grid) const {
    for (const auto& [cell, events] : eventDict) {
        if (cell == grid) {
            return &events;
        }
    }
    return nullptr;
}

void KorvanManager::KorvanGridGOLD(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_GOLD_PROTO>(message);
    // Only the total is stored now; the counters count up when the pawn has arrived.
    if (const auto& player = PlayerManager::Instance().Data) {
        player->SetGold(msg->gold(), -1);
    }
    // The event keeps both numbers for the playback: a cell worth 20 that brings the total to 500
    // is stored as GOLD, 500, 20.
    GridEventHandler(msg->grid_id(), {KorvanEvent::GOLD, msg->gold(), msg->add_gold()});
}

void KorvanManager::KorvanGridDIAMOND(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_DIAMOND_PROTO>(message);
    if (const auto& player = PlayerManager::Instance().Data) {
        // As with gold, -1 takes the place of the added amount; the real one travels in the event.
        player->SetDiamond(msg->diamond(), -1);
    }
    GridEventHandler(msg->grid_id(), {KorvanEvent::DIAMOND, msg->diamond(), msg->add_diamond()});
}

// The fixed values of these kinds are the keys of their voices.
void KorvanManager::KorvanGridGAMEROOM(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_GAMEROOM_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::GAMEROOM, 2, 0});
}

void KorvanManager::KorvanGridTURNTABLE(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_TURNTABLE_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::TURNTABLE, 3, 0});
}

void KorvanManager::KorvanGridTIGER(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_TIGER_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::TIGER, 4, 0});
}

void KorvanManager::KorvanGridPP(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_PP_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::PP, 6, 0});
    // Asked for as soon as the message arrives, so the answer has the length of the dice animation
    // and the walk to come in. The second argument is 1 here and 2 for AMZ.
    ExpectMoney(RewardFlow::kCashCell, 1);
}

void KorvanManager::KorvanGridAMZ(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_AMZ_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::AMZ, 6, 0});
    ExpectMoney(RewardFlow::kCashCell, 2);
}

void KorvanManager::KorvanGridGift(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_GIFT_CARD_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::Gift, 0, 0});
}

void KorvanManager::KorvanPuzzle(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_PUZZLE_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::PuzzleEvent, 0, 0});
    ExpectMoney(RewardFlow::kPuzzleCell, 0);
}

void KorvanManager::KorvanGridTURN(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_TURN_PROTO>(message);
    const int laps = msg->map_turn_num();
    GridEventHandler(msg->grid_id(), {KorvanEvent::TURN, laps, 0});
    // A turn may bring several lap messages, and each count is kept in order. After 4 and then 5
    // the list holds both, while goalData is the goal of 5, or empty if the table has no row for
    // 5, even when 4 had one.
    lapsOfTurn_.push_back(laps);
    // The last lap message of a turn decides its goal.
    goalData = GoalOf(laps);
    // The lap count in the map record changes now, while the pawn has yet to walk; the playback
    // has the TURN event and lapsOfTurn_ to go by.
    Data->SetTurnNum(laps);
    StatSDK::Instance().SetLevel(GameManager::Instance().openid, laps);
}

std::optional<GoalDB> KorvanManager::GoalOf(int laps) {
    for (const GoalDB& row : DBManager::Instance().GetGoalDB()) {
        // Only an exact match counts, and the first such row wins. The row is returned as a copy,
        // so goalData does not depend on the table afterwards.
        if (row.goal() == laps) {
            return row;
        }
    }
    return std::nullopt;
}

void KorvanManager::KorvanGridAtk(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_ATTACK_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::ATK, 5, 0});
}

void KorvanManager::KorvanGridSteal(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_STEAL_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::STEAL, 7, 0});
}

void KorvanManager::KorvanGridShield(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_SHIELD_PROTO>(message);
    // The value 6 is shared with PP and AMZ, so code that must tell these cells apart has to look
    // at the event's kind.
    GridEventHandler(msg->grid_id(), {KorvanEvent::SHIELD, 6, 0});
}

void KorvanManager::KorvanGridRandom(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_RAND_PROTO>(message);
    // For RANDOM and Prop the two values are passed on exactly as the server sent them; nothing
    // here interprets them.
    GridEventHandler(msg->grid_id(), {KorvanEvent::RANDOM, msg->rand_id(), msg->other()});
}

void KorvanManager::CardPlace(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_PROP_PLACE_PROTO>(message);
    GridEventHandler(msg->grid_id(), {KorvanEvent::Prop, msg->prop_id(), msg->other()});
}

void KorvanManager::NewGridVideo(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_GRID_NIMBRA_PROTO>(message);
    // The added diamonds travel only in the event; the player's total is not touched here, unlike
    // on a diamond cell.
    GridEventHandler(msg->grid_id(), {KorvanEvent::NimbraEvent, 8, msg->add_diamond()});
}

// ---- the dice result -----------------------------------------------------------

void KorvanManager::KorvanDice(std::shared_ptr<sproto::SprotoRecord> message) {
    auto msg = MessageAs<KORVAN_SC_DICE_PROTO>(message);
    if (msg->errCode() != 0) {
        // A refused roll has nothing to show; what was collected for it goes too, so the
        // next turn's path starts clean.
        Logger::E("KORVAN_SC_DICE_PROTO error code {0}", msg->errCode());
        eventDict.clear();
        GridList.clear();
        goalData.reset();
        GameManager::Instance().set_IsOpen(true);
        UITips::Instance()->ClickTips(kDiceRefusedTip);
        // Released as a played roll is: the dice button goes back to its idle page and the
        // tutorial looks for its next step.
        DelayOpenRun();
        // Leaving here keeps PointInfo as the last accepted roll set it, and no dice window opens.
        return;
    }
    // A roll for which no cell was reported gives an empty path, so the pawn has nowhere to go.
    // This test relies on the cell messages having been handled before the dice message.
    isFrozen = eventDict.empty();
    if (isFrozen) {
        // With no walk to wait for, this is set now and not left to the end of a playback.
        GameManager::Instance().set_IsOpen(true);
        if (PlayerManager::Instance().IsShock) {
            platform::haptics::Haptics::Vibrate();
        }
    }
    Data->PointInfo = msg;
    GridList.clear();
    for (const auto& entry : eventDict) {
        // One entry per cell, however many events it holds: 5 with two events and 8 with one give
        // the path 5, 8.
        GridList.push_back(entry.first);
    }
    // Draws below 50 take the first animation, the rest the second. The choice affects only the
    // look, as the result is already stored in PointInfo.
    if (RandomHelper::RandomNumber(0, 100) < 50) {
        ShowDice<UIDiceAni0>("DiceAni0");
    } else {
        ShowDice<UIDiceAni1>("DiceAni1");
    }
}

// ---- board record, stock, target, pawns ----------------------------------------

void KorvanManager::KorvanMap(std::shared_ptr<sproto::SprotoRecord> message) {
    // SetMAPData looks back at isExistChangeMapTips of this manager: while it is set, the record
    // is stored but the board is not told to redraw.
    Data->SetMAPData(MessageAs<KORVAN_SC_MAP_PROTO>(message));
}

void KorvanManager::KorvanDiceInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetDiceInfoData(MessageAs<KORVAN_SC_DICEINFO_PROTO>(message));
}

void KorvanManager::SetTargetData(std::shared_ptr<sproto::SprotoRecord> message) {
    // A null message is allowed here and clears the target, so a caller can use this to drop it.
    TargetData = message ? MessageAs<KORVAN_SC_TARGET_PROTO>(message) : nullptr;
}

void KorvanManager::OnActorList(std::shared_ptr<sproto::SprotoRecord> message) {
    // The roster is replaced without an event, so a reader finds the new one the next time it
    // looks.
    Data->ActorList = MessageAs<KORVAN_SC_ACTOR_LIST_PROTO>(message);
}

void KorvanManager::OnActorUnlock(std::shared_ptr<sproto::SprotoRecord> message) {
    // An unlock changes nothing here; the message is only checked.
    MessageAs<KORVAN_SC_NEW_ACTOR_PROTO>(message);
}

}  // namespace diceboard
