/*
 * Runs one player's dice board: requests change state_, and those with something to report return
 * packed frames in sending order. The constructor fills state_ and daily_ from the tables and
 * rules, and StartMessages describes that state to a new connection. Roll moves the pawn, pays the
 * cells it steps on, and leaves what the stop cell offers in state_ as a visit, envelope, prop
 * offer, gift cards or claim. Later calls use these up: Attack and Steal turn a visit into a
 * claim, GetMoney pays claims oldest first, and ExpectMoney stores a preview for VideoReward to
 * pay.
 */
#include "BoardGame.h"

#include <algorithm>
#include <utility>

#include "config/BoardCells.h"
#include "config/TableLookup.h"
#include "messages/ACTIVE.h"
#include "messages/BUILD.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

// The event ids of the map table's cells, as the event table names them.
enum CellEvent {
    // These values are compared directly with event_id() from the map table, so renumbering one
    // here without the table would change what cells do. An id outside this list still pays plain
    // gold in CellGain and is then logged by StopEvent.
    kPlain = 0,
    kStart = 1,
    kGameRoom = 2,
    kTurntable = 3,
    kSlot = 4,
    kAttack = 5,
    kShield = 6,
    kSteal = 7,
    kEnvelope = 8,
    kRandom = 9,
    kCashPP = 10,
    kCashAMZ = 11,
    kGift = 12,
    kPuzzle = 13,
    kGold = 14,
    kDiamond = 15,
};

// Reward kinds of the goal, random-event and map-opening rows.
enum RewardKind {
    // The same currency has a different number here than in MoneyMold: PP is 4 as a reward kind
    // but 1 as a mold. PayPreview translates between the two, so a mold must not be passed to
    // PayReward directly.
    kDiamonds = 1,
    kGoldKind = 2,
    kDice = 3,
    kPPCash = 4,
    kAMZCash = 5,
    kPuzzlePieces = 7,
};

// Kinds of a preview and of a payment.
enum MoneyMold { kMoldPP = 1, kMoldAMZ = 2, kMoldDice = 3, kMoldPuzzle = 7 };

// The source (`way`) whose preview a rewarded video of a placement pays.
std::optional<int> WayOfPlacement(int placement) {
    // Previews are stored by way, so placements that map to the same way share one waiting
    // preview. For example 49, 50 and 53 all look up way 5, and whichever video comes first uses
    // it up.
    switch (placement) {
        case 40:  // lucky spin
            return 1;
        case 43:  // turntable result card
            return 2;
        case 44:  // slot machine result card
            return 3;
        case 45:  // game room result card
            return 4;
        case 49:  // the gift cards' last reward
        case 50:  // a task gift box
        case 53:  // puzzle cell
            return 5;
        case 25:  // task reward
            return 6;
        case 47:  // PP cash cell
        case 48:  // AMZ cash cell
            return 7;
        default:
            return std::nullopt;
    }
}

// VideoReward tests these placements by name. kGiftFinalPlacement is also listed in
// WayOfPlacement, because it pays a way 5 preview and closes the gift cards as well.
constexpr int kAttackAgainPlacement = 6;
constexpr int kFreeGoldPlacement = 11;
constexpr int kFreeDicePlacement = 39;
constexpr int kGiftCardPlacement = 41;
constexpr int kGiftFinalPlacement = 49;
constexpr int kGiftFinalSort = 5;  // the box choice that names the last reward
constexpr int kLuckyBoxPlacement = 51;

// Packs the message at the moment of the call and appends it, so later changes to the message or
// to state_ do not reach a frame already added. The order of Add calls is the order of the
// returned frames, which the client depends on in several places below.
template <class Message>
void Add(BoardGame::Frames& out, const Message& message) {
    out.push_back(PackSproto(message));
}

}  // namespace

BoardGame::BoardGame(const BoardTables& tables, const GameRules& rules, std::uint32_t seed,
                     std::string openid, int playerId, std::string name, Clock clock, Log log)
    : tables_(tables),
      rules_(rules),
      clock_(std::move(clock)),
      log_(std::move(log)),
      random_(seed, openid) {
    // Moving openid is possible only here in the body, because random_ in the initializer list
    // above still reads it.
    state_.openid = std::move(openid);
    state_.playerId = playerId;
    state_.name = std::move(name);
    state_.gold = rules_.startGold;
    state_.diamond = rules_.startDiamond;
    state_.pp = rules_.startPP;
    state_.amz = rules_.startAMZ;
    state_.dice = rules_.startDice;
    // The recovery countdown, the task record and the creation time all start from this one clock
    // reading, so they agree exactly.
    state_.diceCountFrom = clock_();
    state_.tasks.createdAt = state_.diceCountFrom;
    state_.createdAt = state_.diceCountFrom;
    state_.videoDice = rules_.videoDice;
    state_.mapId = FirstMapId();
    state_.actorId = tables_.roles.empty() ? 1 : tables_.roles.front().id();
    state_.guideStep = tables_.guides.empty() ? 1 : tables_.guides.front().key();
    // Needs mapId to be set already, since PlaceProps looks up the cells of the current map.
    PlaceProps();
    daily_.piggyPP = dailyRules_.piggyStartPP;
    daily_.piggyAMZ = dailyRules_.piggyStartAMZ;
    daily_.piggyOpenAt = clock_() + dailyRules_.piggySeconds;
    daily_.tickets = dailyRules_.startTickets;
    daily_.ticketsUntil = clock_() + dailyRules_.ticketSeconds;
    // One rung state for each row of the ladder rules, so the two lists can be walked with the
    // same index.
    daily_.rungs.resize(dailyRules_.ladder.size());
    // An openid with this prefix starts as an experienced player: guide done, laps and rolls
    // already counted, ladder open.
    if (state_.openid.starts_with(rules_.seasonedPrefix)) {
        int last = 0;
        for (const GuideDB& row : tables_.guides) {
            last = std::max(last, row.key());
        }
        // One past the highest guide key, so no guide row matches the step. With keys up to 24 the
        // step becomes 25; with an empty table it is 1.
        state_.guideStep = last + 1;
        state_.laps = rules_.seasonedLaps;
        daily_.rolls = rules_.seasonedRolls;
        daily_.ladderUnlocked = true;
    }
}

// ---- the current board ----------------------------------------------------

std::map<int, int> BoardGame::Cells() const {
    // Built anew from the table on each call and returned by value, so it follows state_.mapId
    // without any cache to refresh. The map is ordered by cell number, which Roll uses to find the
    // last cell. It is empty if the current map has no rows.
    std::map<int, int> cells;
    for (const auto& [check, row] : BoardCells::CellsOfMap(tables_.maps, state_.mapId)) {
        cells[check] = row.event_id();
    }
    return cells;
}

// Takes the lowest map number rather than the first row, so the row order of the table does not
// matter. An empty table gives 1, and a board without cells is then refused by Roll.
int BoardGame::FirstMapId() const {
    std::optional<int> first;
    for (const MapsDB& row : tables_.maps) {
        first = first ? std::min(*first, row.maps()) : row.maps();
    }
    return first.value_or(1);
}

// Finds the smallest map number above the current one, so gaps are allowed. With maps 1, 2 and 5,
// map 2 leads to 5, and 5 leads back to 1.
int BoardGame::NextMapId() const {
    std::optional<int> next;
    for (const MapsDB& row : tables_.maps) {
        if (row.maps() > state_.mapId) {
            next = next ? std::min(*next, row.maps()) : row.maps();
        }
    }
    // After the last map the board starts again on the first.
    return next.value_or(FirstMapId());
}

// The highest building id is the highest level. It is at least 1, so with an empty table a level 1
// building already counts as complete and Reform and LevelUp refuse.
int BoardGame::MaxBuildLevel() const {
    int level = 1;
    for (const BuildingDB& row : tables_.buildings) {
        level = std::max(level, row.id());
    }
    return level;
}

// A role is unlocked by its position in the table, not by its id: with unlockedRoles at 2, the
// first two rows can be used whatever their ids are. An unknown id counts as locked. StartMessages
// applies the same test to the roster it sends, so both must change together.
bool BoardGame::RoleUnlocked(int actorId) const {
    for (std::size_t i = 0; i < tables_.roles.size(); ++i) {
        if (tables_.roles[i].id() == actorId) {
            return static_cast<int>(i) < rules_.unlockedRoles;
        }
    }
    return false;
}

// Replaces all props on the board with a new random set for the current map. It runs at creation
// and on each map change, not in between, so a prop that was picked up leaves its cell empty until
// the next map.
void BoardGame::PlaceProps() {
    state_.placedProps.clear();
    std::vector<int> plain;
    for (const auto& [cell, eventId] : Cells()) {
        if (eventId == kPlain) {
            plain.push_back(cell);
        }
    }
    std::vector<int> cards;  // only cards with a text to show when the pawn stops on them
    for (const PropDB& row : tables_.props) {
        if (!row.happen_text().empty()) {
            cards.push_back(row.prop_id());
        }
    }
    // Stops early when the plain cells run out, so a board with 3 plain cells gets at most 3 props
    // even if the rules ask for 5. The same card may be placed on several cells.
    for (int placed = 0; placed < rules_.placedProps && !plain.empty() && !cards.empty();
         ++placed) {
        auto at = static_cast<std::size_t>(random_.Between(0, static_cast<int>(plain.size()) - 1));
        int card =
            cards[static_cast<std::size_t>(random_.Between(0, static_cast<int>(cards.size()) - 1))];
        state_.placedProps[plain[at]] = card;
        // Removing the cell from the list keeps a later draw from choosing it again and
        // overwriting its card.
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// Credits the dice earned since diceCountFrom. No timer runs: the count is brought up to date when
// it is needed, so call this before reading or spending dice.
void BoardGame::RecoverDice() {
    const std::int64_t now = clock_();
    // At or above the limit no time is saved up. Without this reset a player who stayed full for
    // an hour would get dice back at once after spending one. It also keeps a zero recovery time
    // away from the division below.
    if (state_.dice >= rules_.diceLimit || rules_.diceRecoverSeconds <= 0) {
        state_.diceCountFrom = now;
        return;
    }
    const std::int64_t gained = (now - state_.diceCountFrom) / rules_.diceRecoverSeconds;
    if (gained <= 0) {
        return;
    }
    state_.dice = static_cast<int>(std::min<std::int64_t>(rules_.diceLimit, state_.dice + gained));
    // Moves the start by whole periods only, so the remainder counts toward the next die. With 600
    // seconds per die and 1500 elapsed, 2 dice are gained, the start moves by 1200, and 300
    // seconds carry over.
    state_.diceCountFrom += gained * rules_.diceRecoverSeconds;
    if (state_.dice >= rules_.diceLimit) {
        state_.diceCountFrom = now;
    }
}

int BoardGame::Cash() {
    return random_.Between(rules_.cashMin, rules_.cashMax);
}

// ---- the state messages ---------------------------------------------------

void BoardGame::Money(Frames& out) const {
    PLAYERINFO_SC_MONEY_PROTO money;
    money.set_gold(state_.gold);
    money.set_diamond(state_.diamond);
    money.set_pp(state_.pp);
    money.set_amz(state_.amz);
    Add(out, money);
}

// Recovers first, so the count is current and less than one full period has passed when the
// countdown is worked out.
void BoardGame::DiceInfo(Frames& out) {
    RecoverDice();
    KORVAN_SC_DICEINFO_PROTO info;
    info.set_dice_num(state_.dice);
    const bool counting = state_.dice < rules_.diceLimit && rules_.diceRecoverSeconds > 0;
    // Time left until the next die: with 600 seconds per die and 150 elapsed, 450 goes through
    // RealSeconds. Zero tells the client that nothing is counting, either at the limit or with
    // recovery switched off.
    info.set_dice_time(
        counting ? clock_.RealSeconds(rules_.diceRecoverSeconds - (clock_() - state_.diceCountFrom))
                 : 0);
    info.set_dice_recover(clock_.RealSeconds(rules_.diceRecoverSeconds));
    info.set_dice_limit(rules_.diceLimit);
    info.set_video_dice_num(state_.videoDice);
    info.set_buy_dice_num(0);
    Add(out, info);
    state_.diceSent = state_.dice;
}

void BoardGame::MapRecord(Frames& out) const {
    KORVAN_SC_MAP_PROTO map;
    map.set_map_id(state_.mapId);
    map.set_actor_id(state_.actorId);
    map.set_theme_id(state_.themeId);
    map.set_brick_id(state_.brickId);
    map.set_grid_id(state_.cell);
    map.set_map_turn_num(state_.laps);
    map.set_is_test(state_.isTest);
    // Map rewards still waiting to be claimed. The difference cannot go negative, because
    // ClaimMapReward adds a map to claimedMaps only if it is in completedMaps.
    map.set_reward_num(static_cast<int>(state_.completedMaps.size() - state_.claimedMaps.size()));
    map.set_is_read(1);
    Add(out, map);
}

void BoardGame::MapRewards(Frames& out) const {
    std::vector<KORVAN_SC_MAP_REWARD_LIST> rows;
    for (const MapsOpenDB& open : tables_.mapsOpen) {
        KORVAN_SC_MAP_REWARD_LIST row;
        row.set_id(open.map());
        row.set_is_reward(state_.claimedMaps.count(open.map()) ? 1 : 0);
        rows.push_back(row);
    }
    KORVAN_SC_MAP_REWARD_PROTO rewards;
    rewards.set_list(std::move(rows));
    Add(out, rewards);
}

// Sends one row for the given prop, or a row for each prop of the table when only is empty. Props
// the player does not hold are sent with 0 rather than left out.
void BoardGame::PropCounts(Frames& out, std::optional<int> only) const {
    std::vector<KORVAN_SC_PROP_LIST> rows;
    auto count = [&](int propId) {
        auto found = state_.props.find(propId);
        return found == state_.props.end() ? 0 : found->second;
    };
    auto addRow = [&](int propId) {
        KORVAN_SC_PROP_LIST row;
        row.set_id(propId);
        row.set_num(count(propId));
        rows.push_back(row);
    };
    if (only) {
        addRow(*only);
    } else {
        for (const PropDB& prop : tables_.props) {
            addRow(prop.prop_id());
        }
    }
    KORVAN_SC_PROP_PROTO props;
    props.set_list(std::move(rows));
    Add(out, props);
}

// Sends the full set of placed props, not a change, so a prop that was just taken disappears by
// being absent from the list.
void BoardGame::PropMap(Frames& out) const {
    std::vector<KORVAN_SC_PROP_MAP_LIST> rows;
    for (const auto& [cell, propId] : state_.placedProps) {
        KORVAN_SC_PROP_MAP_LIST row;
        row.set_grid_id(cell);
        row.set_prop_id(propId);
        rows.push_back(row);
    }
    KORVAN_SC_PROP_MAP_PROTO map;
    map.set_list(std::move(rows));
    Add(out, map);
}

void BoardGame::Building(Frames& out) const {
    BUILD_SC_PROTO building;
    building.set_build_level(state_.buildLevel);
    building.set_remould(state_.remould);
    building.set_shield_num(state_.shields);
    building.set_remould_all(state_.remouldAll);
    building.set_status(0);
    Add(out, building);
}

// Compares the current level with the next one: the _now fields use level and the _last fields use
// level + 1. With passGoldMax at 100 and level 2, the base goes from 200 to 300 and the protection
// from 20 to 30.
void BoardGame::BuildingUpInfo(Frames& out) const {
    const int level = state_.buildLevel;
    BUILD_SC_UP_INFO_PROTO info;
    info.set_money_protect_now(10 * level);
    info.set_money_protect_last(10 * (level + 1));
    info.set_money_base_now(rules_.passGoldMax * level);
    info.set_money_base_last(rules_.passGoldMax * (level + 1));
    info.set_up_remould(UpRemould());
    info.set_up_gold(UpGold());
    info.set_no_protact(0);
    // The range of the gold that a plain cell pays at this level.
    info.set_grid_min(rules_.passGoldMin * level);
    info.set_grid_max(rules_.passGoldMax * level);
    Add(out, info);
}

void BoardGame::Music(Frames& out) const {
    KORVAN_SC_MUSIC_PROTO music;
    music.set_volume(state_.volume);
    music.set_bgm(state_.bgm);
    Add(out, music);
}

BoardGame::Frames BoardGame::StartMessages() {
    // A new connection starts on the own board with no result window open.
    state_.visit = PlayerState::Visit::None;
    state_.visitTurns = 0;
    // Shown claims only wait for the confirmation of a result window, and no window survives a
    // reconnect. Left in the queue, one would swallow the next GetMoney and hold back the real
    // reward behind it. Claims that still owe something stay.
    std::erase_if(state_.claims, [](const PlayerState::Claim& claim) {
        return claim.kind == PlayerState::Claim::Kind::Shown;
    });

    Frames out;
    PLAYERINFO_SC_PROTO player;
    player.set_player_id(state_.playerId);
    player.set_name(state_.name);
    player.set_gender(0);
    player.set_head("");
    player.set_days(1);
    Add(out, player);
    Money(out);
    MapRecord(out);
    DiceInfo(out);

    std::vector<KORVAN_SC_LIST_ACTOR> actors;
    for (std::size_t i = 0; i < tables_.roles.size(); ++i) {
        KORVAN_SC_LIST_ACTOR row;
        row.set_id(tables_.roles[i].id());
        // Status 0 means usable and 1 locked, by the same position rule as RoleUnlocked.
        row.set_status(static_cast<int>(i) < rules_.unlockedRoles ? 0 : 1);
        actors.push_back(row);
    }
    KORVAN_SC_ACTOR_LIST_PROTO roster;
    roster.set_list(std::move(actors));
    Add(out, roster);

    MapRewards(out);
    PropCounts(out, std::nullopt);
    PropMap(out);
    Music(out);
    Building(out);
    BuildingUpInfo(out);
    Rotary(out);
    DailyStart(out);
    SlotBoard(out);
    ScoreRecord(out);
    PLAYERINFO_SC_LOGO_PROTO logo;
    logo.set_logo(state_.openid.starts_with(rules_.promotionPrefix) ? 1 : 0);
    Add(out, logo);
    TaskStartMessages(out);
    GuideStep(out);
    return out;
}

// ---- the roll -------------------------------------------------------------

void BoardGame::CellGain(Frames& out, int cell, int eventId) {
    if (eventId == kDiamond) {
        const int add = random_.Between(rules_.diamondCellMin, rules_.diamondCellMax);
        state_.diamond += add;
        KORVAN_SC_GRID_DIAMOND_PROTO gain;
        gain.set_grid_id(cell);
        gain.set_add_diamond(add);
        gain.set_diamond(state_.diamond);
        Add(out, gain);
        return;
    }
    const int add = eventId == kGold ? random_.Between(rules_.goldCellMin, rules_.goldCellMax)
                                     : random_.Between(rules_.passGoldMin * state_.buildLevel,
                                                       rules_.passGoldMax * state_.buildLevel);
    state_.gold += add;
    KORVAN_SC_GRID_GOLD_PROTO gain;
    gain.set_grid_id(cell);
    gain.set_add_gold(add);
    gain.set_gold(state_.gold);
    Add(out, gain);
}

// The opponent exists only in this frame. Nothing about it is stored, and Attack and Steal draw
// their gold without it.
void BoardGame::Target(Frames& out, int mold) {
    KORVAN_SC_TARGET_PROTO target;
    target.set_mold(mold);
    target.set_name("Player " + std::to_string(random_.Between(1000, 9999)));
    target.set_map_turn_num(random_.Between(1, 30));
    Add(out, target);
}

// Handles what the stop cell offers beyond the gain that CellGain has already paid. Except for the
// shield, which counts at once, an event here only announces itself or records something that a
// later request takes.
void BoardGame::StopEvent(Frames& out, int cell, int eventId) {
    // Taken by value so that each case can pass a fresh temporary and have the cell number filled
    // in; it suits messages whose sole content is that number.
    auto gridOnly = [&](auto message) {
        message.set_grid_id(cell);
        Add(out, message);
    };
    switch (eventId) {
        case kPlain:
        case kStart: {
            auto placed = state_.placedProps.find(cell);
            if (placed == state_.placedProps.end()) {
                return;
            }
            // The gold is drawn now and kept with the offer, so AcceptProp pays exactly the amount
            // shown. The prop itself stays on its cell until accepted; if the player rolls on,
            // just the offer is dropped and a later stop can offer it again.
            PlayerState::PropOffer offer{cell, placed->second,
                                         random_.Between(rules_.propGoldMin, rules_.propGoldMax)};
            state_.propOffer = offer;
            KORVAN_SC_PROP_PLACE_PROTO place;
            place.set_grid_id(cell);
            place.set_prop_id(offer.propId);
            place.set_other(offer.gold);
            Add(out, place);
            return;
        }
        case kGold:
        case kDiamond:
            return;  // the gain was the cell's event
        case kGameRoom:
            gridOnly(KORVAN_SC_GRID_GAMEROOM_PROTO{});
            return;
        case kTurntable:
            gridOnly(KORVAN_SC_GRID_TURNTABLE_PROTO{});
            return;
        case kSlot:
            gridOnly(KORVAN_SC_GRID_TIGER_PROTO{});
            return;
        case kAttack:
            gridOnly(KORVAN_SC_GRID_ATTACK_PROTO{});
            // The target goes out before the attack event plays on the client.
            Target(out, 1);
            state_.visit = PlayerState::Visit::Attack;
            // One turn for the visit. Attack uses it up, and the attack-again video can add
            // another while the visit lasts.
            state_.visitTurns = 1;
            return;
        case kSteal:
            gridOnly(KORVAN_SC_GRID_STEAL_PROTO{});
            Target(out, 2);
            state_.visit = PlayerState::Visit::Steal;
            state_.visitTurns = 1;
            return;
        case kShield:
            gridOnly(KORVAN_SC_GRID_SHIELD_PROTO{});
            // Capped at maxShields. At the cap the cell still sends its event and the unchanged
            // building record.
            state_.shields = std::min(rules_.maxShields, state_.shields + 1);
            Building(out);
            return;
        case kEnvelope: {
            const int diamonds = random_.Between(rules_.envelopeMin, rules_.envelopeMax);
            // Not added to the balance yet: OpenEnvelope does that, and the next roll discards an
            // envelope left unopened.
            state_.envelope = diamonds;
            KORVAN_SC_GRID_NIMBRA_PROTO envelope;
            envelope.set_grid_id(cell);
            envelope.set_add_diamond(diamonds);
            Add(out, envelope);
            return;
        }
        case kRandom: {
            if (tables_.randomEvents.empty()) {
                log_("no random events in the tables; cell " + std::to_string(cell) +
                     " gives nothing");
                return;
            }
            // The odds list follows the row order, so the index drawn by weight is also the index
            // of the row.
            std::vector<int> odds;
            for (const RandomEventDB& row : tables_.randomEvents) {
                odds.push_back(row.probability());
            }
            const RandomEventDB& row = tables_.randomEvents[random_.Weighted(odds)];
            int card = 0;
            // A row with prop_id 0 gives a prop card instead of a currency, drawn evenly from the
            // whole prop table. With no props card stays 0, and GetMoney then gives nothing for
            // the claim.
            if (row.prop_id() == 0 && !tables_.props.empty()) {
                card = tables_
                           .props[static_cast<std::size_t>(
                               random_.Between(0, static_cast<int>(tables_.props.size()) - 1))]
                           .prop_id();
            }
            // Nothing is paid until GetMoney takes this claim. A row type other than 1 makes it a
            // loss, which is kept as a positive amount plus the gain flag and negated on payment.
            state_.claims.push_back({PlayerState::Claim::Kind::RandomEvent, row.prop_id(),
                                     row.num(), row.type() == 1, card});
            KORVAN_SC_GRID_RAND_PROTO random;
            random.set_grid_id(cell);
            random.set_rand_id(row.key());
            random.set_other(card);
            Add(out, random);
            return;
        }
        case kCashPP:
            gridOnly(KORVAN_SC_GRID_PP_PROTO{});
            return;
        case kCashAMZ:
            gridOnly(KORVAN_SC_GRID_AMZ_PROTO{});
            return;
        case kGift:
            gridOnly(KORVAN_SC_GRID_GIFT_CARD_PROTO{});
            // Opens a new round with all four cards closed. Unlike the envelope and the prop
            // offer, the round is not ended by the next roll.
            state_.giftCards = true;
            state_.giftOpened = {};
            return;
        case kPuzzle:
            gridOnly(KORVAN_SC_GRID_PUZZLE_PROTO{});
            return;
        default:
            log_("cell " + std::to_string(cell) + " has the unknown event id " +
                 std::to_string(eventId));
            return;
    }
}

BoardGame::Frames BoardGame::Roll() {
    Frames out;
    // Must run before the die is spent. At the limit it sets the countdown start to now, so
    // recovery of the spent die begins with this roll.
    RecoverDice();
    const std::map<int, int> cells = Cells();
    // Refuses before anything is spent or cleared, so an earlier visit or offer survives a refused
    // roll. If the map has no cells and the dice are gone too, the answer is kRefused rather than
    // kNoDice.
    if (state_.dice <= 0 || cells.empty()) {
        if (cells.empty()) {
            log_("map " + std::to_string(state_.mapId) + " has no cells; the roll is refused");
        }
        KORVAN_SC_DICE_PROTO refused;
        refused.set_errCode(cells.empty() ? kRefused : kNoDice);
        Add(out, refused);
        return out;
    }
    --state_.dice;
    DailyRoll();
    ++state_.tasks.rolls;  // shown with the next task records
    // What the last stop left to take is gone with the next roll.
    state_.visit = PlayerState::Visit::None;
    state_.visitTurns = 0;
    state_.envelope.reset();
    state_.propOffer.reset();

    int point = random_.Between(1, 6);
    const int draw = random_.Between(1, 100);
    // One draw decides the multiplier. With triplePercent 5 and doublePercent 15, draws 1 to 5
    // triple the point, 6 to 20 double it, and 21 to 100 leave it single.
    int num = draw <= rules_.triplePercent                          ? 3
              : draw <= rules_.triplePercent + rules_.doublePercent ? 2
                                                                    : 1;
    // Queued points replace the random result, one per roll, and are never multiplied. Both random
    // draws are made first either way, so using a queued point takes as many numbers from random_
    // up to here as a normal roll.
    if (!state_.rollPoints.empty()) {
        point = state_.rollPoints.front();
        state_.rollPoints.pop_front();
        num = 1;
    }
    const int count = cells.rbegin()->first;  // the loop runs to the highest cell number
    // A number missing from the table counts as a plain cell, so gaps in the numbering do not stop
    // the pawn.
    auto eventOf = [&](int cell) {
        auto found = cells.find(cell);
        return found == cells.end() ? kPlain : found->second;
    };
    const int from = state_.cell;
    bool lapped = false;
    // Moves one cell at a time so that each cell pays and a pass over the start is noticed: a 5
    // doubled makes 10 steps and 10 gains. Jumping straight to the target would lose both.
    for (int step = 0; step < point * num; ++step) {
        state_.cell = BoardCells::NextCell(state_.cell, count);
        CellGain(out, state_.cell, eventOf(state_.cell));
        // Reaching cell 1 completes a lap whether the pawn stops there or walks on. Its gain goes
        // out before the lap frame.
        if (state_.cell == 1) {
            ++state_.laps;
            lapped = true;
            KORVAN_SC_GRID_TURN_PROTO lap;
            lap.set_grid_id(1);
            lap.set_map_turn_num(state_.laps);
            Add(out, lap);
        }
    }
    // The last lap of a roll decides its goal; the client pays it before the stop
    // cell's events, so its claim comes first.
    if (lapped) {
        // Looked up with the final lap count, so a roll that laps twice on a small board, say from
        // 4 to 6, gets the goal of lap 6 and not that of lap 5.
        if (std::optional<GoalDB> goal = TableLookup::GoalOfLap(tables_.goals, state_.laps)) {
            // Dice and puzzle pieces become a claim that GetMoney pays later.
            if (goal->prop() == kDice || goal->prop() == kPuzzlePieces) {
                state_.claims.push_back(
                    {PlayerState::Claim::Kind::Goal, goal->prop(), goal->num(), true, 0});
            } else {
                state_.giftCards = true;  // other goals are paid through the gift cards
                state_.giftOpened = {};
            }
        }
    }
    StopEvent(out, state_.cell, eventOf(state_.cell));
    // Sent after the events, so the client gets the count with this roll's die already taken off.
    // The roll result follows as the last frame.
    DiceInfo(out);
    KORVAN_SC_DICE_PROTO result;
    result.set_errCode(kOk);
    result.set_point(point);
    result.set_num(num);
    Add(out, result);
    log_(state_.openid + " rolls " + std::to_string(point) + " x" + std::to_string(num) +
         ": cell " + std::to_string(from) + " -> " + std::to_string(state_.cell) + ", laps " +
         std::to_string(state_.laps) + ", dice left " + std::to_string(state_.dice));
    return out;
}

// Moves to the next map once the laps reach the group value of the current map's opening row, and
// otherwise leaves everything as it is. Both outcomes send the map record, so the client can see
// from it which one happened. A map without an opening row is never left.
BoardGame::Frames BoardGame::ChangeMap() {
    Frames out;
    std::optional<MapsOpenDB> opening;
    for (const MapsOpenDB& row : tables_.mapsOpen) {
        if (row.map() == state_.mapId) {
            opening = row;
            break;
        }
    }
    if (opening && state_.laps >= opening->group()) {
        // A set, so finishing the same map again after the maps wrap around adds no second reward.
        state_.completedMaps.insert(state_.mapId);
        const int from = state_.mapId;
        state_.mapId = NextMapId();
        state_.cell = 1;
        state_.laps = 0;
        // Comes after the change of mapId, because the props are spread over the cells of the new
        // map.
        PlaceProps();
        MapRecord(out);
        MapRewards(out);
        PropMap(out);
        log_(state_.openid + " moves from map " + std::to_string(from) + " to map " +
             std::to_string(state_.mapId));
        return out;
    }
    log_(state_.openid + " stays on map " + std::to_string(state_.mapId) + " at " +
         std::to_string(state_.laps) + " laps");
    MapRecord(out);
    return out;
}

// ---- visits ---------------------------------------------------------------

BoardGame::Frames BoardGame::Attack() {
    Frames out;
    KORVAN_SC_ATTACK_PROTO answer;
    if (state_.visit != PlayerState::Visit::Attack || state_.visitTurns <= 0) {
        answer.set_errCode(kRefused);
        Add(out, answer);
        return out;
    }
    --state_.visitTurns;
    const int gold = random_.Between(rules_.attackGoldMin, rules_.attackGoldMax);
    state_.claims.push_back({PlayerState::Claim::Kind::VisitGold, kGoldKind, gold, true, 0});
    answer.set_errCode(kOk);
    Add(out, answer);
    KORVAN_SC_ATTACK_RESULT_PROTO result;
    result.set_add_gold(gold);
    Add(out, result);
    return out;
}

// Works like Attack, with three boxes drawn separately and their sum queued as one claim: boxes of
// 100, 250 and 50 make a claim of 400. The amounts shown and the amount paid come from the same
// message, so they cannot differ.
BoardGame::Frames BoardGame::Steal() {
    Frames out;
    KORVAN_SC_STEAL_PROTO answer;
    if (state_.visit != PlayerState::Visit::Steal || state_.visitTurns <= 0) {
        answer.set_errCode(kRefused);
        Add(out, answer);
        return out;
    }
    --state_.visitTurns;
    KORVAN_SC_STEAL_RESULT_PROTO result;
    result.set_gold_1(random_.Between(rules_.stealBoxMin, rules_.stealBoxMax));
    result.set_gold_2(random_.Between(rules_.stealBoxMin, rules_.stealBoxMax));
    result.set_gold_3(random_.Between(rules_.stealBoxMin, rules_.stealBoxMax));
    result.set_add_gold(result.gold_1() + result.gold_2() + result.gold_3());
    state_.claims.push_back(
        {PlayerState::Claim::Kind::VisitGold, kGoldKind, result.add_gold(), true, 0});
    answer.set_errCode(kOk);
    Add(out, answer);
    Add(out, result);
    return out;
}

// ---- rewards --------------------------------------------------------------

void BoardGame::PayReward(Frames& out, int kind, int amount) {
    // Stops at zero and returns the change that really took place: a balance of 30 with an amount
    // of -50 becomes 0 and returns -30.
    auto apply = [&](int& balance) {
        const int before = balance;
        balance = std::max(0, balance + amount);
        return balance - before;
    };
    switch (kind) {
        case kDiamonds: {
            const int change = apply(state_.diamond);
            PLAYERINFO_SC_DIAMOND_COMMON_PROTO diamonds;
            diamonds.set_add_diamond(std::max(0, change));  // a loss shows no "+"
            diamonds.set_diamond(state_.diamond);
            Add(out, diamonds);
            return;
        }
        case kGoldKind: {
            const int change = apply(state_.gold);
            PLAYERINFO_SC_GOLD_COMMON_PROTO gold;
            gold.set_add_gold(std::max(0, change));
            gold.set_gold(state_.gold);
            Add(out, gold);
            return;
        }
        case kDice:
            // Not cut at diceLimit, which bounds recovery alone. Dice above the limit are kept,
            // and recovery pauses until they are spent.
            apply(state_.dice);
            DiceInfo(out);
            return;
        case kPPCash:
            apply(state_.pp);
            Money(out);
            return;
        case kAMZCash:
            apply(state_.amz);
            Money(out);
            return;
        case kPuzzlePieces:
            apply(state_.puzzle);
            // Pieces beyond maxPuzzle are lost, and Rotary then reports the capped number.
            state_.puzzle = std::min(state_.puzzle, rules_.maxPuzzle);
            Rotary(out);
            return;
        default:
            log_("reward kind " + std::to_string(kind) + " is not paid");
            return;
    }
}

// Translates the mold into a reward kind, credits it through PayReward, then announces the
// payment. An unknown mold changes no balance, but its payment frame is still sent.
void BoardGame::PayPreview(Frames& out, const PlayerState::Preview& preview) {
    switch (preview.mold) {
        case kMoldPP:
            PayReward(out, kPPCash, preview.add);
            break;
        case kMoldAMZ:
            PayReward(out, kAMZCash, preview.add);
            break;
        case kMoldDice:
            PayReward(out, kDice, preview.add);
            break;
        case kMoldPuzzle:
            PayReward(out, kPuzzlePieces, preview.add);
            break;
        default:
            break;
    }
    // The balance first: the result window reads it when the payment opens it.
    ACTIVE_SC_MONEY_ADD_PROTO paid;
    paid.set_mold(preview.mold);
    paid.set_add(preview.add);
    Add(out, paid);
}

// Draws the prize of a reward source and shows it without paying; VideoReward pays it later from
// the stored preview. The meaning of mold depends on the source: a doubling zone for 4, a number
// of pieces for 5, and a currency for 6 and 7.
BoardGame::Frames BoardGame::ExpectMoney(int way, std::optional<int> mold) {
    Frames out;
    CountPlay(out, way);
    PlayerState::Preview preview{way, kMoldPP, 0};
    switch (way) {
        case 1:  // lucky wheel
            preview = LuckySpin(out);
            break;
        case 2:  // bet turntable: the drawn sector, then the prize
            preview = Turntable(out);
            break;
        case 3: {  // slot machine: a symbol of each reel's strip, then the prize
            if (!tables_.tigerList.empty()) {
                // Each reel draws its own row and reads its own column through the member pointer,
                // so the three symbols are independent.
                auto symbol = [&](auto column) {
                    const TigerListDB& row = tables_.tigerList[static_cast<std::size_t>(
                        random_.Between(0, static_cast<int>(tables_.tigerList.size()) - 1))];
                    return (row.*column)();
                };
                ACTIVE_SC_TIGER_PROTO reels;
                reels.set_one(symbol(&TigerListDB::list_1));
                reels.set_two(symbol(&TigerListDB::list_2));
                reels.set_three(symbol(&TigerListDB::list_3));
                Add(out, reels);
            }
            preview = {way, kMoldAMZ, Cash()};
            break;
        }
        case 4:  // game room: the needle's better zones pay twice
            // Mold 2 doubles the draw, so 40 becomes 80. Any other value, or none, pays it once.
            preview = {way, kMoldPP, Cash() * (mold.value_or(1) == 2 ? 2 : 1)};
            break;
        case 5:  // puzzle pieces; the wheel's and the task boxes' choices give more
            preview = {way, kMoldPuzzle, std::max(1, mold.value_or(1))};
            break;
        case 6:  // task reward: PP for mold 1, AMZ otherwise
            // Without a mold this source pays AMZ, while source 7 below falls back to PP.
            preview = {way, mold.value_or(0) == 1 ? kMoldPP : kMoldAMZ, Cash()};
            break;
        case 7:  // a cash cell of the board
            preview = {way, mold.value_or(kMoldPP) == kMoldAMZ ? kMoldAMZ : kMoldPP, Cash()};
            break;
        default:
            log_("reward source " + std::to_string(way) + " is not served");
            return out;
    }
    // Keeps one preview per source. Asking again before the payment replaces the old prize, so the
    // two never add up.
    state_.previews.insert_or_assign(way, preview);
    ACTIVE_SC_EXPECT_MONEY_PROTO answer;
    answer.set_mold(preview.mold);
    answer.set_add(preview.add);
    Add(out, answer);
    return out;
}

// Grants what a watched video earns. The daily and task handlers are asked first, then the
// placements with rules of their own, and what remains pays the waiting preview of its source. A
// placement without a match is logged and grants nothing.
BoardGame::Frames BoardGame::VideoReward(int placement, const std::vector<int>& args) {
    if (auto daily = DailyVideo(placement, args)) {
        return std::move(*daily);
    }
    Frames out;
    if (TaskVideo(out, placement, args)) {
        return out;
    }
    if (placement == kAttackAgainPlacement) {
        // A steal visit is not extended, and after the next roll the visit is gone, so a late
        // video adds no turn.
        if (state_.visit == PlayerState::Visit::Attack) {
            ++state_.visitTurns;  // the client attacks again
        }
        return out;
    }
    if (placement == kFreeGoldPlacement) {
        return FreeGold();
    }
    if (placement == kFreeDicePlacement) {
        if (state_.videoDice <= 0) {
            log_(state_.openid + " has no video dice left");
            return out;
        }
        --state_.videoDice;
        // May go above diceLimit; RecoverDice then leaves the count alone.
        state_.dice += rules_.videoDiceAmount;
        DiceInfo(out);
        return out;
    }
    if (placement == kLuckyBoxPlacement) {
        return LuckyBoxReward(args);
    }
    if (placement == kGiftCardPlacement) {
        // Cards are numbered from 1 and giftOpened from 0, so card 4 is index 3. A missing
        // argument becomes 0 and fails the range check, which has to come before the array is
        // read.
        const int sort = args.empty() ? 0 : args.front();
        if (!state_.giftCards || sort < 1 || sort > 4 ||
            state_.giftOpened[static_cast<std::size_t>(sort - 1)]) {
            log_(state_.openid + " cannot open gift card " + std::to_string(sort));
            return out;
        }
        state_.giftOpened[static_cast<std::size_t>(sort - 1)] = true;
        // Relies on PP, AMZ and dice being the consecutive molds 1 to 3; a new mold placed between
        // them would become drawable here.
        const int kind = random_.Between(kMoldPP, kMoldDice);
        const int add =
            kind == kMoldDice ? random_.Between(rules_.giftDiceMin, rules_.giftDiceMax) : Cash();
        KORVAN_SC_BOX_SORT_PROTO box;
        box.set_sort(sort);
        Add(out, box);
        PayPreview(out, {5, kind, add});
        state_.claims.push_back({PlayerState::Claim::Kind::Shown});
        return out;
    }
    std::optional<int> way = WayOfPlacement(placement);
    if (!way) {
        log_("video placement " + std::to_string(placement) + " grants nothing here");
        return out;
    }
    auto waiting = state_.previews.find(*way);
    if (waiting == state_.previews.end()) {
        log_(state_.openid + ": video placement " + std::to_string(placement) +
             " has no preview to pay");
        return out;
    }
    // The last reward names its box and ends the round, after which the other cards can no longer
    // be opened. This happens only once a preview has been found, so a video without one leaves
    // the cards open.
    if (placement == kGiftFinalPlacement && state_.giftCards) {
        KORVAN_SC_BOX_SORT_PROTO box;
        box.set_sort(kGiftFinalSort);
        Add(out, box);
        state_.giftCards = false;
    }
    // Copied before the erase, which invalidates the iterator. Erasing before the payment means
    // one preview pays once.
    const PlayerState::Preview preview = waiting->second;
    state_.previews.erase(waiting);
    PayPreview(out, preview);
    if (*way == 3) {
        SlotWon(out, preview);
    }
    // Every card's payment opens the result window, whose confirmation sends the
    // empty claim.
    state_.claims.push_back({PlayerState::Claim::Kind::Shown});
    return out;
}

// Settles the oldest claim, one per call. The client confirms its windows in the order the claims
// were queued, so a new kind of claim must be pushed at the point where its window appears.
BoardGame::Frames BoardGame::GetMoney() {
    Frames out;
    if (state_.claims.empty()) {
        log_(state_.openid + " claims, but nothing is pending");
        return out;
    }
    const PlayerState::Claim claim = state_.claims.front();
    state_.claims.pop_front();
    switch (claim.kind) {
        case PlayerState::Claim::Kind::Goal:
        case PlayerState::Claim::Kind::VisitGold:
            PayReward(out, claim.prop, claim.amount);
            break;
        case PlayerState::Claim::Kind::RandomEvent:
            // Prop 0 marks a card event: the card drawn on the cell joins the player's props.
            if (claim.prop == 0) {
                if (claim.card != 0) {
                    ++state_.props[claim.card];
                    PropCounts(out, claim.card);
                }
            } else {
                PayReward(out, claim.prop, claim.gain ? claim.amount : -claim.amount);
            }
            break;
        // The payment was made when the window opened, so the confirmation just takes the claim
        // off the queue.
        case PlayerState::Claim::Kind::Shown:
            break;
    }
    return out;
}

BoardGame::Frames BoardGame::OpenEnvelope() {
    Frames out;
    if (!state_.envelope) {
        log_(state_.openid + " opens an envelope that is not there");
        return out;
    }
    state_.diamond += *state_.envelope;
    state_.envelope.reset();
    // Silent: the envelope window counts the diamonds up on the top bar itself.
    PLAYERINFO_SC_DIAMOND_COMMON_PROTO diamonds;
    diamonds.set_add_diamond(-1);
    diamonds.set_diamond(state_.diamond);
    Add(out, diamonds);
    return out;
}

BoardGame::Frames BoardGame::AcceptProp(int propId) {
    Frames out;
    // The prop id must match the current offer, so a late request for an earlier cell cannot take
    // a different prop.
    if (!state_.propOffer || state_.propOffer->propId != propId) {
        log_(state_.openid + " accepts prop " + std::to_string(propId) + ", which no cell offers");
        return out;
    }
    // Copied because the reset ends the stored offer, while its cell, prop and gold are still
    // needed below.
    const PlayerState::PropOffer offer = *state_.propOffer;
    state_.propOffer.reset();
    state_.placedProps.erase(offer.cell);
    ++state_.props[offer.propId];
    PayReward(out, kGoldKind, offer.gold);
    PropCounts(out, offer.propId);
    PropMap(out);
    return out;
}

// Pays the reward of a finished map once, whichever map is being played now. The reward list is
// sent even after a refusal, so the client's view returns to the real state.
BoardGame::Frames BoardGame::ClaimMapReward(int mapId) {
    Frames out;
    if (state_.completedMaps.count(mapId) && !state_.claimedMaps.count(mapId)) {
        for (const MapsOpenDB& row : tables_.mapsOpen) {
            if (row.map() == mapId) {
                // Marked before the payment and before MapRewards, so the list sent below already
                // shows the reward as taken.
                state_.claimedMaps.insert(mapId);
                PayReward(out, row.prop(), row.num());
                break;
            }
        }
    } else {
        log_(state_.openid + " cannot claim the reward of map " + std::to_string(mapId));
    }
    MapRewards(out);
    return out;
}

// ---- choices and switches -------------------------------------------------

void BoardGame::ChangeActor(int actorId) {
    // A locked or unknown pawn leaves the current one in place, and no frame tells the client so.
    if (RoleUnlocked(actorId)) {
        state_.actorId = actorId;
    } else {
        log_(state_.openid + " cannot use pawn " + std::to_string(actorId));
    }
}

void BoardGame::ChangeTheme(int themeId) {
    // Values outside the range are ignored, so themeId keeps its last valid value.
    if (themeId >= 1 && themeId <= 2) {
        state_.themeId = themeId;
    }
}

void BoardGame::ChangeBrick(int brickId) {
    if (brickId >= 1 && brickId <= 6) {
        state_.brickId = brickId;
    }
}

void BoardGame::ToggleTest() {
    state_.isTest = state_.isTest == 0 ? 1 : 0;
}

BoardGame::Frames BoardGame::ToggleBgm() {
    state_.bgm = state_.bgm == 0 ? 1 : 0;
    Frames out;
    Music(out);
    return out;
}

BoardGame::Frames BoardGame::ToggleVolume() {
    state_.volume = state_.volume == 0 ? 1 : 0;
    Frames out;
    Music(out);
    return out;
}

// ---- the building ---------------------------------------------------------

BoardGame::Frames BoardGame::Reform() {
    Frames out;
    BUILD_SC_REFORM_PROTO answer;
    if (state_.buildLevel < MaxBuildLevel() && state_.remould < UpRemould()) {
        ++state_.remould;
        ++state_.remouldAll;
        answer.set_errCode(kOk);
    } else {
        answer.set_errCode(kRefused);
    }
    Add(out, answer);
    return out;
}

BoardGame::Frames BoardGame::LevelUp() {
    Frames out;
    BUILD_SC_UP_PROTO answer;
    // Read once before the level changes, so the amount checked is the amount taken.
    const int cost = UpGold();
    if (state_.buildLevel >= MaxBuildLevel() || state_.remould < UpRemould() ||
        state_.gold < cost) {
        answer.set_errCode(kRefused);
        Add(out, answer);
        return out;
    }
    state_.gold -= cost;
    ++state_.buildLevel;
    // The steps of the finished level do not carry over, while remouldAll keeps the running total.
    state_.remould = 0;
    answer.set_errCode(kOk);
    Add(out, answer);
    BUILD_SC_UP_RESULT_PROTO result;
    // Both differences match the gap between two levels in BuildingUpInfo, where protection grows
    // by 10 and the base by passGoldMax per level. Change them together.
    result.set_diff_money_protect(10);
    result.set_diff_money_base(rules_.passGoldMax);
    Add(out, result);
    Building(out);
    BuildingUpInfo(out);
    BUILD_SC_GOLD_INFO_PROTO gold;
    gold.set_add_gold(0);  // a cost: the balance is redrawn without a gain
    gold.set_gold(state_.gold);
    Add(out, gold);
    return out;
}

}  // namespace diceboard::devserver
