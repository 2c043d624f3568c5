/*
 * Plays the board through the dev server and checks its answers when a roll stops on a cell with
 * an event. A test fills the tables and rules it needs, lays out a board, starts the server and
 * logs a player in, in that order, so that the server runs on the test's values. It then rolls,
 * sends the client's requests, and compares message ids, their order and fields with the player's
 * stored state. Rewards usually take two steps: a result or preview names the amount, and a later
 * claim or video report pays it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/BUILD.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int64_t kDiceInfo = 3003;
constexpr std::int64_t kDiceResult = 3001;

// The messages of a roll after the gains and laps of its path: the stop cell's
// event and what goes with it, then the dice stock and the result.
std::vector<std::int64_t> StopMessages(const Answers& roll) {
    // The order of arrival is kept, so a comparison with an expected list also fails on swapped
    // messages. A roll answered with 3004, 3010, 5000, 3003, 3001 comes out as 3010, 5000, 3003,
    // 3001.
    std::vector<std::int64_t> ids;
    for (std::int64_t id : roll.Ids()) {
        // These ids depend on which cells the dice happen to pass, so they are dropped wherever
        // they stand in the answer.
        if (id != 3004 && id != 3005 && id != 3009) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The text goes into the report as it is, which lets a test send one that is not JSON at all.
PLAYERINFO_CS_VIDEO_REWARD_PROTO Video(const std::string& exp) {
    PLAYERINFO_CS_VIDEO_REWARD_PROTO video;
    video.set_exp(exp);
    video.set_type(3);
    return video;
}

ACTIVE_CS_EXPECT_MONEY_PROTO Expect(int way, std::optional<int> mold = std::nullopt) {
    ACTIVE_CS_EXPECT_MONEY_PROTO expect;
    expect.set_way(way);
    // Without a mold the field stays unset in the request, which is not the same as sending a
    // zero.
    if (mold) {
        expect.set_mold(*mold);
    }
    return expect;
}

// The cell of a stop cell's event message; none for other messages.
template <class... Events>
std::optional<int> CellOfAny(const Frame& frame) {
    std::optional<int> cell;
    // Generic because each cast below yields a pointer of another type. The casts run from left to
    // right, a cast to the wrong type gives null, and the first match is kept.
    auto tryOne = [&](auto* message) {
        if (!cell && message != nullptr) {
            cell = message->grid_id();
        }
    };
    (tryOne(dynamic_cast<const Events*>(frame.message.get())), ...);
    return cell;
}

// The types whose cell gets checked. A message type that is not listed here yields no cell, and
// the caller then skips its check without failing, so a new event message has to be added to the
// list.
std::optional<int> EventCell(const Frame& frame) {
    return CellOfAny<
        KORVAN_SC_GRID_GAMEROOM_PROTO, KORVAN_SC_GRID_TURNTABLE_PROTO, KORVAN_SC_GRID_TIGER_PROTO,
        KORVAN_SC_GRID_ATTACK_PROTO, KORVAN_SC_GRID_SHIELD_PROTO, KORVAN_SC_GRID_STEAL_PROTO,
        KORVAN_SC_GRID_NIMBRA_PROTO, KORVAN_SC_GRID_RAND_PROTO, KORVAN_SC_GRID_PP_PROTO,
        KORVAN_SC_GRID_AMZ_PROTO, KORVAN_SC_GRID_GIFT_CARD_PROTO, KORVAN_SC_GRID_PUZZLE_PROTO,
        KORVAN_SC_PROP_PLACE_PROTO>(frame);
}

class CellEventTest : public DevServerTest {};

struct StopCase {
    int eventId;
    std::vector<std::int64_t> messages;  // after the path's gains
};

// Each case gets its own board, server start and player, so no state of the case before decides
// what the roll sends.
TEST_F(CellEventTest, TheStopCellSendsTheMessageOfItsEventId) {
    const std::vector<StopCase> cases = {
        {kPlainCell, {kDiceInfo, kDiceResult}},
        {kGoldCell, {kDiceInfo, kDiceResult}},
        {kDiamondCell, {kDiceInfo, kDiceResult}},
        {kGameRoomCell, {3006, kDiceInfo, kDiceResult}},
        {kTurntableCell, {3007, kDiceInfo, kDiceResult}},
        {kSlotCell, {3008, kDiceInfo, kDiceResult}},
        {kAttackCell, {3011, 3012, kDiceInfo, kDiceResult}},
        {kShieldCell, {3010, 5000, kDiceInfo, kDiceResult}},
        {kStealCell, {3017, 3012, kDiceInfo, kDiceResult}},
        {kEnvelopeCell, {3045, kDiceInfo, kDiceResult}},
        {kRandomCell, {3028, kDiceInfo, kDiceResult}},
        {kPPCell, {3053, kDiceInfo, kDiceResult}},
        {kAMZCell, {3054, kDiceInfo, kDiceResult}},
        {kGiftCell, {3055, kDiceInfo, kDiceResult}},
        {kPuzzleCell, {3057, kDiceInfo, kDiceResult}},
    };
    // With a single row in the table the random cell has only one event to draw.
    tables.randomEvents = {RandomRow(1, 1, 1, 50, 10)};
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.eventId);
        OneEventBoard(c.eventId);
        Start();
        NewPlayer();
        // One roll is enough to reach the event under test; the cells passed on the way show only
        // in the ids that StopMessages drops.
        Answers roll = Roll();
        EXPECT_EQ(StopMessages(roll), c.messages);
        // The event names the stop cell, the last cell of the path.
        for (const Frame& frame : roll.frames) {
            // Frames without a cell, such as the dice stock, are passed over.
            if (std::optional<int> cell = EventCell(frame)) {
                EXPECT_EQ(*cell, Player().cell) << frame.msgId;
            }
        }
        // The plain, gold and diamond cases expect only the closing pair, which an event id the
        // server does not know might send as well. The log tells the two apart.
        EXPECT_THAT(logLines,
                    ::testing::Not(::testing::Contains(::testing::HasSubstr("unknown event id"))));
        // A line logged in one case must not be found again by the check of the next.
        logLines.clear();
    }
}

// The result only announces the gold and leaves a claim behind; an empty money request then pays
// one claim. Two attacks are made before the first claim, which shows that claims queue up and do
// not replace each other.
TEST_F(CellEventTest, AnAttackGetsATargetThenOneAnswerAndResultWhoseGoldTheClaimPays) {
    OneEventBoard(kAttackCell);
    Start();
    NewPlayer();
    auto target = Roll().One<KORVAN_SC_TARGET_PROTO>();
    // The target message is shared by both events: mold 1 stands for an attack, 2 for a theft.
    EXPECT_EQ(target.mold(), 1);
    EXPECT_FALSE(target.name().empty());
    EXPECT_GT(target.map_turn_num(), 0);

    Answers attack = Send(KORVAN_CS_ATTACK_PROTO{});
    // An assertion that ends the test, since the lines below read both messages.
    ASSERT_THAT(attack.Ids(), ElementsAre(3014, 3015));
    EXPECT_EQ(attack.One<KORVAN_SC_ATTACK_PROTO>().errCode(), 0);
    const int won = attack.One<KORVAN_SC_ATTACK_RESULT_PROTO>().add_gold();
    EXPECT_GE(won, rules.attackGoldMin);
    EXPECT_LE(won, rules.attackGoldMax);

    // One attack per visit, one more after the attack's rewarded video.
    Answers again = Send(KORVAN_CS_ATTACK_PROTO{});
    // A refusal is the code alone. No result follows, so there is no gold to claim for it.
    ASSERT_THAT(again.Ids(), ElementsAre(3014));
    EXPECT_EQ(again.One<KORVAN_SC_ATTACK_PROTO>().errCode(), 1);
    // The report of placement 6 brings no message back; its effect shows only in the next attack
    // being served.
    EXPECT_THAT(Send(Video("{\"id\":6,\"player_id\":1}")).frames, IsEmpty());
    Answers second = Send(KORVAN_CS_ATTACK_PROTO{});
    ASSERT_THAT(second.Ids(), ElementsAre(3014, 3015));
    const int wonAgain = second.One<KORVAN_SC_ATTACK_RESULT_PROTO>().add_gold();

    // The result windows claim the gold, one claim per result.
    const int gold = Player().gold;
    // Claims are paid oldest first. With 1000 gold and results of 50 and 70, the first claim
    // answers a gain of 50 and a balance of 1050, the second a balance of 1120.
    auto first = Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).One<PLAYERINFO_SC_GOLD_COMMON_PROTO>();
    EXPECT_EQ(first.add_gold(), won);
    EXPECT_EQ(first.gold(), gold + won);
    auto next = Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).One<PLAYERINFO_SC_GOLD_COMMON_PROTO>();
    EXPECT_EQ(next.gold(), gold + won + wonAgain);
    EXPECT_EQ(Player().gold, gold + won + wonAgain);
}

// Works like an attack, except that the result splits its gold over three boxes. The limits hold
// for a single box, so the total lies between three times the smallest and three times the largest
// box.
TEST_F(CellEventTest, ATheftGetsATargetThenThreeBoxesThatAddUpToItsGold) {
    OneEventBoard(kStealCell);
    Start();
    NewPlayer();
    EXPECT_EQ(Roll().One<KORVAN_SC_TARGET_PROTO>().mold(), 2);
    Answers steal = Send(KORVAN_CS_STEAL_PROTO{});
    ASSERT_THAT(steal.Ids(), ElementsAre(3019, 3020));
    EXPECT_EQ(steal.One<KORVAN_SC_STEAL_PROTO>().errCode(), 0);
    auto result = steal.One<KORVAN_SC_STEAL_RESULT_PROTO>();
    for (int box : {result.gold_1(), result.gold_2(), result.gold_3()}) {
        EXPECT_GE(box, rules.stealBoxMin);
        EXPECT_LE(box, rules.stealBoxMax);
    }
    EXPECT_EQ(result.add_gold(), result.gold_1() + result.gold_2() + result.gold_3());
    // Read after the result and before the claim, so the difference below is what the claim paid:
    // one claim for all three boxes together.
    const int gold = Player().gold;
    Send(PLAYERINFO_CS_GET_MONEY_PROTO{});
    EXPECT_EQ(Player().gold, gold + result.add_gold());
}

// An account named for it loses its connection at its first attack or theft request:
// no answer, the connection marked to be cut; the next request of that kind is served.
TEST_F(CellEventTest, ATripDropAccountLosesItsConnectionAtItsFirstAttackOrTheftOnly) {
    // Sends on the fixture's own connection, so whoever is logged in there is the one who asks.
    auto Request = [this](bool attack) {
        return attack ? Send(KORVAN_CS_ATTACK_PROTO{}) : Send(KORVAN_CS_STEAL_PROTO{});
    };
    struct Trip {
        int cell;
        bool attack;
        std::vector<std::int64_t> answered;
    };
    // The ids expected once the request is served: the code first, then the result.
    const std::vector<Trip> trips{{kAttackCell, true, {3014, 3015}},
                                  {kStealCell, false, {3019, 3020}}};
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.cell);
        OneEventBoard(trip.cell);
        Start();
        // The account's name alone selects this behaviour. The same name is used in both rounds
        // and loses its connection in both, since the server is started anew for each.
        NewPlayer("drop-trip-1");
        Roll();
        EXPECT_THAT(Request(trip.attack).frames, IsEmpty());
        // Reads the mark and clears it in one step. The check after the second request would
        // otherwise see the mark left by the first.
        EXPECT_TRUE(std::exchange(connection.drop, false));
        EXPECT_THAT(logLines, ::testing::Contains(::testing::HasSubstr(
                                  "cutting the connection of drop-trip-1")));
        // The lost request did not use up the visit's one attack or theft, so the repeat gets a
        // full answer and not a refusal.
        EXPECT_THAT(Request(trip.attack).Ids(), ElementsAre(trip.answered[0], trip.answered[1]));
        EXPECT_FALSE(connection.drop);

        // Any other account is served at once.
        GameServer::Connection other;
        NewPlayer(other, "p2");
        // The second player has to roll onto the event cell too, or the request would be refused
        // for being away from it.
        Send(other, KORVAN_CS_DICE_PROTO{});
        // Request speaks through the fixture's connection, so the second player's connection takes
        // its place here.
        connection = other;
        EXPECT_THAT(Request(trip.attack).Ids(), ElementsAre(trip.answered[0], trip.answered[1]));
        EXPECT_FALSE(connection.drop);
        // A fresh connection for the next round, which logs the named account in again.
        connection = {};
        logLines.clear();
    }
}

TEST_F(CellEventTest, AttackAndTheftAreRefusedAwayFromTheirCells) {
    OneEventBoard(kGoldCell);
    Start();
    NewPlayer();
    Roll();
    // The request is still answered when refused: errCode 1 tells the client, where silence would
    // leave it without a reply.
    EXPECT_EQ(Send(KORVAN_CS_ATTACK_PROTO{}).One<KORVAN_SC_ATTACK_PROTO>().errCode(), 1);
    EXPECT_EQ(Send(KORVAN_CS_STEAL_PROTO{}).One<KORVAN_SC_STEAL_PROTO>().errCode(), 1);
    // An attack cell allows no theft.
    OneEventBoard(kAttackCell);
    // The new board comes into play with a new start, and the player has to log in and roll again.
    Start();
    NewPlayer();
    Roll();
    EXPECT_EQ(Send(KORVAN_CS_STEAL_PROTO{}).One<KORVAN_SC_STEAL_PROTO>().errCode(), 1);
    // A refused request must leave no claim behind, or the next empty money request would pay for
    // it.
    EXPECT_TRUE(Player().claims.empty());
}

// The preview fixes the amount and the video of the matching placement pays exactly that amount,
// once. Here mold 1 is the pp balance, paid by placement 47, and mold 2 the amz balance, paid by
// placement 48.
TEST_F(CellEventTest, ACashCellsPreviewIsPaidByItsVideoOnceBalanceFirst) {
    OneEventBoard(kPPCell);
    Start();
    NewPlayer();
    Roll();
    auto preview = Send(Expect(7, 1)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(preview.mold(), 1);
    EXPECT_GE(preview.add(), rules.cashMin);
    EXPECT_LE(preview.add(), rules.cashMax);

    // The free-cash video carries its argument 444; it pays all the same.
    Answers paid = Send(Video("{\"id\":47,\"player_id\":1,\"exp1\":444}"));
    // The new balance comes first and the gain after it. With a start of 100 and a preview of 30
    // they carry 130 and 30.
    ASSERT_THAT(paid.Ids(), ElementsAre(2501, 7505));
    EXPECT_EQ(paid.One<PLAYERINFO_SC_MONEY_PROTO>().pp(), rules.startPP + preview.add());
    auto add = paid.One<ACTIVE_SC_MONEY_ADD_PROTO>();
    EXPECT_EQ(add.mold(), 1);
    EXPECT_EQ(add.add(), preview.add());

    // The preview was used up by the first report, so the same report again finds nothing to pay.
    EXPECT_THAT(Send(Video("{\"id\":47,\"player_id\":1}")).frames, IsEmpty());
    // The result window's confirmation claims nothing more.
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());
    EXPECT_EQ(Player().pp, rules.startPP + preview.add());

    // A video of another source's placement leaves the preview unpaid.
    auto amz = Send(Expect(7, 2)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(amz.mold(), 2);
    // Placement 53 belongs to the puzzle card. Its report neither pays the preview nor discards
    // it, as the next line still gets the full amount.
    EXPECT_THAT(Send(Video("{\"id\":53,\"player_id\":1}")).frames, IsEmpty());
    EXPECT_EQ(Send(Video("{\"id\":48,\"player_id\":1}")).One<PLAYERINFO_SC_MONEY_PROTO>().amz(),
              rules.startAMZ + amz.add());
}

// The preview asks with way 5 and no mold; the server answers with mold 7, the puzzle piece. The
// piece is paid by placement 53 and arrives in the rotary message instead of a balance.
TEST_F(CellEventTest, APuzzleCellPaysOnePieceThroughItsCard) {
    OneEventBoard(kPuzzleCell);
    Start();
    NewPlayer();
    Roll();
    auto preview = Send(Expect(5)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(preview.mold(), 7);
    EXPECT_EQ(preview.add(), 1);
    Answers paid = Send(Video("{\"id\":53,\"player_id\":1}"));
    ASSERT_THAT(paid.Ids(), ElementsAre(7503, 7505));
    EXPECT_EQ(paid.One<ACTIVE_SC_ROTARY_PROTO>().puzzle(), 1);
}

// The wheel and the slot draw when their preview is requested, not when a roll stops, so a plain
// board without any roll will do.
TEST_F(CellEventTest, TheMiniGamesGetTheirDrawBesideThePreview) {
    // The answer must carry a number from these rows and not a row's position: 20 and 14 are no
    // valid positions among three rows.
    tables.turntable.resize(3);
    tables.turntable[0].set_number(1);
    tables.turntable[1].set_number(20);
    tables.turntable[2].set_number(14);
    tables.tigerList.resize(2);
    tables.tigerList[0].set_list_1(1);
    tables.tigerList[0].set_list_2(3);
    tables.tigerList[0].set_list_3(5);
    tables.tigerList[1].set_list_1(2);
    tables.tigerList[1].set_list_2(7);
    tables.tigerList[1].set_list_3(1);
    OneEventBoard(kPlainCell);
    Start();
    NewPlayer();

    Answers wheel = Send(Expect(2));
    // The draw arrives before the preview of what it may pay.
    ASSERT_THAT(wheel.Ids(), ElementsAre(7506, 7512));
    EXPECT_THAT((std::vector<int>{1, 20, 14}),
                ::testing::Contains(wheel.One<ACTIVE_SC_TURNTABLE_PROTO>().id()));

    Answers slot = Send(Expect(3));
    ASSERT_THAT(slot.Ids(), ElementsAre(7508, 7512));
    auto reels = slot.One<ACTIVE_SC_TIGER_PROTO>();
    // Each reel is compared with its own column, so a mix of both rows such as 1, 7, 5 is as good
    // as a whole row.
    EXPECT_THAT((std::vector<int>{1, 2}), ::testing::Contains(reels.one()));
    EXPECT_THAT((std::vector<int>{3, 7}), ::testing::Contains(reels.two()));
    EXPECT_THAT((std::vector<int>{5, 1}), ::testing::Contains(reels.three()));
    // The slot's card pays the slot's preview.
    const int add = slot.One<ACTIVE_SC_EXPECT_MONEY_PROTO>().add();
    // The wheel's preview was requested earlier and left unpaid; the slot's later one is what this
    // report pays.
    EXPECT_EQ(Send(Video("{\"id\":44,\"player_id\":1}")).One<ACTIVE_SC_MONEY_ADD_PROTO>().add(),
              add);
    // A way the server does not serve gets no answer at all, not even an empty preview.
    EXPECT_THAT(Send(Expect(9)).frames, IsEmpty());
}

// The roll only names the event; stocks change when the pop-up is confirmed. In a row the second
// number is 1 for a gain and 2 for a loss, the third picks diamonds, gold or dice, and the fourth
// is the amount.
TEST_F(CellEventTest, ARandomEventIsPaidByTheClaimOfItsPopUp) {
    // The signed changes the claim must make. All three stocks are checked for each row, so a
    // reward paid into the wrong one fails as well.
    struct Case {
        RandomEventDB row;
        int gold;
        int diamond;
        int dice;
    };
    const std::vector<Case> cases = {
        {RandomRow(1, 1, 1, 50, 1), 0, 50, 0},    // diamonds won
        {RandomRow(4, 2, 1, 30, 1), 0, -30, 0},   // diamonds lost
        {RandomRow(3, 1, 2, 500, 1), 500, 0, 0},  // gold won
        {RandomRow(5, 2, 2, 300, 1), -300, 0, 0}, {RandomRow(6, 1, 3, 3, 1), 0, 0, 3},  // dice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.key());
        tables.randomEvents = {c.row};
        OneEventBoard(kRandomCell);
        Start();
        NewPlayer();
        auto random = Roll().One<KORVAN_SC_GRID_RAND_PROTO>();
        EXPECT_EQ(random.rand_id(), c.row.key());
        // Zero means that no card comes with the event.
        EXPECT_EQ(random.other(), 0);
        // A copy taken after the roll, so gains on the path and the dice spent on rolling do not
        // count.
        const PlayerState before = Player();
        Send(PLAYERINFO_CS_GET_MONEY_PROTO{});
        // The loss rows need a starting stock at least as large as the loss. A loss stops at zero,
        // so 20 diamonds minus 30 would change the stock by 20 only.
        EXPECT_EQ(Player().gold - before.gold, c.gold);
        EXPECT_EQ(Player().diamond - before.diamond, c.diamond);
        EXPECT_EQ(Player().dice - before.dice, c.dice);
    }
}

// The first part draws a row with neither kind nor amount, which stands for a card. The second
// part starts over on the same board with a loss larger than the stock.
TEST_F(CellEventTest, ARandomEventOfACardGivesTheCardAndALossStopsAtNothing) {
    tables.props = {PropRow(100005, "won {0}")};
    tables.randomEvents = {RandomRow(7, 1, 0, 0, 1)};
    OneEventBoard(kRandomCell);
    Start();
    NewPlayer();
    // Only one card is in the table, so its id is the one the event must name.
    EXPECT_EQ(Roll().One<KORVAN_SC_GRID_RAND_PROTO>().other(), 100005);
    auto props = Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).One<KORVAN_SC_PROP_PROTO>();
    ASSERT_EQ(props.list().size(), 1u);
    EXPECT_EQ(props.list()[0].id(), 100005);
    EXPECT_EQ(props.list()[0].num(), 1);

    // Ten diamonds less thirty would make -20. The rule and the table are changed before the
    // restart, so the new player begins with them.
    rules.startDiamond = 10;
    tables.randomEvents = {RandomRow(4, 2, 1, 30, 1)};
    Start();
    NewPlayer();
    Roll();
    auto diamonds = Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).One<PLAYERINFO_SC_DIAMOND_COMMON_PROTO>();
    EXPECT_EQ(diamonds.add_diamond(), 0);  // a loss shows no gain
    // The message must report the balance that was really stored, after the loss was cut short.
    EXPECT_EQ(diamonds.diamond(), Player().diamond);
    EXPECT_GE(Player().diamond, 0);
}

TEST_F(CellEventTest, TheEnvelopesDiamondsArePaidSilentlyWhenItIsOpenedOnce) {
    OneEventBoard(kEnvelopeCell);
    Start();
    NewPlayer();
    Roll();
    // The amount is settled when the roll stops and kept with the player until the envelope is
    // opened. If there is none, the zero fails the check against the minimum, as long as that
    // minimum is above zero.
    const int inside = Player().envelope.value_or(0);
    const int diamond = Player().diamond;
    EXPECT_GE(inside, rules.envelopeMin);
    auto paid = Send(KORVAN_CS_GRID_NIMBRA_PROTO{}).One<PLAYERINFO_SC_DIAMOND_COMMON_PROTO>();
    // The gain field holds -1 in place of the amount, while the balance field already includes it.
    EXPECT_EQ(paid.add_diamond(), -1);
    EXPECT_EQ(paid.diamond(), diamond + inside);
    // Opening it took the amount away, so a second request has nothing to pay.
    EXPECT_THAT(Send(KORVAN_CS_GRID_NIMBRA_PROTO{}).frames, IsEmpty());
}

TEST_F(CellEventTest, GiftCardsOpenOneByOneByVideoThenTheLastRewardIsAPuzzlePiece) {
    OneEventBoard(kGiftCell);
    Start();
    NewPlayer();
    Roll();
    // Out of order on purpose of the check: the card is chosen by exp1, not by how many are open
    // already.
    for (int sort : {2, 4, 1, 3}) {
        SCOPED_TRACE(sort);
        Answers card =
            Send(Video("{\"id\":41,\"player_id\":1,\"exp1\":" + std::to_string(sort) + "}"));
        // Opening comes first and the gain last. What stands between them is not compared, because
        // the prize may be any of three kinds.
        ASSERT_GE(card.frames.size(), 3u);
        EXPECT_EQ(card.Ids().front(), 3056);
        EXPECT_EQ(card.Ids().back(), 7505);
        EXPECT_EQ(card.One<KORVAN_SC_BOX_SORT_PROTO>().sort(), sort);
        auto prize = card.One<ACTIVE_SC_MONEY_ADD_PROTO>();
        EXPECT_TRUE(prize.mold() >= 1 && prize.mold() <= 3) << prize.mold();
        EXPECT_GT(prize.add(), 0);
        // Taking any claim now keeps the count at the end of the test down to the last reward's
        // own.
        Send(PLAYERINFO_CS_GET_MONEY_PROTO{});  // the result window's confirmation
    }
    // A card already open stays shut.
    EXPECT_THAT(Send(Video("{\"id\":41,\"player_id\":1,\"exp1\":2}")).frames, IsEmpty());

    // With all four cards open, way 5 previews a puzzle piece, as on a puzzle cell, but here
    // placement 49 pays it.
    EXPECT_EQ(Send(Expect(5)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>().mold(), 7);
    Answers last = Send(Video("{\"id\":49,\"player_id\":1}"));
    ASSERT_THAT(last.Ids(), ElementsAre(3056, 7503, 7505));
    // The last reward counts as the box after the four cards.
    EXPECT_EQ(last.One<KORVAN_SC_BOX_SORT_PROTO>().sort(), 5);
    EXPECT_EQ(Player().puzzle, 1);
    EXPECT_EQ(Player().claims.size(), 1u);  // its result window's confirmation
}

TEST_F(CellEventTest, APropCardOnTheStopCellIsOfferedAndTakenWithItsGold) {
    // Every cell but the start is plain and holds a card.
    tables.maps = MapRows(
        1, {kStartCell, kPlainCell, kPlainCell, kPlainCell, kPlainCell, kPlainCell, kPlainCell});
    tables.props = {PropRow(100003, "The magnet pulled in {0} gold."), PropRow(100004, "")};
    // As many cards as there are cells besides the start, so a stop on any of those cells finds
    // one.
    rules.placedProps = 6;
    Start();
    NewPlayer();
    auto offer = Roll().One<KORVAN_SC_PROP_PLACE_PROTO>();
    // The card must lie where the player stopped, not on a cell passed on the way.
    EXPECT_EQ(offer.grid_id(), Player().cell);
    EXPECT_EQ(offer.prop_id(), 100003);
    EXPECT_GE(offer.other(), rules.propGoldMin);

    // The id has to match the card on offer. A wrong one gets no answer and leaves the offer open,
    // since the right one is accepted afterwards.
    KORVAN_CS_PROP_PLACE_PROTO wrong;
    wrong.set_prop_id(100004);
    EXPECT_THAT(Send(wrong).frames, IsEmpty());

    const int gold = Player().gold;
    KORVAN_CS_PROP_PLACE_PROTO accept;
    accept.set_prop_id(100003);
    Answers taken = Send(accept);
    // First the gold, then the cards owned, then the cards still on the board.
    ASSERT_THAT(taken.Ids(), ElementsAre(2507, 3029, 3032));
    EXPECT_EQ(taken.One<PLAYERINFO_SC_GOLD_COMMON_PROTO>().gold(), gold + offer.other());
    EXPECT_EQ(taken.One<KORVAN_SC_PROP_PROTO>().list().at(0).num(), 1);
    auto placed = taken.One<KORVAN_SC_PROP_MAP_PROTO>().list();
    // Six cards were laid and one was taken, which leaves five, none of them on the offer's cell.
    EXPECT_EQ(placed.size(), 5u);
    for (const auto& row : placed) {
        EXPECT_NE(row.grid_id(), offer.grid_id());
    }
    // The offer ended when it was accepted, so the same request pays no second time.
    EXPECT_THAT(Send(accept).frames, IsEmpty());
}

TEST_F(CellEventTest, ShieldsRiseToTheirCap) {
    rules.maxShields = 2;
    OneEventBoard(kShieldCell);
    Start();
    NewPlayer();
    // A roll that stops on the start cell brings no shield; each other one brings one.
    std::vector<int> shields;
    // Where a roll stops is left to the dice, so the rolls that bring a building message are
    // collected instead of counting on all ten.
    for (int roll = 0; roll < 10; ++roll) {
        for (const auto& building : Roll().All<BUILD_SC_PROTO>()) {
            shields.push_back(building.shield_num());
        }
    }
    // With a cap of 2, the third message is the first that can show the cap holding.
    ASSERT_GE(shields.size(), 3u);
    for (std::size_t i = 0; i < shields.size(); ++i) {
        // The expected counts are 1, 2, 2 and so on: at the cap the message still comes, with an
        // unchanged number.
        EXPECT_EQ(shields[i], std::min<int>(2, static_cast<int>(i) + 1));
    }
    EXPECT_EQ(Player().shields, 2);
}

// A level asks for remouldBase plus the level in reforms and for the level times upGoldPerLevel in
// gold. Level 1 thus needs 1 reform and 1000 gold, level 2 needs 2 reforms and 2000 gold.
TEST_F(CellEventTest, TheBuildingLevelsUpAfterItsReformsForItsGold) {
    rules.remouldBase = 0;  // level 1 needs one reform
    rules.upGoldPerLevel = 1000;
    rules.startGold = 1500;
    OneEventBoard(kPlainCell);
    Start();
    NewPlayer();
    // The 1500 gold would be enough, so the missing reform is what refuses this.
    EXPECT_EQ(Send(BUILD_CS_UP_PROTO{}).One<BUILD_SC_UP_PROTO>().errCode(), 1);
    EXPECT_EQ(Send(BUILD_CS_REFORM_PROTO{}).One<BUILD_SC_REFORM_PROTO>().errCode(), 0);
    // The level's one reform is done, and further ones are refused until the building has risen.
    EXPECT_EQ(Send(BUILD_CS_REFORM_PROTO{}).One<BUILD_SC_REFORM_PROTO>().errCode(), 1);

    Answers up = Send(BUILD_CS_UP_PROTO{});
    ASSERT_THAT(up.Ids(), ElementsAre(5006, 5007, 5000, 5001, 5014));
    EXPECT_EQ(up.One<BUILD_SC_UP_PROTO>().errCode(), 0);
    auto building = up.One<BUILD_SC_PROTO>();
    EXPECT_EQ(building.build_level(), 2);
    // The new level counts its reforms from zero, while remould_all keeps the one already made.
    EXPECT_EQ(building.remould(), 0);
    EXPECT_EQ(building.remould_all(), 1);
    auto info = up.One<BUILD_SC_UP_INFO_PROTO>();
    EXPECT_EQ(info.up_remould(), 2);
    EXPECT_EQ(info.up_gold(), 2000);
    auto gold = up.One<BUILD_SC_GOLD_INFO_PROTO>();
    // Spending is not shown as a negative gain; only the balance tells it, 1500 - 1000 = 500.
    EXPECT_EQ(gold.add_gold(), 0);
    EXPECT_EQ(gold.gold(), 500);

    // Two reforms, then too little gold.
    Send(BUILD_CS_REFORM_PROTO{});
    Send(BUILD_CS_REFORM_PROTO{});
    // Both reforms of level 2 are in place, so the refusal is down to the gold: 500 of the 2000
    // needed. The level and the gold must stay as they were.
    EXPECT_EQ(Send(BUILD_CS_UP_PROTO{}).One<BUILD_SC_UP_PROTO>().errCode(), 1);
    EXPECT_EQ(Player().buildLevel, 2);
    EXPECT_EQ(Player().gold, 500);
}

TEST_F(CellEventTest, ChoicesAndSwitchesLastIntoTheNextLogin) {
    OneEventBoard(kPlainCell);
    Start();
    NewPlayer();
    // The request carries no value, it flips the switch: music goes from on to off and the volume
    // stays on.
    auto music = Send(KORVAN_CS_BGM_PROTO{}).One<KORVAN_SC_MUSIC_PROTO>();
    EXPECT_EQ(music.bgm(), 0);
    EXPECT_EQ(music.volume(), 1);
    EXPECT_EQ(Send(KORVAN_CS_VOLUME_PROTO{}).One<KORVAN_SC_MUSIC_PROTO>().volume(), 0);

    KORVAN_CS_CHANGE_ACTOR_PROTO actor;
    actor.set_actor_id(3);  // locked
    // A locked actor is refused by silence; the map after the next login shows 2, from the request
    // that follows.
    EXPECT_THAT(Send(actor).frames, IsEmpty());
    actor.set_actor_id(2);
    Send(actor);
    KORVAN_CS_CHANGE_THEME_PROTO theme;
    theme.set_theme_id(2);
    Send(theme);
    KORVAN_CS_CHANGE_BRICK_PROTO brick;
    brick.set_brick_id(4);
    Send(brick);
    // This one flips a switch too, which the later map reports as 1.
    Send(KORVAN_CS_CHANGE_TEST_PROTO{});

    // A second connection logging in under the same account, so what it receives comes from the
    // stored player and not from the first connection.
    GameServer::Connection later;
    LOGIN_CS_PROTO login;
    login.set_openid("p1");
    login.set_cookie(1001);
    Answers start = Send(later, login);
    auto map = start.One<KORVAN_SC_MAP_PROTO>();
    EXPECT_EQ(map.actor_id(), 2);
    EXPECT_EQ(map.theme_id(), 2);
    EXPECT_EQ(map.brick_id(), 4);
    EXPECT_EQ(map.is_test(), 1);
    auto switches = start.One<KORVAN_SC_MUSIC_PROTO>();
    EXPECT_EQ(switches.bgm(), 0);
    EXPECT_EQ(switches.volume(), 0);
}

TEST_F(CellEventTest, FreeDiceComeByVideoWhileAnyAreLeft) {
    rules.videoDice = 1;
    rules.videoDiceAmount = 2;
    OneEventBoard(kPlainCell);
    Start();
    NewPlayer();
    // No roll has been made, so the stock is the starting dice plus the two from the video, and
    // the single video allowed is used up.
    auto info = Send(Video("{\"id\":39,\"player_id\":1}")).One<KORVAN_SC_DICEINFO_PROTO>();
    EXPECT_EQ(info.dice_num(), rules.startDice + 2);
    EXPECT_EQ(info.video_dice_num(), 0);
    EXPECT_THAT(Send(Video("{\"id\":39,\"player_id\":1}")).frames, IsEmpty());
    // A report that cannot be parsed is passed over without an answer.
    EXPECT_THAT(Send(Video("not json")).frames, IsEmpty());
}

}  // namespace
}  // namespace diceboard::devserver
