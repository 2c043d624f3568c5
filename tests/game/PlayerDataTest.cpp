// The player record: the clamps, the events each write fires, the cash-page report on
// a money message, and the order of the puzzle video tasks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerWorld.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;

// The setters of the player record are called directly, without a server message, and each test
// compares the stored values and the exact list of events. The constructor subscribes to the
// balance events once for all tests; a test that needs others records them itself. TakeEvents
// hands over the events so far and starts a new list, so it is also called just to drop those of
// an earlier step. The record is reached through the PlayerManager singleton.
class PlayerDataTest : public PlayerWorld {
  protected:
    PlayerDataTest() {
        Record(EventEnum::OnUpdateGold);
        Record(EventEnum::OnUpdateDiam);
        Record(EventEnum::OnAddPP);
        Record(EventEnum::OnAddAmz);
        // This event carries two numbers, so it gets a listener of its own that writes them behind
        // the name: a gain of 7 gold becomes "OnAddMoneyTips 1 7", with kind 2 for diamonds.
        EventManager::Instance().AddEventListener(
            EventEnum::OnAddMoneyTips,
            platform::Delegate<void(int, int)>::Lambda([this](int kind, int add) {
                events.push_back("OnAddMoneyTips " + std::to_string(kind) + " " +
                                 std::to_string(add));
            }));
    }

    PlayerData& data() { return *PlayerManager::Instance().Data; }

    static PLAYERINFO_SC_MONEY_PROTO Money(int gold, int diamond, int pp, int amz) {
        PLAYERINFO_SC_MONEY_PROTO m;
        m.set_gold(gold);
        m.set_diamond(diamond);
        m.set_pp(pp);
        m.set_amz(amz);
        return m;
    }
    // Reports of a cash reward paid out, as the plug-in substitute logs them.
    int Reports() const { return log.Count("LogEvent name stuff_get_success"); }
};

TEST_F(PlayerDataTest, GoldAndDiamondsAreClampedAndTheAddDecidesTheEvents) {
    struct Case {
        int value, add;
        int stored;
        std::vector<std::string> goldEvents;
    };
    // The value is clamped at 0 whatever the add is. An add of -1 fires nothing, any other add
    // fires the update, and one above 0 also fires the tip: (-2, 3) stores 0 and still announces
    // the 3.
    const Case cases[] = {
        {-5, -1, 0, {}},
        {100, 0, 100, {"OnUpdateGold"}},
        {100, 7, 100, {"OnUpdateGold", "OnAddMoneyTips 1 7"}},
        {-2, 3, 0, {"OnUpdateGold", "OnAddMoneyTips 1 3"}},
        {40, -3, 40, {"OnUpdateGold"}},  // only -1 silences
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " " << c.add);
        TakeEvents();
        data().SetGold(c.value, c.add);
        EXPECT_EQ(data().gold, c.stored);
        EXPECT_EQ(TakeEvents(), c.goldEvents);

        std::vector<std::string> diamondEvents;
        // The diamond events are derived from the gold ones. "OnAddMoneyTips 1 " is 17 characters
        // long, so substr(17) leaves just the amount, and "OnAddMoneyTips 1 7" turns into
        // "OnAddMoneyTips 2 7".
        for (const std::string& e : c.goldEvents) {
            diamondEvents.push_back(e == "OnUpdateGold" ? "OnUpdateDiam"
                                                        : "OnAddMoneyTips 2 " + e.substr(17));
        }
        data().SetDiamond(c.value, c.add);
        EXPECT_EQ(data().diamond, c.stored);
        EXPECT_EQ(TakeEvents(), diamondEvents);
    }
}

TEST_F(PlayerDataTest, AMoneyMessageStoresTheBalancesAndAlwaysFiresAllFour) {
    data().SetMoneyData(Money(-3, 50, -3, 70));
    EXPECT_EQ(data().gold, 0);
    EXPECT_EQ(data().diamond, 50);
    EXPECT_EQ(data().PP, -3);  // the cash balances are kept as sent
    EXPECT_EQ(data().AMZ, 70);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpdateGold", "OnUpdateDiam", "OnAddPP", "OnAddAmz"));

    // No stored balance changes here, since gold was already clamped to 0, yet all four events
    // must fire again.
    data().SetMoneyData(Money(0, 50, -3, 70));
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpdateGold", "OnUpdateDiam", "OnAddPP", "OnAddAmz"));
}

// Map 1 of the small board: with the pawn on cell 1 in the first lap the board is in
// free-cash mode; on cell 8, or in a later lap, it is not.
TEST_F(PlayerDataTest, ACashRewardIsReportedOncePerMessageAndOnlyWhenABalanceRises) {
    BuildBoard();
    struct Case {
        const char* what;
        int heldPP, heldAMZ, pp, amz;
        bool map, freeCash;
        int reports;
    };
    // A rise counts only from a balance above 0: 250 to 400 is reported, 0 to 250 is not. One
    // rising balance is enough even if the other falls, and two rising together still make one
    // report.
    const Case cases[] = {
        {"PP rises", 250, 0, 400, 0, true, false, 1},
        {"AMZ rises", 0, 90, 0, 95, true, false, 1},
        {"both rise: one report", 250, 90, 400, 95, true, false, 1},
        {"one rises, one falls", 250, 90, 400, 10, true, false, 1},
        {"PP spent", 250, 0, 0, 0, true, false, 0},
        {"both fall", 250, 90, 100, 50, true, false, 0},
        {"unchanged", 250, 90, 250, 90, true, false, 0},
        {"from 0", 0, 0, 250, 250, true, false, 0},
        {"no map record yet", 250, 90, 400, 95, false, false, 0},
        {"free-cash mode", 250, 90, 400, 95, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the map keeps the one from the case before out of the "no map record yet" case.
        KorvanManager::Instance().Data->map = nullptr;
        if (c.map) {
            c.freeCash ? SendMap(1, 1) : SendMap(1, 8, 1, 1, 1);
        }
        // The board mode is asserted first, so that a count of 0 has the cause the case names.
        ASSERT_EQ(MapManager::Instance().IsFreePP(), c.freeCash);
        // The held balances are written straight into the fields, past the setter. The log is
        // cleared after that, so it holds nothing but what SetMoneyData itself reports.
        data().PP = c.heldPP;
        data().AMZ = c.heldAMZ;
        log.Clear();
        data().SetMoneyData(Money(1, 1, c.pp, c.amz));
        EXPECT_EQ(Reports(), c.reports);
        EXPECT_EQ(data().PP, c.pp);
        EXPECT_EQ(data().AMZ, c.amz);
    }
}

TEST_F(PlayerDataTest, APreviewBelowZeroIsStoredAsASetZero) {
    Record(EventEnum::OnPreviewAward);
    ACTIVE_SC_EXPECT_MONEY_PROTO preview;
    preview.set_mold(1);
    preview.set_add(-50);
    auto sent = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>(preview);
    data().SetPreviewAward(sent);
    ASSERT_EQ(data().preViewData, sent);  // the record itself, changed in place
    // The -50 is overwritten in the message that was sent. HasAdd stays true, so the result is a
    // field set to 0 and not an absent one.
    EXPECT_EQ(sent->add(), 0);
    EXPECT_TRUE(sent->HasAdd());
    EXPECT_THAT(TakeEvents(), ElementsAre("OnPreviewAward"));

    auto unset = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();  // add absent reads 0
    data().SetPreviewAward(unset);
    // An absent add reads 0, which is not below zero, so the setter must not write the field and
    // thereby make it present.
    EXPECT_FALSE(unset->HasAdd());
}

TEST_F(PlayerDataTest, PuzzleVideoTasksRunByVideoCountThenById) {
    Record(EventEnum::PuzzlesTask);
    ACTIVE_SC_PUZZLE_VIDEO_PROTO tasks;
    std::vector<ACTIVE_SC_PUZZLE_VIDEO_LIST> rows;
    // The pairs are id and video count, deliberately out of order in both.
    for (auto [id, video] : std::vector<std::pair<int, int>>{{5, 1}, {2, 0}, {9, 0}, {1, 1}}) {
        ACTIVE_SC_PUZZLE_VIDEO_LIST row;
        row.set_id(id);
        row.set_puzzle_video(video);
        rows.push_back(row);
    }
    tasks.set_list(rows);
    auto sent = std::make_shared<ACTIVE_SC_PUZZLE_VIDEO_PROTO>(tasks);
    // The list is sorted inside the sent message. The local rows keep their first order, which the
    // index-based checks at the end rely on.
    data().SetPuzzlesTask(sent);
    ASSERT_EQ(data().PuzzleTask, sent);
    std::vector<std::pair<int, int>> order;
    for (const auto& row : sent->list()) {
        order.emplace_back(row.id(), row.puzzle_video());
    }
    // Count 0 comes first with ids 2 and 9, then count 1 with ids 1 and 5; id 1 does not go ahead
    // of id 9, because the count outranks it.
    EXPECT_THAT(order,
                ElementsAre(std::pair{2, 0}, std::pair{9, 0}, std::pair{1, 1}, std::pair{5, 1}));
    EXPECT_THAT(TakeEvents(), ElementsAre("PuzzlesTask"));

    // A positive result puts the first row after the second, a negative one before it, and a row
    // compared with itself gives 0.
    EXPECT_EQ(PlayerData::PuzzlesSort(rows[0], rows[3]), 1);   // same count, id 5 after 1
    EXPECT_EQ(PlayerData::PuzzlesSort(rows[3], rows[1]), 1);   // count 1 after count 0
    EXPECT_EQ(PlayerData::PuzzlesSort(rows[1], rows[0]), -3);  // both lower
    EXPECT_EQ(PlayerData::PuzzlesSort(rows[2], rows[2]), 0);
}

TEST_F(PlayerDataTest, OrderRecordsAreTheMessagesThemselvesWithTheirEvents) {
    Record(EventEnum::OnOrderList);
    Record(EventEnum::OnOrderActive);
    Record(EventEnum::OnPuzzles);
    auto list = std::make_shared<ORDER_SC_LIST_PROTO>();
    auto active = std::make_shared<ORDER_SC_ACTIVE_PROTO>();
    auto puzzle = std::make_shared<ORDER_SC_PUZZLE_PROTO>();
    auto order = std::make_shared<ORDER_SC_GET_PROTO>();
    auto info = std::make_shared<ORDER_SC_ACTIVE_INFO_PROTO>();
    auto gain = std::make_shared<ACTIVE_SC_MONEY_ADD_PROTO>();
    // The calls mix announcing and silent setters, so the event list at the end shows both which
    // ones fire and that they fire in call order.
    data().SetOrderListData(list);
    data().SetOrderActiveData(active);
    data().SetPuzzlesData(puzzle);
    data().SetOrderData(order);
    data().SetOrderActiveInfo(info);
    data().SetAddMoneyInfo(gain);
    EXPECT_EQ(data().OrderList, list);
    EXPECT_EQ(data().OrderActive, active);
    EXPECT_EQ(data().PuzzlesData, puzzle);
    EXPECT_EQ(data().OrderData, order);
    EXPECT_EQ(data().OrderActiveInfo, info);
    EXPECT_EQ(data().AddMoneyInfo, gain);
    // The single order, the activity order info and the money gain are stored silently.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnOrderList", "OnOrderActive", "OnPuzzles"));
}

TEST_F(PlayerDataTest, TheProfileIsCopiedWithoutTheDays) {
    Record(EventEnum::OnUpdatePlayer);
    PLAYERINFO_SC_PROTO profile;
    profile.set_player_id(77);
    profile.set_name("bo");
    profile.set_gender(2);
    profile.set_head("h3");
    profile.set_days(9);
    data().SetPlayerData(profile);
    // The profile's values are copied into the player record and the message is not kept, so the
    // fields are compared one by one instead of by pointer.
    EXPECT_EQ(data().player_id, 77);
    EXPECT_EQ(data().name, "bo");
    EXPECT_EQ(data().gender, 2);
    EXPECT_EQ(data().head, "h3");
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpdatePlayer"));
}

}  // namespace
}  // namespace diceboard::gametest
