// The seven-day sign-in and seven-day target windows: their pages from the records, their
// requests as the test server receives them over loopback, and their redraws when the
// records change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FeatureWorld.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextField.h"
#include "shell/TextFormat.h"
#include "windows/features/UISevenDaySign.h"
#include "windows/features/UISevenDaytarget.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Builds sign-in, target and counter records by hand, puts them into the shared ActivityManager
// data, opens a window and checks its pages, texts and touch states. Order matters: records and
// task rows are in place before Open, because the first drawing comes from them, and a record set
// later must redraw the window that is already open. Where the server takes part, its answer is
// registered before the tap that sends the request, and the result is waited for with Until. Days
// count from 1 in the records and in curDay, but from 0 in the windows' lists and in seleIdx.
class SevenDayTest : public FeatureWorld {
  protected:
    static std::shared_ptr<ACTIVITY_SC_SIGN_PROTO> SignRecord(
        int signIn, int today, std::vector<std::pair<int, int>> rewards = {}) {
        auto sign = std::make_shared<ACTIVITY_SC_SIGN_PROTO>();
        sign->set_sign_in(signIn);
        sign->set_today_sign(today);
        // An empty list stands for a plain week: seven rewards of kind 3 with amounts 1 to 7.
        // Tests that look only at pages can leave the rewards out. The parameter is taken by
        // value, so filling it here doesn't touch the caller's list.
        if (rewards.empty()) {
            for (int day = 1; day <= 7; ++day) {
                rewards.emplace_back(3, day);
            }
        }
        std::vector<ACTIVITY_SC_REWARD_LIST> list;
        for (const auto& [mold, money] : rewards) {
            ACTIVITY_SC_REWARD_LIST row;
            // The id is taken before the row is pushed, so the first row gets 1 and the seventh 7.
            row.set_id(static_cast<int>(list.size()) + 1);
            row.set_mold(mold);
            row.set_money(money);
            list.push_back(row);
        }
        sign->set_list(std::move(list));
        return sign;
    }
    // Serves both as set-up before a window opens and, called again with one open, as the change
    // of record that the window has to follow.
    static void Sign(int signIn, int today, std::vector<std::pair<int, int>> rewards = {}) {
        ActivityManager::Instance().Data->SetSignData(
            SignRecord(signIn, today, std::move(rewards)));
    }
    // Each entry of flags is one day, in order from day 1, and its three numbers are the taken
    // flags of that day's three tasks. The list isn't padded to seven days, so a test can hand
    // over a shorter one on purpose. AimRecord only builds the record, which lets it serve as a
    // server answer too; Aim also stores it.
    static std::shared_ptr<ACTIVITY_SC_AIM_PROTO> AimRecord(
        int totalLogin, const std::vector<std::array<int, 3>>& flags, int fraction = 0,
        int rate = 0) {
        auto aim = std::make_shared<ACTIVITY_SC_AIM_PROTO>();
        aim->set_total_login(totalLogin);
        std::vector<ACTIVITY_SC_AIM_LIST> days;
        for (const auto& f : flags) {
            ACTIVITY_SC_AIM_LIST row;
            row.set_id(static_cast<int>(days.size()) + 1);
            row.set_reward_1(f[0]);
            row.set_reward_2(f[1]);
            row.set_reward_3(f[2]);
            days.push_back(row);
        }
        aim->set_list(std::move(days));
        aim->set_seven_fraction(fraction);
        aim->set_seven_rate(rate);
        return aim;
    }
    static void Aim(int totalLogin, const std::vector<std::array<int, 3>>& flags, int fraction = 0,
                    int rate = 0) {
        ActivityManager::Instance().Data->SetAimData(AimRecord(totalLogin, flags, fraction, rate));
    }
    // Sign-ins, videos and turntable games, as the activity counters hold them.
    static void Counters(int signIn, int videos, int turntables) {
        auto base = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        base->set_sign_in(signIn);
        base->set_total_video(videos);
        base->set_total_turntable(turntables);
        ActivityManager::Instance().Data->SetBaseData(base);
    }
    // Seven days of three tasks: sign-ins, turntable games and videos (a cash task).
    void Targets() {
        // Row ids are the day times ten plus the task's place, so day 3 has 31, 32 and 33. The
        // goals are the day number for sign-ins, 2 for turntable games and the day plus 2 for
        // videos: on day 3 that is 3, 2 and 5. Tests choose their counters against these goals.
        std::vector<ActivityTaskDB> rows;
        for (int day = 1; day <= 7; ++day) {
            rows.push_back(AimRow(day * 10 + 1, day, 1, day, 5, 0));
            rows.push_back(AimRow(day * 10 + 2, day, 4, 2, 5, 0));
            rows.push_back(AimRow(day * 10 + 3, day, 6, day + 2, 5, 5));
        }
        Write<ActivityTaskDBWrap>("ActivityTaskDB", std::move(rows));
    }
    static std::vector<int> DayPages(const std::shared_ptr<UISevenDaySign>& window) {
        std::vector<int> pages;
        for (const auto& ctrl : window->ctrlList) {
            pages.push_back(ctrl->selectedIndex());
        }
        return pages;
    }
};

// ---- sign-in ----------------------------------------------------------------------

struct SignCase {
    const char* name;
    int signIn;
    int today;
    int buttonPage;
    bool touchable;
    std::vector<int> days;
};

// GoogleTest finds this operator by the argument's namespace and prints the case's name in a
// failure instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SignCase& c) {
    return out << c.name;
}

// A separate suite is needed because GoogleTest doesn't let TEST_F and TEST_P tests share one
// fixture class. The helpers come from SevenDayTest, the case from WithParamInterface.
class SignPagesTest : public SevenDayTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignPagesTest, TheButtonAndTheDaysFollowTheRecord) {
    const SignCase& c = GetParam();
    Sign(c.signIn, c.today);
    auto window = UISevenDaySign::Open();
    // ASSERT rather than EXPECT, since the lines below dereference the window.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->signBtn->ctrl->selectedIndex(), c.buttonPage);
    EXPECT_EQ(window->signBtn->self->touchable(), c.touchable);
    EXPECT_THAT(DayPages(window), ElementsAreArray(c.days));
    std::vector<std::string> numbers;
    for (const auto& text : window->dayList) {
        numbers.push_back(text->text());
    }
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5", "6", "7"));
}

// The day pages read: 0 for a day to come, 1 for today's reward still open, 2 for an earlier day,
// 3 for today's reward taken. With three sign-ins and today taken the week is 2, 2, 3 and then
// zeros. With nine sign-ins no day of the week is today any more, so all seven show 2.
const SignCase kSignCases[] = {
    {"TakenToday", 3, 1, 4, false, {2, 2, 3, 0, 0, 0, 0}},
    {"OpenToday", 3, 0, 3, true, {2, 2, 1, 0, 0, 0, 0}},
    {"TheFirstDay", 1, 0, 3, true, {1, 0, 0, 0, 0, 0, 0}},
    {"PastTheSeventhDay", 9, 1, 4, false, {2, 2, 2, 2, 2, 2, 2}},
};
INSTANTIATE_TEST_SUITE_P(Records, SignPagesTest, ::testing::ValuesIn(kSignCases));

TEST_F(SevenDayTest, CashAmountsShowAsMoneyAndOtherKindsAsNumbers) {
    // The kind decides the format, not the amount: days 1 and 2 both hold 150, but kind 5 is
    // written as money and kind 1 as the bare number. Day 7 holds kind 4 with 1000, also money.
    Sign(1, 0, {{5, 150}, {1, 150}, {3, 2}, {4, 99}, {2, 500}, {3, 4}, {4, 1000}});
    auto window = UISevenDaySign::Open();
    // The expected text comes from the same formatter, so this checks that the formatter is used,
    // not what its output looks like.
    EXPECT_EQ(window->dayBtn01->nameText->nameText->text(), CommonHelper::MoneyNormal(150, false));
    EXPECT_EQ(window->dayBtn02->nameText->nameText->text(), "150");
    EXPECT_EQ(window->dayBtn01->iconLoader->url(), "ui://Icon/5");
    EXPECT_EQ(window->dayBtn07->nameText->nameText->text(), CommonHelper::MoneyNormal(1000, false));
    // The seventh day's button has two icon loaders, and both must show the reward's kind.
    EXPECT_EQ(window->dayBtn07->iconLoader1->url(), "ui://Icon/4");
    EXPECT_EQ(window->dayBtn07->iconLoader2->url(), "ui://Icon/4");
}

TEST_F(SevenDayTest, TheHintPlaysEveryThreeSecondsOnlyWhileTodaysRewardIsOpen) {
    Sign(2, 0);
    auto window = UISevenDaySign::Open();
    Seconds(2);
    EXPECT_FALSE(window->t0->playing());
    Seconds(1);
    EXPECT_TRUE(window->t0->playing());
    // The clock now stands at 4 s. The reward is taken here, and the three seconds that follow run
    // past the 6 s mark, where the hint would be due again if the reward were still open.
    Seconds(1);
    Sign(2, 1);
    Seconds(3);
    EXPECT_FALSE(window->t0->playing());
}

TEST_F(SevenDayTest, TheSignButtonAsksForItsVideoAndTheNewRecordRedraws) {
    // The answer says that day 2 is now taken. It must be registered before the tap, or the
    // request would find no reply and the window would never redraw.
    answers->On<PLAYERINFO_CS_VIDEO_REWARD_PROTO>({SignRecord(2, 1)});
    Sign(2, 0);
    auto window = UISevenDaySign::Open();
    ASSERT_TRUE(Click(window->signBtn->self));
    EXPECT_TRUE(PlayerManager::Instance().isShowGet);
    Frames(2);
    auto sent = Fresh();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].id, IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>());
    // The text is compared whole, so the order of the keys and the absence of spaces count too.
    EXPECT_EQ(sent[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
              R"({"id":27,"player_id":1234})");
    // The answer arrives over loopback some frames later, so the test waits for the button's page
    // instead of checking at once. The checks below rely on that redraw having run.
    ASSERT_TRUE(Until([&] { return window->signBtn->ctrl->selectedIndex() == 4; }));
    // Index 1 is day 2, which goes from page 1 (open) to page 3 (taken).
    EXPECT_EQ(window->ctrlList[1]->selectedIndex(), 3);
    EXPECT_FALSE(window->signBtn->self->touchable());
}

// No record is set here, so every day must stay on page 0 and opening must still succeed.
TEST_F(SevenDayTest, WithoutASignInRecordTheWindowOpensUndrawn) {
    auto window = UISevenDaySign::Open();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(DayPages(window), ElementsAre(0, 0, 0, 0, 0, 0, 0));
}

// ---- targets -----------------------------------------------------------------------

struct OpeningCase {
    const char* name;
    int totalLogin;
    std::vector<std::array<int, 3>> flags;
    int selected;
};

std::ostream& operator<<(std::ostream& out, const OpeningCase& c) {
    return out << c.name;
}

class TargetOpeningTest : public SevenDayTest, public ::testing::WithParamInterface<OpeningCase> {};

// Only days up to today count in the search. With three logins and days 1 and 2 done, the window
// opens on index 2; with flags 1, 0, 1 on day 1, it goes back to index 0. Nine logins are held at
// index 6, even when the record lists only two days.
TEST_P(TargetOpeningTest, TheWindowOpensOnTheFirstDayWithATaskLeftElseToday) {
    const OpeningCase& c = GetParam();
    Targets();
    Aim(c.totalLogin, c.flags);
    auto window = UISevenDaytarget::Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->seleIdx, c.selected);
    EXPECT_EQ(window->ctrl->selectedIndex(), c.selected);
    EXPECT_EQ(window->curDay, c.selected + 1);
    // Three is the number of rows Targets writes for each day, so only the chosen day's tasks are
    // listed.
    EXPECT_EQ(window->listNode->numItems(), 3);
}

const std::array<int, 3> kDone = {1, 1, 1};
const std::array<int, 3> kOneLeft = {1, 0, 1};
const std::array<int, 3> kNone = {0, 0, 0};
const OpeningCase kOpeningCases[] = {
    {"EarlierDaysDone", 3, {kDone, kDone, kNone, kNone, kNone, kNone, kNone}, 2},
    {"DayOneHasATaskLeft", 3, {kOneLeft, kDone, kNone, kNone, kNone, kNone, kNone}, 0},
    {"TheFirstDay", 1, {kNone, kNone, kNone, kNone, kNone, kNone, kNone}, 0},
    // Past the seventh day the last day is shown and its last row read.
    {"PastTheSeventhDay", 9, {kDone, kDone, kDone, kDone, kDone, kDone, kDone}, 6},
    {"PastTheSeventhDayWithAShortList", 9, {kDone, kDone}, 6},
};
INSTANTIATE_TEST_SUITE_P(Records, TargetOpeningTest, ::testing::ValuesIn(kOpeningCases));

TEST_F(SevenDayTest, TomorrowAnswersWithAToastAndLaterDaysCannotBePressed) {
    Targets();
    Aim(3, {kDone, kDone, kNone, kNone, kNone, kNone, kNone});
    auto window = UISevenDaytarget::Open();
    // With three logins today is index 2, so index 3 is tomorrow. It has to stay pressable,
    // because the press is what brings up the toast.
    auto tomorrow = window->dayBtns[3];
    EXPECT_FALSE(tomorrow->grayed());
    EXPECT_TRUE(tomorrow->touchable());
    for (int later : {4, 5, 6}) {
        EXPECT_FALSE(window->dayBtns[static_cast<std::size_t>(later)]->enabled()) << later;
    }
    ASSERT_TRUE(Click(tomorrow));
    EXPECT_EQ(ToastText(), "Come back tomorrow for day 4");
    // The press must leave the choice where it was in all three places that hold it: the index,
    // the controller's page and the buttons' own selected state.
    EXPECT_EQ(window->seleIdx, 2);
    EXPECT_EQ(window->ctrl->selectedIndex(), 2);
    EXPECT_TRUE(window->dayBtns[2]->selected());
    EXPECT_FALSE(tomorrow->selected());
    // Click reports false for a disabled button, so a day further ahead gives no answer at all.
    EXPECT_FALSE(Click(window->dayBtns[5]));

    ASSERT_TRUE(Click(window->dayBtns[0]));
    EXPECT_EQ(window->seleIdx, 0);
    EXPECT_EQ(window->curDay, 1);
}

TEST_F(SevenDayTest, ARowIsTakenClaimableOrOpenByItsFlagAndProgress) {
    Targets();
    Counters(3, 5, 1);
    // Day 3 has flags 0, 0, 1 and goals 3, 2 and 5. Sign-ins stand at 3 of 3 and give page 1,
    // claimable. Turntable games stand at 1 of 2 and give page 0, open. The videos row is flagged
    // as taken and gives page 2, although its counter also meets the goal: the flag wins over the
    // progress.
    Aim(3, {kDone, kDone, {0, 0, 1}, kNone, kNone, kNone, kNone});
    auto window = UISevenDaytarget::Open();
    ASSERT_EQ(window->curDay, 3);
    // Sign-ins 3 of 3: claimable; turntables 1 of 2 but taken; videos 5 of 5: claimable.
    EXPECT_EQ(Page(ItemButton(window->listNode, 0)), 1);
    EXPECT_EQ(Page(ItemButton(window->listNode, 1)), 0);
    EXPECT_EQ(Page(ItemButton(window->listNode, 2)), 2);
    EXPECT_FALSE(ItemButton(window->listNode, 2)->touchable());
    auto item = Item(window->listNode, 1);
    EXPECT_EQ(item->GetChild("numText")->asTextField()->text(), "1/2");
    EXPECT_EQ(item->GetChild("condText")->asTextField()->text(), "aim 32");
    EXPECT_EQ(item->GetChild("progText")->asTextField()->text(), "5");
    EXPECT_EQ(window->moneyText->moneyText->text(), "X5");

    // A day-one red point: its videos task (3 of 3) is open there.
    Aim(3, {{1, 1, 0}, kDone, {0, 0, 1}, kNone, kNone, kNone, kNone});
    // The window isn't reopened, so the point comes from the redraw. Day 1 shows it because its
    // videos task has reached its goal and isn't flagged; day 2 has all flags set and shows none.
    EXPECT_TRUE(window->dayBtns[0]->GetChild("redPoint")->visible());
    EXPECT_FALSE(window->dayBtns[1]->GetChild("redPoint")->visible());
}

TEST_F(SevenDayTest, ClaimsSendTheRowsDayAndTypeOrAskForTheCashVideo) {
    Targets();
    Counters(3, 5, 2);
    Aim(3, {kDone, kDone, kNone, kNone, kNone, kNone, kNone});
    auto window = UISevenDaytarget::Open();
    ASSERT_TRUE(Click(ItemButton(window->listNode, 0)));
    EXPECT_EQ(ToastText(), "+5 points");
    ASSERT_TRUE(Click(ItemButton(window->listNode, 0)));  // no lock: the tap is sent again
    auto sent = Fresh();
    // No answer is registered for the claim, so the record stays as it was and the row can be
    // claimed twice. Both requests must reach the server.
    ASSERT_THAT(Ids(sent),
                ElementsAre(IdOf<ACTIVITY_CS_AIM_PROTO>(), IdOf<ACTIVITY_CS_AIM_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVITY_CS_AIM_PROTO>().day(), 3);
    EXPECT_EQ(sent[0].As<ACTIVITY_CS_AIM_PROTO>().type(), 1);

    ASSERT_TRUE(Click(ItemButton(window->listNode, 2)));
    Frames(2);
    sent = Fresh();
    ASSERT_FALSE(sent.empty());
    // The cash row asks for a video instead of sending the claim itself. exp1 carries the day and
    // exp2 the task's type, here 3 and 6.
    EXPECT_EQ(sent[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
              R"({"id":28,"player_id":1234,"exp1":3,"exp2":6})");
    EXPECT_EQ(window->clickIdx, 2);
}

TEST_F(SevenDayTest, TheServersNewRecordRedrawsTheClaimedRow) {
    Targets();
    // Only the sign-ins row of day 3 meets its goal, at 3 of 3. The answer sets that row's flag
    // and raises the fraction from 10 to 15.
    Counters(3, 0, 0);
    answers->On<ACTIVITY_CS_AIM_PROTO>(
        {AimRecord(3, {kDone, kDone, {1, 0, 0}, kNone, kNone, kNone, kNone}, 15)});
    Aim(3, {kDone, kDone, kNone, kNone, kNone, kNone, kNone}, 10);
    auto window = UISevenDaytarget::Open();
    EXPECT_EQ(window->cashBar->self->value(), 10);
    ASSERT_TRUE(Click(ItemButton(window->listNode, 0)));
    ASSERT_TRUE(Until([&] { return Page(ItemButton(window->listNode, 0)) == 2; }));
    EXPECT_EQ(window->cashBar->self->value(), 15);
    EXPECT_EQ(window->cashBar->self->max(), 100);
}

struct GotoCase {
    const char* name;
    int type;
    const char* opens;  // a window that opens, or ""
    int video;          // a video asked for, or 0
};

std::ostream& operator<<(std::ostream& out, const GotoCase& c) {
    return out << c.name;
}

class TargetGotoTest : public SevenDayTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(TargetGotoTest, AnUnfinishedRowClosesTheWindowAndLeadsToItsFeature) {
    const GotoCase& c = GetParam();
    // A single row replaces the usual table, so item 0 is the task under test. Its goal of 99 is
    // out of reach with no counters set, which makes the tap lead to the feature instead of
    // claiming.
    Write<ActivityTaskDBWrap>("ActivityTaskDB", std::vector{AimRow(1, 1, c.type, 99, 5, 0)});
    Aim(1, {kNone, kNone, kNone, kNone, kNone, kNone, kNone});
    auto window = UISevenDaytarget::Open();
    ASSERT_TRUE(Click(ItemButton(window->listNode, 0)));
    Frames(2);
    EXPECT_FALSE(IsOpen("SevenDaytarget"));
    if (*c.opens != '\0') {
        EXPECT_TRUE(IsOpen(c.opens));
    }
    auto sent = Fresh();
    if (c.video == 0) {
        // Types without a video must send nothing at all, not merely no video request.
        EXPECT_THAT(sent, IsEmpty());
    } else {
        ASSERT_FALSE(sent.empty());
        // Unlike the cash claim, this request names no day or type.
        EXPECT_EQ(sent[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
                  R"({"id":)" + std::to_string(c.video) + R"(,"player_id":1234})");
    }
}

// The sign-in window is opened here without a sign-in record, so this case also relies on its
// opening undrawn.
const GotoCase kGotoCases[] = {
    {"SignInsOpenTheSignIn", 1, "SevenDaySign", 0},
    {"VideosAskForAVideo", 6, "", 29},
    {"LapsLeadNowhere", 2, "", 0},
    {"TheShopOnlyLogs", 7, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Types, TargetGotoTest, ::testing::ValuesIn(kGotoCases));

struct BarCase {
    // In hundredths of a percent: 1234 is shown as 12.34% and 10000 as 100%, without trailing
    // zeros.
    int rate;
    int page;
    std::string title;  // at rate 0 the toolkit's own title of the untouched bar
};

class TargetBarTest : public SevenDayTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(TargetBarTest, TheCashBarShowsTheRateInPercentOnlyWhenThereIsOne) {
    const BarCase& c = GetParam();
    Targets();
    // The fraction is 40 in every case, so the page, the title and the toast can differ only
    // because of the rate.
    Aim(1, {kNone, kNone, kNone, kNone, kNone, kNone, kNone}, 40, c.rate);
    auto window = UISevenDaytarget::Open();
    EXPECT_EQ(window->bar->selectedIndex(), c.page);
    EXPECT_EQ(window->videoBar->title->text(), c.title);
    // The bar's value is the raw rate, not the percentage. At rate 0 the bar is left untouched, so
    // its value isn't checked.
    if (c.rate != 0) {
        EXPECT_EQ(window->videoBar->self->value(), c.rate);
    }
    ASSERT_TRUE(Click(window->cashBtn->self));
    EXPECT_EQ(ToastText(),
              c.rate != 0 ? "Cash is on its way" : "Finish tasks to fill the cash bar");
}

INSTANTIATE_TEST_SUITE_P(Rates, TargetBarTest,
                         ::testing::Values(BarCase{0, 0, "0%"}, BarCase{1234, 1, "12.34%"},
                                           BarCase{10000, 1, "100%"}));

}  // namespace
}  // namespace diceboard::gametest
