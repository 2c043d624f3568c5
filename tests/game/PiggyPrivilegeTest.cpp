// The piggy bank and the privilege list: what each shows of its record, the countdowns,
// the withdraw and video requests that reach the server, the piggy bank's pop-up after
// a deposit that asks for it, and the badges of their bottom-bar buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DailyWorld.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIList.h"
#include "windows/board/ResultView.h"
#include "windows/features/UIPiggybank.h"
#include "windows/features/UIPrivilege.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests send a server record, open the window through PanelManager and read the widgets' text,
// controller pages and touch state straight away. Records reach the windows by way of shared
// manager singletons, so a record normally goes out before the window opens, and a later one must
// redraw a window that is still up. The helpers hold no state of their own; PrivilegeTable alone
// needs the fixture, because it writes a table file under root_.
class PiggyPrivilegeTest : public DailyWorld {
  protected:
    // Amounts are in hundredths, so 1234 is shown as "$ 12.34", and time is in seconds. With get 1
    // a withdraw tap is refused; with get 0 it is sent.
    static void Piggy(int pp, int amz, int get, int time) {
        Send<ACTIVITY_SC_PIGGY_PROTO>([&](auto& m) {
            m.set_pp_piggy(pp);
            m.set_amz_piggy(amz);
            m.set_piggy_get(get);
            m.set_piggy_time(time);
        });
    }
    // The first four arguments are the states of list rows 0 to 3 in this order. goldNum belongs
    // to the fourth row too: it is the number before the "/10" there.
    static void Privileges(int gamble, int recover, int limit, int gold, int goldNum) {
        Send<ACTIVITY_SC_PRIVILEGE_PROTO>([&](auto& m) {
            m.set_gamble_king(gamble);
            m.set_recover_up(recover);
            m.set_limit_up(limit);
            m.set_gold_master(gold);
            m.set_gold_master_num(goldNum);
        });
    }
    // The pop field of 1 is what asks for the window; sent while another window covers the main
    // screen, it leaves isPopupPiggy set.
    static void Deposit() {
        Send<ACTIVITY_SC_PIGGY_ADD_PROTO>([](auto& m) {
            m.set_mold(4);
            m.set_add(30);
            m.set_pop(1);
        });
    }
    static std::shared_ptr<UIPiggybank> OpenPiggy() {
        return PanelManager::Instance().ShowPanel<UIPiggybank>(
            ENAddition::FUIPiggybank::CreateGObject(), LayerEnum::Panel, 3);
    }
    static std::shared_ptr<UIPrivilege> OpenPrivilege() {
        return PanelManager::Instance().ShowPanel<UIPrivilege>(Cash::FUIPrivilege::CreateGObject(),
                                                               LayerEnum::Panel, 3);
    }
    // The privilege tables' rows: id, type (1 counted, 2 timed).
    void PrivilegeTable(const std::vector<std::pair<int, int>>& rows) {
        std::vector<ActivityPrivilegeDB> table;
        for (auto [id, type] : rows) {
            ActivityPrivilegeDB row;
            row.set_id(id);
            row.set_type(type);
            row.set_name("P" + std::to_string(id));
            // One field carries two texts parted by a bar: row 5 gets "on 5|none 5".
            row.set_tips("on " + std::to_string(id) + "|none " + std::to_string(id));
            table.push_back(row);
        }
        // The file has to be on disk before ReloadTables runs, or the new rows would not be picked
        // up.
        test::WriteBytes(root_ / "Assets/Res/DB/ActivityPrivilegeDB.bytes",
                         test::TableFile<ActivityPrivilegeDBWrap>(table));
        ReloadTables();
    }
};

TEST_F(PiggyPrivilegeTest, ThePiggyBankShowsItsAmountsStateAndCountdown) {
    struct Case {
        int pp, amz, get, time;
        const char* ppText;
        const char* amzText;
        const char* timeText;
    };
    // 50 must keep its leading zero and both decimals, "$ 0.50". 3725 seconds is 3600 + 2 * 60 +
    // 5, hence 01:02:05, and a time of 0 reads "Completed" instead of 00:00:00.
    const Case cases[] = {
        {1234, 50, 0, 0, "$ 12.34", "$ 0.50", "Completed"},
        {0, 999, 1, 3725, "$ 0.00", "$ 9.99", "01:02:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeText);
        Piggy(c.pp, c.amz, c.get, c.time);
        auto piggy = OpenPiggy();
        EXPECT_EQ(piggy->viewCom->ppNumText->text(), c.ppText);
        EXPECT_EQ(piggy->viewCom->amzNumText->text(), c.amzText);
        EXPECT_EQ(piggy->viewCom->timeText->text(), c.timeText);
        EXPECT_EQ(piggy->viewCom->stateCom->ctrl->selectedIndex(), c.get);
        EXPECT_EQ(piggy->viewCom->stateCom->getBtn->ctrl->selectedIndex(), c.get);
        // Each pass closes its window, so the next one is filled from the next record when it
        // opens and not by a redraw.
        Click(piggy->viewCom->closeBtn->self);
        EXPECT_EQ(Window<UIPiggybank>("Piggybank"), nullptr);
    }
}

TEST_F(PiggyPrivilegeTest, ThePiggyCountdownRunsOnceASecondAndANewRecordRedraws) {
    // Two seconds give one visible step, 00:00:01, before the text turns to "Completed" at zero.
    Piggy(100, 0, 1, 2);
    auto piggy = OpenPiggy();
    Seconds(1);
    EXPECT_EQ(piggy->viewCom->timeText->text(), "00:00:01");
    Seconds(1);
    EXPECT_EQ(piggy->viewCom->timeText->text(), "Completed");
    // The window is still open here, so the new amount and page can only come from the redraw that
    // the record sets off.
    Piggy(700, 0, 0, 0);
    EXPECT_EQ(piggy->viewCom->ppNumText->text(), "$ 7.00");
    EXPECT_EQ(piggy->viewCom->stateCom->ctrl->selectedIndex(), 0);
}

TEST_F(PiggyPrivilegeTest, AWithdrawIsSentOnlyWhileTheBankMayBeEmptied) {
    Piggy(100, 0, 1, 60);
    auto piggy = OpenPiggy();
    // With get at 1 the tap is answered on the client by a toast, and no request leaves.
    Click(piggy->viewCom->stateCom->getBtn->self);
    EXPECT_THAT(Toasts(), ElementsAre("Withdraw when the countdown ends"));
    EXPECT_THAT(ReceivedIds(), IsEmpty());

    Piggy(100, 200, 0, 0);  // the redraw binds the button once again, not twice
    Click(piggy->viewCom->stateCom->getBtn->self);
    // Exactly one id is expected: a handler bound a second time by the redraw would send the
    // request twice from the single tap.
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ACTIVITY_CS_PIGGY_GET_PROTO>()));

    // The server's answer, not the tap, is what brings up the result window.
    Send<ACTIVITY_SC_PIGGY_GET_PROTO>([](auto& m) {
        m.set_pp(100);
        m.set_amz(200);
    });
    EXPECT_NE(Window<ResultView>("RedResult"), nullptr);
}

TEST_F(PiggyPrivilegeTest, ADepositAskingForThePiggyBankOpensItOnceBackOnTheMainScreen) {
    OpenManager::Instance().isCMD = true;  // every feature open
    Piggy(100, 0, 1, 60);
    OpenMain();
    // The privilege window covers the main screen, so the deposit that follows cannot open the
    // piggy bank at once and has to leave its request in the flag.
    OpenPrivilege();
    Deposit();
    EXPECT_TRUE(ActivityManager::Instance().isPopupPiggy);
    // This close uncovers the main screen, which opens the piggy bank once and clears the flag in
    // the same step.
    Close("Privilege");
    EXPECT_EQ(OnLayer(LayerEnum::Panel, "Piggybank"), 1);
    EXPECT_FALSE(ActivityManager::Instance().isPopupPiggy);
    Close("Piggybank");
    EXPECT_EQ(OnLayer(LayerEnum::Panel, "Piggybank"), 0);  // the request was spent
}

TEST_F(PiggyPrivilegeTest, TheBottomBarOpensThePiggyBankAndPrivilegesAndBadgesThePiggy) {
    OpenManager::Instance().isCMD = true;
    Piggy(100, 0, 1, 60);
    OpenMain();
    auto& bar = *main->mainBottom->bottomNode;
    auto badge = RedPointManager::Instance().GetRedItem(RedType::PiggyBank);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->redNode->visible());
    // No piggy bank window is open, so the badge must follow the record itself: hidden with get 1
    // and 60 seconds left, shown with get 0 and no time left.
    Piggy(100, 0, 0, 0);
    EXPECT_TRUE(badge->redNode->visible());

    ASSERT_TRUE(Click(bar.piggyBtn->self));
    EXPECT_NE(Window<UIPiggybank>("Piggybank"), nullptr);
    Close("Piggybank");
    ASSERT_TRUE(Click(bar.privilegeBtn->self));
    EXPECT_NE(Window<UIPrivilege>("Privilege"), nullptr);
}

// The two pages are the selected pages of the row's own "ctrl" and of the "ctrl" inside its use
// button. A null time means that the row's text is not compared.
struct RowCase {
    int index;
    int itemPage, buttonPage;
    bool touchable;
    const char* time;
};

TEST_F(PiggyPrivilegeTest, EachPrivilegeRowShowsItsStateByItsKind) {
    // Sample rows: 1 counted, 2 and 3 timed, 4 counted (Gold Master).
    for (int goldNum : {0, 3}) {
        SCOPED_TRACE(goldNum);
        Privileges(5, 2, 0, 0, goldNum);
        auto window = OpenPrivilege();
        ASSERT_EQ(window->listNode->numItems(), 4);
        // A counted row stays usable with a state of 5, while a timed row with 2 seconds to run is
        // locked on page 1 and a timed row at 0 is free on page 2. In the fourth row goldNum
        // decides: 0 leaves the button touchable, 3 locks it, and the button page is 1 both times.
        const RowCase cases[] = {
            {0, 0, 0, true, "5"},
            {1, 1, 1, false, "00:00:02"},
            {2, 2, 0, true, nullptr},
            {3, 0, 1, goldNum == 0, goldNum == 0 ? "(0/10)" : "(3/10)"},
        };
        for (const RowCase& c : cases) {
            SCOPED_TRACE(c.index);
            auto item = window->listNode->GetChildAt(c.index)->asCom();
            auto use = item->GetChild("useBtn")->asButton();
            if (c.index != 3) {
                EXPECT_EQ(item->GetController("ctrl")->selectedIndex(), c.itemPage);
            } else {
                // The itemPage of the fourth row is not compared. What counts there is that its
                // text stands in timeText02 alone, with the other two labels empty.
                EXPECT_EQ(Text(item->GetChild("timeText01")), "");
                EXPECT_EQ(Text(item->GetChild("timeText03")), "");
            }
            EXPECT_EQ(use->GetController("ctrl")->selectedIndex(), c.buttonPage);
            EXPECT_EQ(use->touchable(), c.touchable);
            if (c.time != nullptr) {
                EXPECT_EQ(Text(item->GetChild("timeText02")), c.time);
            }
        }
        // Closing lets the second pass open a window filled from the record with goldNum 3.
        Close("Privilege");
    }
}

TEST_F(PiggyPrivilegeTest, ATimedPrivilegeCountsDownInTheWindowUntilTheNextRecord) {
    Privileges(0, 2, 0, 0, 0);
    auto window = OpenPrivilege();
    auto item = window->listNode->GetChildAt(1)->asCom();
    // The state starts at 2 and falls by one a second, so two seconds bring it to 0 and the text
    // to "Completed".
    Seconds(2);
    EXPECT_EQ(Text(item->GetChild("timeText02")), "Completed");
    EXPECT_EQ(window->stateList[1], 0);
    Seconds(1);
    EXPECT_EQ(window->stateList[1], 0);  // it stops at 0
    auto use = item->GetChild("useBtn")->asButton();
    // Running out on the client does not free the button; it stays locked until the server sends a
    // record that says so.
    EXPECT_EQ(use->GetController("ctrl")->selectedIndex(), 1);
    EXPECT_FALSE(use->touchable());
    // The row and button fetched earlier are read again after this, so the redraw has to update
    // the existing row objects.
    Privileges(0, 0, 0, 0, 0);
    EXPECT_EQ(use->GetController("ctrl")->selectedIndex(), 0);
    EXPECT_TRUE(use->touchable());
}

TEST_F(PiggyPrivilegeTest, AUseTapPlaysThatPrivilegesVideoAndToastsItsTips) {
    Privileges(0, 0, 0, 0, 0);
    auto window = OpenPrivilege();
    // Gold Master without uses left: its second text, and no video.
    ASSERT_TRUE(Click(window->listNode->GetChildAt(3)->asCom()->GetChild("useBtn")));
    EXPECT_THAT(Toasts(), ElementsAre("No Gold Master uses left today."));
    EXPECT_THAT(Reports(Received()), IsEmpty());
    // Without this the Gold Master toast would still be in the list when the next tap's toast is
    // compared.
    ClearToasts();

    ASSERT_TRUE(Click(window->listNode->GetChildAt(1)->asCom()->GetChild("useBtn")));
    Frames(1);
    EXPECT_THAT(Toasts(), ElementsAre("Fast Dice is on for 30 minutes."));
    auto reports = Reports(Received());
    // The size is asserted because the next line indexes the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].placement, 32);
    EXPECT_EQ(window->tagMold, 2);
}

TEST_F(PiggyPrivilegeTest, RowsBeyondTheFourStatesTakeTheLastOne) {
    // Six rows face four states. A row past the end takes the state at index 3, so StateAt(5)
    // gives gold_master's 7.
    PrivilegeTable({{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 1}});
    Privileges(0, 0, 0, 7, 0);
    auto window = OpenPrivilege();
    ASSERT_EQ(window->listNode->numItems(), 6);
    EXPECT_EQ(window->StateAt(5), 7);
    auto item = window->listNode->GetChildAt(4)->asCom();  // timed, with gold_master's 7
    EXPECT_EQ(Text(item->GetChild("timeText02")), "00:00:07");
    Seconds(1);  // the countdown keeps to the four states
    // The 7 is unchanged after a second: index 3 belongs to a counted row, and the timed fifth row
    // that borrows it must not count it down.
    EXPECT_THAT(window->stateList, ElementsAre(0, 0, 0, 7));
}

}  // namespace
}  // namespace diceboard::gametest
