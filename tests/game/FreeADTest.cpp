// The ad-free ticket ladder and the ticket box: the bar's target, the row the list
// scrolls to, the tickets' time left, what each reward tap sends, the box's two routes
// for a video, the pop-up the server asks for, and the free-advert button with its badge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DailyWorld.h"
#include "common/Hex.h"
#include "net/WebSocket.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIProgressBar.h"
#include "windows/features/UIFreeADBox.h"
#include "windows/features/UIGetFreeAD.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A ladder row: id, condition, free and super taken.
ACTIVITY_SC_AD_FREE_LIST Row(int id, int condition, int freeGet = 0, int superGet = 0) {
    // Each amount carries its row and column: row 2 gives 102 free, 202 super and 302 bought. A
    // value shown in the wrong place is therefore recognisable. The three reward kinds differ for
    // the same reason.
    ACTIVITY_SC_AD_FREE_LIST row;
    row.set_ad_free_id(id);
    row.set_condition(condition);
    row.set_free_reward(1);
    row.set_free_num(100 + id);
    row.set_free_get(freeGet);
    row.set_super_reward(2);
    row.set_super_num(200 + id);
    row.set_super_get(superGet);
    row.set_buy_reward(3);
    row.set_buy_num(300 + id);
    return row;
}

class FreeADTest : public DailyWorld {
  protected:
    // Sends a whole new record, so nothing carries over from an earlier call. `dice` is the
    // counter compared with the rows' conditions, `num` the tickets held and `time` the seconds
    // left. The unlock field is left unset, which keeps the third column shut.
    static void Tickets(int dice, std::vector<ACTIVITY_SC_AD_FREE_LIST> rows, int num = 0,
                        int time = 0) {
        Send<ACTIVITY_SC_AD_FREE_PROTO>([&](auto& m) {
            m.set_ad_free_dice(dice);
            m.set_ad_free_num(num);
            m.set_ad_free_time(time);
            m.set_reward_list(std::move(rows));
        });
    }
    // The rows come from the last record sent, so tests call Tickets() before this.
    static std::shared_ptr<UIGetFreeAD> OpenLadder() {
        return PanelManager::Instance().ShowPanel<UIGetFreeAD>(
            ENAddition::FUIGetFreeAD::CreateGObject(), LayerEnum::Panel, 3);
    }
    // Conditions rise by five and the first `taken` rows have both free and super claimed.
    // Ladder(4, 2) gives conditions 5, 10, 15, 20 with rows 1 and 2 taken.
    static std::vector<ACTIVITY_SC_AD_FREE_LIST> Ladder(int count, int taken) {
        std::vector<ACTIVITY_SC_AD_FREE_LIST> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(Row(i + 1, (i + 1) * 5, i < taken, i < taken));
        }
        return rows;
    }
};

TEST_F(FreeADTest, TheBarRunsToTheFirstConditionAboveTheCounterElseTheLast) {
    // With conditions 5, 10 and 20, a counter of 7 has passed 5, so the target is 10. A counter of
    // 25 has passed them all and falls back to the last, 20. At 0 the first condition, 5, is the
    // target.
    for (auto [dice, target] : {std::pair{7, 10}, {25, 20}, {0, 5}}) {
        SCOPED_TRACE(dice);
        Tickets(dice, {Row(1, 5), Row(2, 10), Row(3, 20)}, 4);
        auto ladder = OpenLadder();
        // The bar holds the raw counter and is not cut to its maximum: in the second case it reads
        // 25 of 20.
        EXPECT_EQ(ladder->cdBar->self->value(), dice);
        EXPECT_EQ(ladder->cdBar->self->max(), target);
        EXPECT_EQ(ladder->ctrl->selectedIndex(), 1);
        EXPECT_EQ(ladder->cardNumText->text(), "Tickets: 4");
        EXPECT_EQ(ladder->listNode->numItems(), 3);
        // Closed within the loop, so the next pass opens a window filled from its own record.
        Close("GetFreeAD");
    }
}

TEST_F(FreeADTest, TheListScrollsPastTheRowsTakenAndNeverPastItsEnd) {
    struct Case {
        int count, taken, row;
    };
    // The expected row is the number of rows taken, held to at most index 9 and at most the last
    // index. Three taken of ten gives 3. Twelve of twelve would give 12 but stops at 9, and four
    // of four stops at 3.
    const Case cases[] = {
        {10, 0, 0},
        {10, 3, 3},
        {10, 10, 9},
        {12, 12, 9},
        {4, 4, 3},  // a short ladder has no row 9: its last row
        {4, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " rows, " << c.taken << " taken");
        // A counter of 100 lies above the highest condition used here, 12 * 5 = 60, so every row
        // is reached and only the taken flags vary.
        Tickets(100, Ladder(c.count, c.taken));
        EXPECT_EQ(UIGetFreeAD::ScrollRow(Data().freeAD->reward_list()), c.row);
        auto ladder = OpenLadder();  // and the window scrolls without fault
        Close("GetFreeAD");
    }
}

TEST_F(FreeADTest, TheRowsShowTheirCodesAndRewards) {
    Tickets(10, {Row(1, 5, 1, 1), Row(2, 10, 1, 0), Row(3, 20)});
    auto ladder = OpenLadder();
    // The counter is 10. Row 1 is reached with both rewards taken, code 4. Row 2 needs exactly 10,
    // which counts as reached, and has its free reward taken, code 2. Row 3 needs 20 and is not
    // reached, code 0.
    const int codes[] = {4, 2, 0};
    const char* conditions[] = {"5", "10", "20"};
    for (int i = 0; i < 3; ++i) {
        auto item = ladder->listNode->GetChildAt(i)->asCom();
        EXPECT_EQ(item->GetController("ctrl")->selectedIndex(), codes[i]);
        EXPECT_EQ(item->GetController("ctrl2")->selectedIndex(), 0);  // no third column
        EXPECT_EQ(Text(item->GetChild("freeNumText")), std::to_string(101 + i));
        EXPECT_EQ(Text(item->GetChild("superNumText")), std::to_string(201 + i));
        // The icon's name is the super reward's kind, 2 in each of these rows.
        EXPECT_EQ(item->GetChild("superLoader")->asLoader()->url(), "ui://Icon/2");
        EXPECT_EQ(Text(item->GetChild("cdCom")->asCom()->GetChild("numText")), conditions[i]);
        EXPECT_EQ(Text(item->GetChild("fullCom")->asCom()->GetChild("numText")), conditions[i]);
    }
}

// The ad-free record as a server sends it, one frame: 3600 s, 2 tickets, counter 10, and
// three rows {id, condition, free 1/100+id, super 2/200+id, buy 3/300+id}: row 1 reached
// at 5, row 2 at 20, row 3 reached at 5 with all three taken; then the unlock field.
struct UnlockCase {
    const char* what;
    const char* frame;
    // What IsVip() must answer once the frame has been read.
    bool vip;
    int pages[3];  // the third column's page of each row
};

TEST_F(FreeADTest, TheThirdColumnOpensOnlyWhenTheRecordSaysUnlockOne) {
    // Each frame is the zero-packed header {msgId 6007} and record, written out by hand.
    const UnlockCase cases[] = {
        {"no unlock field (an older server)",
         "dd 01 f0 2e 04 22 1c 45 06 16 54 44 18 0b 55 04 0c 04 cc 75 02 06 94 01 02 5d 08 5c "
         "02 02 18 54 0b 06 2a 55 04 ce 02 06 d7 96 01 02 08 5e 02 45 02 18 0b 55 08 0c 04 d0 "
         "75 04 06 98 01 04 1d 08 60 02 04",
         false,
         {0, 0, 0}},
        {"unlock 0",
         "dd 01 f0 2e 05 22 1c 45 06 16 02 11 54 18 55 0b 04 0c 04 d5 cc 02 06 94 01 75 02 08 "
         "5c 02 02 51 18 0b 06 55 2a 04 ce 02 5d 06 96 01 02 08 17 5e 02 02 18 55 0b 08 0c 04 "
         "d5 d0 04 06 98 01 75 04 08 60 02 04",
         false,
         {0, 0, 0}},
        {"unlock 1",
         "dd 01 f0 2e 05 22 1c 45 06 16 04 11 54 18 55 0b 04 0c 04 d5 cc 02 06 94 01 75 02 08 "
         "5c 02 02 51 18 0b 06 55 2a 04 ce 02 5d 06 96 01 02 08 17 5e 02 02 18 55 0b 08 0c 04 "
         "d5 d0 04 06 98 01 75 04 08 60 02 04",
         true,
         {2, 1, 3}},
        {"unlock 2",
         "dd 01 f0 2e 05 22 1c 45 06 16 06 11 54 18 55 0b 04 0c 04 d5 cc 02 06 94 01 75 02 08 "
         "5c 02 02 51 18 0b 06 55 2a 04 ce 02 5d 06 96 01 02 08 17 5e 02 02 18 55 0b 08 0c 04 "
         "d5 d0 04 06 98 01 75 04 08 60 02 04",
         false,
         {0, 0, 0}},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A server of its own sends the frame over loopback; the frame reader hands it on.
        diceboard::testing::TestServer sender;
        sender.SetScript(diceboard::testing::WsScript().Send(diceboard::testing::FromHex(c.frame)));
        // The old pointer is kept to notice the arrival: the wait below ends when the manager
        // holds a different record object, so it relies on each message bringing a new one.
        const auto before = Data().freeAD;
        auto connection = std::make_shared<WebSocket>(sender.WsUrl());
        connection->Connect();
        ASSERT_TRUE(diceboard::testing::PollUntil([&] { return Data().freeAD != before; }));
        connection->Close();
        // Waits until the server has counted the connection as ended, since `sender` is destroyed
        // at the end of this pass. The next pass then starts with no connection left over.
        ASSERT_TRUE(diceboard::testing::PollUntil([&] { return sender.EndedConnections() == 1; }));

        const auto& record = *Data().freeAD;
        EXPECT_EQ(record.ad_free_time(), 3600);
        EXPECT_EQ(record.ad_free_num(), 2);
        // This must stop the test on failure, because the lines below index up to the third row.
        ASSERT_EQ(record.reward_list().size(), 3u);
        EXPECT_EQ(record.reward_list()[2].buy_num(), 303);
        // Only the value 1 unlocks. An absent field, 0 and 2 all leave the player without it, so a
        // check for "not zero" would fail the last case.
        EXPECT_EQ(ActivityManager::Instance().IsVip(), c.vip);
        auto ladder = OpenLadder();
        // When unlocked, row 1 is reached at 5 and not bought, page 2; row 2 needs 20 against a
        // counter of 10, page 1; row 3 is bought, page 3. In the other cases each row stays on
        // page 0. The bought amounts are filled in either way, 301 to 303.
        for (int row = 0; row < 3; ++row) {
            auto item = ladder->listNode->GetChildAt(row)->asCom();
            EXPECT_EQ(item->GetController("ctrl2")->selectedIndex(), c.pages[row]) << "row " << row;
            EXPECT_EQ(Text(item->GetChild("buyNumText")), std::to_string(301 + row));
        }
        Close("GetFreeAD");
    }
}

TEST_F(FreeADTest, TheTimeLeftShowsInHoursAndMinutesAndStaysAtTheEnd) {
    // 5400 seconds are 90 minutes, shown as 01h 30m.
    Tickets(0, {Row(1, 5)}, 1, 5400);
    auto ladder = OpenLadder();
    EXPECT_EQ(ladder->timeText->text(), "Time left: 01h 30m");
    // The time is set in the record directly, with no message to refresh the window. The minute of
    // game time that follows gives the window's timer its chance to redraw, and at zero the label
    // must keep its last text.
    Data().freeAD->set_ad_free_time(0);
    Seconds(60);
    EXPECT_EQ(ladder->timeText->text(), "Time left: 01h 30m");
}

TEST_F(FreeADTest, EachRewardTapSendsByItsCode) {
    // Rows by free code: 0 not reached, 1 open, 2 free taken, 3 super taken, 4 both.
    Tickets(10, {Row(1, 20), Row(2, 5), Row(3, 5, 1, 0), Row(4, 5, 0, 1), Row(5, 5, 1, 1)});
    auto ladder = OpenLadder();
    // One tap and all that may follow from it. `index` counts list rows from 0, while the ids sent
    // to the server count from 1.
    struct Case {
        const char* loader;
        int index;
        bool toast;
        std::int64_t sent;  // 0: nothing
        int video;          // the super reward's video, 0: none
    };
    const std::int64_t freeId = IdOf<ACTIVITY_CS_AD_FREE_PROTO>();
    const std::int64_t buyId = IdOf<ACTIVITY_CS_AD_BUY_PROTO>();
    // Code 0 gives only the toast in each column. The free reward is claimed where it is still
    // open, codes 1 and 3. The super reward is open at codes 1 and 2 and goes through video 54,
    // with no claim message. The buy column sends its own message for the reached row at index 4,
    // although free and super are taken there.
    const Case cases[] = {
        {"freeLoader", 0, true, 0, 0},      {"freeLoader", 1, false, freeId, 0},
        {"freeLoader", 2, false, 0, 0},     {"freeLoader", 3, false, freeId, 0},
        {"freeLoader", 4, false, 0, 0},     {"superLoader", 0, true, 0, 0},
        {"superLoader", 1, false, 0, 54},   {"superLoader", 2, false, 0, 54},
        {"superLoader", 3, false, 0, 0},    {"superLoader", 4, false, 0, 0},
        {"buyLoader", 0, true, 0, 0},       {"buyLoader", 4, false, buyId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loader << " of row " << c.index);
        // Cleared for each case, because the last check of the loop reads it; a true left by an
        // earlier tap would hide a missing one.
        PlayerManager::Instance().isShowGet = false;
        ASSERT_TRUE(Click(Child(ladder->listNode, c.index, c.loader)));
        Frames(1);
        EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{"This ticket is not available yet."}
                                    : std::vector<std::string>{});
        // Emptied so that the next case sees only its own toasts.
        ClearToasts();
        auto received = Received();
        std::vector<std::int64_t> claims;
        for (const auto& [id, body] : received) {
            // Other traffic may be among the received messages, so only the two claim kinds are
            // gathered. Comparing the whole list also catches a claim that was sent twice.
            if (id == freeId || id == buyId) {
                claims.push_back(id);
                // Both kinds of claim are read through the free claim's type, which works as long
                // as the two messages keep the row id in the same field. A tap at index 1 must
                // send id 2.
                EXPECT_EQ(ACTIVITY_CS_AD_FREE_PROTO(std::span<const std::uint8_t>(body)).ad_free_id(),
                          c.index + 1);
            }
        }
        EXPECT_EQ(claims, c.sent != 0 ? std::vector<std::int64_t>{c.sent}
                                      : std::vector<std::int64_t>{});
        auto reports = Reports(received);
        if (c.video != 0) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].placement, c.video);
            // The report names the row by its id, so the server can tell which super reward the
            // video was for.
            EXPECT_THAT(reports[0].args, ElementsAre(c.index + 1));
        } else {
            EXPECT_THAT(reports, IsEmpty());
        }
        // The flag must be up exactly when the tap started a claim or a video; a toast or a tap
        // without effect leaves it down.
        EXPECT_EQ(PlayerManager::Instance().isShowGet, c.sent != 0 || c.video != 0);
    }
}

TEST_F(FreeADTest, WithTicketsAVideoAsksFirstAndEachAnswerTakesItsRoute) {
    VideoManager::Instance().JumpAD = false;
    Tickets(0, {Row(1, 5)}, 3);
    // With 3 tickets held, asking for video 32 brings up the box first, and the box keeps the id
    // for whichever route is chosen.
    VideoManager::Instance().ShowAD(32, nullptr);
    auto box = Window<UIFreeADBox>("ADFreeUseCom");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->numText->text(), "3");
    EXPECT_EQ(box->adID, 32);
    ASSERT_TRUE(Click(box->useBtn->self));
    EXPECT_EQ(Window<UIFreeADBox>("ADFreeUseCom"), nullptr);
    Frames(1);
    auto reports = Reports(Received());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].placement, 32);
    EXPECT_EQ(reports[0].type, 2);  // a ticket spent

    int looked = 0;
    // The box is opened by hand this time, so that the test can pass its own two callbacks and see
    // which one the "no" button takes.
    box = PanelManager::Instance().ShowPanel<UIFreeADBox>(
        ENAddition::FUIADFreeUseCom::CreateGObject(), LayerEnum::Top, 3);
    // The first callback is the ticket route and fails the test if it runs. The second notes the
    // id it is given, so `looked` turns from 0 to 33 only by the right route. It refers to a local
    // variable, so the box must be gone before the test ends.
    box->Show(
        33, [](int) { FAIL() << "the ticket route"; }, [&looked](int id) { looked = id; });
    ASSERT_TRUE(Click(box->noBtn->self));
    EXPECT_EQ(looked, 33);
    EXPECT_EQ(Window<UIFreeADBox>("ADFreeUseCom"), nullptr);
}

TEST_F(FreeADTest, TheServersRequestOpensTheLadderOnceBackOnTheMainScreen) {
    OpenManager::Instance().isCMD = true;
    Tickets(0, {Row(1, 5)});
    OpenMain();
    auto box = OpenLadder();
    // The request arrives while a ladder already lies over the main screen, so it has to wait
    // until that window closes.
    Send<ACTIVITY_SC_AD_FREE_OUT_PROTO>([](auto&) {});
    Close("GetFreeAD");
    // The window opened by hand has just been closed, so the one counted here comes from the
    // server's request. After the second close the count is 0: the request is used once and does
    // not reopen the ladder again.
    EXPECT_EQ(OnLayer(LayerEnum::Panel, "GetFreeAD"), 1);
    Close("GetFreeAD");
    EXPECT_EQ(OnLayer(LayerEnum::Panel, "GetFreeAD"), 0);
}

TEST_F(FreeADTest, TheFreeAdvertButtonOpensTheLadderAndItsBadgeFollowsTheRows) {
    OpenManager::Instance().isCMD = true;
    Tickets(3, {Row(1, 5)});
    OpenMain();
    auto badge = RedPointManager::Instance().GetRedItem(RedType::FreeAD);
    // Stops the test here if the badge is not registered, since the lines below use it directly.
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->redNode->visible());
    // The row needs 5: a counter of 3 left the badge dark, and 6 lights it in the window already
    // open, with no rebuild.
    Tickets(6, {Row(1, 5)});
    EXPECT_TRUE(badge->redNode->visible());
    // Taking the free reward is enough to turn the badge off, although the row's super reward is
    // still open.
    Tickets(6, {Row(1, 5, 1, 0)});
    EXPECT_FALSE(badge->redNode->visible());
    ASSERT_TRUE(Click(main->freeAdBtn->self));
    EXPECT_NE(Window<UIGetFreeAD>("GetFreeAD"), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest
