// The lucky wheel against the loopback test server: the free spin decided at the press and
// claimed without a card, later spins ending in card 40, the wheel's rest on the kind of
// cash, the boxes from 3 and 7 spins with their puzzle card 51, and the lucky wheel and
// the turntable open at once, each taking only its own preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WheelWorld.h"
#include "game/activity/OpenManager.h"
#include "windows/board/ResultView.h"
#include "windows/minigames/UILuckSpin.h"
#include "windows/minigames/UILuckyDraw.h"
#include "windows/minigames/UIWheel.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::PollIdle;
using diceboard::testing::PollUntil;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Drives the lucky wheel, and further down the lucky draw list, by clicking their widgets against
// scripted server replies. A wheel test sends the day's record, queues replies in answers before
// the click that asks for them, presses, and steps frames until the brake reports a result. It
// then checks the widgets, the windows and the requests taken by Fresh, which returns what arrived
// since the previous call, so reading it also clears it. Replies are waited for by polling and
// wheel motion by stepping frames, which is why Press and Turn are separate steps.
class LuckSpinTest : public WheelWorld {
  protected:
    // The day's record as the server sends it.
    void Record(const ACTIVE_SC_ROTARY_PROTO& record) { Send(record); }
    static std::shared_ptr<UILuckSpin> Open() { return UILuckSpin::Open(); }
    // The spin button; back once the preview has come.
    static void Press(const std::shared_ptr<UILuckSpin>& spin) {
        ASSERT_TRUE(Click(spin->rollBtn->self));
        // Either sign ends the wait: the brake leaves Normal when a preview starts the wheel, and
        // a card covers a reply that opens one without wheel motion.
        ASSERT_TRUE(PollUntil([&] { return spin->brake.state != RunState::Normal || Card(); }));
    }
    // Frames until the wheel rests, at most `limit`; the frames it took.
    int Turn(const std::shared_ptr<UILuckSpin>& spin, int limit = 1000) {
        // Gives 0 if the wheel already rests. A return of limit can mean that it is still turning,
        // so the brake state or the card is what shows that the spin ended.
        int frames = 0;
        while (frames < limit && spin->brake.state != RunState::Result) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    static int RestAngle(const std::shared_ptr<UILuckSpin>& spin) {
        // Whole turns are dropped and the fraction is cut, not rounded: 1860.0002 gives 60, but
        // 59.9998 would give 59. A rest just short of its angle therefore fails the comparison.
        return static_cast<int>(std::fmod(spin->Rotation(), 360.0f));
    }
    static std::shared_ptr<ResultView> Result() {
        return PanelManager::Instance().GetPanel<ResultView>("RedResult");
    }
};

TEST_F(LuckSpinTest, TheBarCountsTheDaysSpinsAndTheBoxesOpenFromThreeAndSeven) {
    struct Case {
        int rotary, box1, box2;
        int page1, page2;
        bool loop1, loop2;
    };
    // The pages are 0 for a box below its spin count, 2 for one that can be claimed and 1 for one
    // already taken; the animation runs on page 2. With 7 spins and the first box taken, the pages
    // are 1 and 2 and just the second box moves.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, false, false}, {2, 0, 0, 0, 0, false, false}, {3, 0, 0, 2, 0, true, false},
        {3, 1, 0, 1, 0, false, false}, {6, 1, 0, 1, 0, false, false}, {7, 1, 0, 1, 2, false, true},
        {7, 0, 0, 2, 2, true, true},   {9, 1, 1, 1, 1, false, false},
    };
    // The window is opened before the first record, so each row has to reach it as an update. The
    // rows also go from a taken first box back to a claimable one, which shows that no page or
    // animation sticks.
    auto spin = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotary) + " spins, boxes " + std::to_string(c.box1) +
                     std::to_string(c.box2));
        Record(SpinRecord(c.rotary, 0, c.box1, c.box2));
        auto& bottom = *spin->spinBottom;
        EXPECT_EQ(bottom.progressBar->barCom->self->max(), 7);
        EXPECT_EQ(bottom.progressBar->barCom->self->value(), c.rotary);
        EXPECT_EQ(bottom.reward01->ctrl->selectedIndex(), c.page1);
        EXPECT_EQ(bottom.reward02->ctrl->selectedIndex(), c.page2);
        EXPECT_EQ(bottom.reward01Ani->playing(), c.loop1);
        EXPECT_EQ(bottom.reward02Ani->playing(), c.loop2);
    }
}

TEST_F(LuckSpinTest, TheFreeSpinIsDecidedAtThePressAndClaimedWithoutACard) {
    Record(SpinRecord(0, 1));
    // The server's record of the spin comes before its preview: no free spin left.
    answers->OnWay(1, SpinRecord(1, 0), PreviewOf(1, 80));
    answers->OnFreeSpin(PaidOf(1, 80));
    auto spin = Open();
    Press(spin);
    ASSERT_EQ(spin->brake.state, RunState::Runing);
    // The kind in the preview picks the angle, not the amount: kind 1 rests at 60 and kind 2, in
    // the next test, at 120.
    EXPECT_EQ(spin->brake.tagAngle, 60);
    // The record that came with the reply already says that no free spin is left, yet isFree still
    // holds. The choice was latched at the press; reading the record when the wheel stops would
    // turn this spin into a card.
    EXPECT_EQ(ActivityManager::Instance().Data->SpinData->daily_free_rotary(), 0);
    EXPECT_TRUE(spin->isFree);
    EXPECT_FALSE(spin->rollBtn->self->touchable());
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 1);
    EXPECT_FALSE(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().HasMold());

    Turn(spin);
    ASSERT_EQ(spin->brake.state, RunState::Result);
    EXPECT_EQ(RestAngle(spin), 60);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_FALSE(spin->isFree);  // used
    EXPECT_TRUE(PlayerManager::Instance().isShowGet);
    EXPECT_TRUE(PlayerManager::Instance().isFreeVideo);
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_ROTARY_PROTO>()));

    ASSERT_TRUE(PollUntil([] { return Result() != nullptr; }));
    EXPECT_FALSE(spin->rollBtn->self->touchable());
    ASSERT_TRUE(Click(Result()->get01Btn->self));
    EXPECT_TRUE(spin->rollBtn->self->touchable());
    EXPECT_EQ(spin->brake.state, RunState::Normal);
}

TEST_F(LuckSpinTest, ALaterSpinRestsOnItsKindAndEndsInCardForty) {
    Record(SpinRecord(1, 0));
    answers->OnWay(1, SpinRecord(2, 0), PreviewOf(2, 45));
    auto spin = Open();
    // Starting away from zero checks that the run allows for the angle the wheel stands at. Adding
    // 120 to the old 60 would rest at 180; the expected stop is 120.
    spin->wheelCom->self->set_rotation(60.0002);  // where the free spin left it
    Press(spin);
    EXPECT_FALSE(spin->isFree);
    EXPECT_EQ(spin->brake.tagAngle, 120);
    Turn(spin);
    ASSERT_EQ(spin->brake.state, RunState::Result);
    EXPECT_EQ(RestAngle(spin), 120);
    auto card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->videoId, 40);
    EXPECT_EQ(card->asker, "LuckSpin");
    EXPECT_THAT(card->args, IsEmpty());
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));

    // The spin button stays locked while the card is up.
    EXPECT_FALSE(Click(spin->rollBtn->self));
    EXPECT_THAT(Fresh(), IsEmpty());

    Frames(181);
    // The bar already reads 2 from the record that came at the press, so it is spoiled by hand; a
    // redraw on closing the card has to bring the 2 back.
    spin->spinBottom->progressBar->barCom->self->set_value(0);
    ASSERT_TRUE(Click(card->closeBtn->self));
    EXPECT_EQ(spin->spinBottom->progressBar->barCom->self->value(), 2);  // its redraw ran
    EXPECT_TRUE(spin->rollBtn->self->touchable());
    EXPECT_EQ(spin->brake.state, RunState::Normal);
}

TEST_F(LuckSpinTest, ABoxBelowItsSpinsOrClaimedShowsTipOneHundredTwentyNine) {
    Record(SpinRecord(6, 0, 1, 0));  // the first box taken, the second at 6 of 7
    auto spin = Open();
    for (auto box : {spin->spinBottom->reward01, spin->spinBottom->reward02}) {
        ASSERT_TRUE(Click(box->self));
        EXPECT_TRUE(spin->rollBtn->self->touchable());
    }
    // The first box's toast on screen, the second's waiting behind it.
    EXPECT_EQ(ToastText(), "This reward can't be claimed.");
    ASSERT_EQ(UITips::Instance()->GetData().size(), 1u);
    EXPECT_EQ(UITips::Instance()->GetData()[0].second, "This reward can't be claimed.");
    EXPECT_THAT(Fresh(), IsEmpty());
}

TEST_F(LuckSpinTest, AClaimableBoxAsksForPiecesAndItsPreviewOpensCardFiftyOneWithItsMold) {
    Record(SpinRecord(7, 0, 1, 0, 3, 10));
    answers->OnWay(5, PreviewOf(7, 2));
    auto spin = Open();
    ASSERT_TRUE(Click(spin->spinBottom->reward02->self));
    EXPECT_TRUE(spin->isAction);
    EXPECT_FALSE(spin->rollBtn->self->touchable());
    ASSERT_TRUE(PollUntil([] { return Card() != nullptr; }));
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 5);
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().mold(), 2);
    auto card = Card();
    EXPECT_EQ(card->videoId, 51);
    EXPECT_THAT(card->args, ElementsAre(2));
    EXPECT_EQ(card->eventType, KorvanEvent::Puzzles);
    EXPECT_EQ(spin->sendProto, nullptr);
    EXPECT_EQ(spin->brake.state, RunState::Normal);  // no wheel motion for a box

    // Taken: the video reports the box with the card's argument.
    answers->OnVideo(SpinRecord(7, 0, 1, 1, 5, 10), PaidOf(7, 2));
    ASSERT_TRUE(Click(card->getBtn->self));
    Frames(2);
    ASSERT_TRUE(PollUntil([] { return Result() != nullptr; }));
    auto report = Fresh();
    ASSERT_THAT(Ids(report), Contains(IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()));
    // The card's videoId goes out as id and its one argument as exp1, so the report names the
    // second box; 1234 is the player id in this test world.
    EXPECT_EQ(report[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
              R"({"id":51,"player_id":1234,"exp1":2})");
    EXPECT_EQ(spin->spinBottom->reward02->ctrl->selectedIndex(), 1);
    ASSERT_TRUE(Click(Result()->get01Btn->self));
    EXPECT_FALSE(spin->isAction);
    EXPECT_TRUE(spin->rollBtn->self->touchable());
}

TEST_F(LuckSpinTest, ABoxClaimWhileTheSpinsPreviewIsPendingIsRefused) {
    Record(SpinRecord(7, 0, 1, 0, 3, 10));  // the second box is claimable
    answers->OnWay(1, PreviewOf(2, 45));
    answers->OnWay(5, PreviewOf(7, 2));
    auto spin = Open();
    // Press is not used here because it would wait for the preview, and the second click has to
    // land while the spin's request is still unanswered.
    ASSERT_TRUE(Click(spin->rollBtn->self));
    // Click reports that the touch was delivered, not that the claim was accepted; the handler
    // refuses it. A reply for way 5 is queued all the same, so a claim let through would show up
    // below as a second request.
    ASSERT_TRUE(Click(spin->spinBottom->reward02->self));  // before the spin's preview is in
    EXPECT_FALSE(spin->isAction);
    ASSERT_TRUE(PollUntil([&] { return spin->brake.state != RunState::Normal; }));
    Turn(spin);
    auto card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->videoId, 40);
    EXPECT_EQ(card->eventType, KorvanEvent::AMZ);
    EXPECT_EQ(card->cardCom->numText->text(), CommonHelper::MoneyNormal(45, false));
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 1);
}

TEST_F(LuckSpinTest, AfterTheFreeSpinACashPreviewOfABoxIsACardNotASecondFreeClaim) {
    // Two spins plus this one make 3, so the record returned with the preview is what opens the
    // first box for the click below.
    Record(SpinRecord(2, 1));
    answers->OnWay(1, SpinRecord(3, 0), PreviewOf(1, 80));
    answers->OnFreeSpin(PaidOf(1, 80));
    answers->OnWay(5, PreviewOf(1, 30));  // the server pays the box in cash
    auto spin = Open();
    Press(spin);
    Turn(spin);
    ASSERT_TRUE(PollUntil([] { return Result() != nullptr; }));
    ASSERT_TRUE(Click(Result()->get01Btn->self));
    Fresh();

    ASSERT_TRUE(Click(spin->spinBottom->reward01->self));
    ASSERT_TRUE(PollUntil([] { return Card() != nullptr; }));
    EXPECT_EQ(Card()->videoId, 40);
    // The box's preview has the same cash kind as the free spin. Had isFree stayed set after the
    // first claim, this preview could be claimed free again instead of opening card 40.
    EXPECT_THAT(Ids(Fresh()), Not(Contains(IdOf<ACTIVE_CS_ROTARY_PROTO>())));
}

TEST_F(LuckSpinTest, WithTheTurntableOpenEachWindowTakesOnlyItsOwnPreview) {
    Record(SpinRecord(1, 0));
    answers->OnWay(1, PreviewOf(1, 60));
    // The two previews differ in kind so that a mix-up shows: the turntable's kind 2 would move
    // the lucky wheel's target from 60 to 120.
    answers->OnWay(2, DrawOf(20), PreviewOf(2, 70));
    auto spin = Open();
    LoadWheelPackage();
    auto wheel = PanelManager::Instance().ShowPanel<UIWheel>(Wheel::FUIWheel::CreateGObject(),
                                                             LayerEnum::Panel, 2);
    ASSERT_NE(wheel->viewNode, nullptr);

    Press(spin);
    EXPECT_EQ(spin->brake.state, RunState::Runing);
    PollIdle();
    EXPECT_EQ(wheel->brake.state, RunState::Normal);  // the lucky wheel's preview only

    wheel->viewNode->betTable02->ctrl->set_selectedIndex(2);
    ASSERT_TRUE(Click(wheel->viewNode->startBtn->self));
    ASSERT_TRUE(PollUntil([&] { return wheel->brake.state == RunState::Runing; }));
    // The turntable's preview neither restarted nor ended the lucky wheel's spin.
    EXPECT_EQ(spin->brake.state, RunState::Runing);
    EXPECT_EQ(spin->brake.tagAngle, 60);
    EXPECT_TRUE(spin->isSpin);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(wheel->brake.tagAngle, 345);  // 20 is row 1
}

TEST_F(LuckSpinTest, TheFeatureUnlockOpensTheWheelWhoseCloseButtonShowsAfterThreeSeconds) {
    // Counted before the window opens, since other objects may listen too; the same count after
    // closing shows that the window took its own listener away.
    const std::size_t listeners = Listeners(EventEnum::OnLuckySpin);
    OpenManager::Instance().AutoShowView(11);
    auto spin = PanelManager::Instance().GetPanel<UILuckSpin>("LuckSpin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->layer, LayerEnum::Panel);
    EXPECT_EQ(spin->panelType, 3);
    EXPECT_FALSE(spin->closeBtn->self->visible());
    // Three seconds at 60 frames a second are 180 frames. Checking at 179 and 181 leaves the exact
    // frame open by one on either side.
    Frames(179);
    EXPECT_FALSE(spin->closeBtn->self->visible());
    Frames(2);
    EXPECT_TRUE(spin->closeBtn->self->visible());
    ASSERT_TRUE(Click(spin->closeBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetPanel<UILuckSpin>("LuckSpin"), nullptr);
    EXPECT_EQ(Listeners(EventEnum::OnLuckySpin), listeners);
}

}  // namespace
}  // namespace diceboard::gametest

namespace diceboard::gametest {
namespace {

// Rates are in hundredths of a percent, so 1250 shows as 12.50%. The time of 3661 seconds is 3600
// + 60 + 1, which puts a one in each part of the countdown.
ACTIVE_SC_LOTTERY_PROTO LotteryRecord(int luckyGold, std::vector<int> rates) {
    ACTIVE_SC_LOTTERY_PROTO record;
    record.set_lucky_gold(luckyGold);
    record.set_daily_gold(3);
    record.set_daily_limit(10);
    record.set_lottery_time(3661);
    std::vector<ACTIVE_SC_LOTTERY_LIST> rows;
    for (int rate : rates) {
        ACTIVE_SC_LOTTERY_LIST row;
        row.set_rate(rate);
        rows.push_back(row);
    }
    record.set_list(std::move(rows));
    return record;
}

// Fixture for the draw list, whose rows are reached as list children with named parts. The index
// must be that of an existing row and the names must match its parts, since the lookups are used
// unchecked.
class LuckyDrawTest : public WheelWorld {
  protected:
    static std::shared_ptr<UILuckyDraw> Open() {
        return PanelManager::Instance().ShowPanel<UILuckyDraw>(
            ENAddition::FUILuckyDraw::CreateGObject(), LayerEnum::Panel, 3);
    }
    static std::shared_ptr<platform::uikit::UIComponent> Row(
        const std::shared_ptr<UILuckyDraw>& draw, int index) {
        return draw->listNode->GetChildAt(index)->asCom();
    }
    static std::string RowText(const std::shared_ptr<UILuckyDraw>& draw, int index,
                               const char* child) {
        return Row(draw, index)->GetChild(child)->asTextField()->text();
    }
};

TEST_F(LuckyDrawTest, EachRowShowsItsRateAndCountdownAndDrawsOnItsOwnNumber) {
    Send(LotteryRecord(2, {0, 1250, 10000}));
    auto draw = Open();
    EXPECT_EQ(draw->timeText->text(), "3/10");
    EXPECT_EQ(draw->luckyNum->text(), "2");
    ASSERT_EQ(draw->listNode->numItems(), 3);
    const std::vector<std::string> rates = {"0%", "12.50%", "100.00%"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto bar = Row(draw, i)->GetChild("progressBar")->asProgress();
        EXPECT_EQ(bar->max(), 100);
        EXPECT_EQ(bar->GetChild("progText")->asTextField()->text(),
                  rates[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Row(draw, i)->GetController("ctrl")->selectedIndex(), i);
        EXPECT_EQ(RowText(draw, i, "timeText"), "01h 01m 01s");
    }
    // The last row is clicked before the first, so the numbers must come from the rows themselves:
    // index 2 sends 3 and index 0 sends 1.
    ASSERT_TRUE(Click(Row(draw, 2)->GetChild("useBtn")));
    ASSERT_TRUE(Click(Row(draw, 0)->GetChild("useBtn")));
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent),
                ElementsAre(IdOf<ACTIVE_CS_LOTTERY_PROTO>(), IdOf<ACTIVE_CS_LOTTERY_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVE_CS_LOTTERY_PROTO>().mold(), 3);
    EXPECT_EQ(sent[1].As<ACTIVE_CS_LOTTERY_PROTO>().mold(), 1);

    // The record counts its time down; the rows follow once a second.
    ActivityManager::Instance().Data->lotteryBase->set_lottery_time(0);
    // The time was set on the record in place, with no message sent, so the rows' own refresh has
    // to pick it up; 61 frames are one second and a frame.
    Frames(61);
    EXPECT_EQ(RowText(draw, 1, "timeText"), "Completed");

    Send([] {
        ACTIVE_SC_LOTTERY_ADD_PROTO add;
        add.set_add_rate(250);
        return add;
    }());
    EXPECT_EQ(ToastText(), "Cash-out rate +2.50%");
}

TEST_F(LuckyDrawTest, WithoutLuckyGoldNoRowCanDraw) {
    Send(LotteryRecord(0, {500}));
    auto draw = Open();
    EXPECT_FALSE(Row(draw, 0)->GetChild("useBtn")->enabled());
    EXPECT_FALSE(Click(Row(draw, 0)->GetChild("useBtn")));
    EXPECT_THAT(Fresh(), IsEmpty());
    ASSERT_TRUE(Click(draw->closeBtn->self));
    // Zero rather than an earlier count: with this window closed, nothing else listens for the
    // event.
    EXPECT_EQ(Listeners(EventEnum::OnLottery), 0u);
}

}  // namespace
}  // namespace diceboard::gametest
