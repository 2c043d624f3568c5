// The bet turntable against the loopback test server: opened by its board cell, no stake
// no request, the preview and the draw turning and braking the wheel onto the drawn
// sector frame by frame, the card and its outcome freeing the tables, a later play that
// never brakes on the last play's sector, and a drawn number that is not on the wheel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WheelWorld.h"
#include "game/board/KorvanManager.h"
#include "windows/board/ResultView.h"
#include "windows/minigames/UIWheel.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::PollUntil;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the wheel did from the start of its spin to its rest.
struct Spin {
    int runFrames = 0;    // full speed until the target was met, that frame included
    int fullFrames = 0;   // turning at full speed after it
    int brakeFrames = 0;  // turning while braking
    float metAt = -1;
    float rest = -1;
    bool rested = false;
};

class TurntableTest : public WheelWorld {
  protected:
    TurntableTest() { Record(EventEnum::OnOpenRun); }

    // The cell's opener, as the board turn calls it; the package loads from the asset root.
    std::shared_ptr<UIWheel> OpenFromCell() {
        KorvanManager::Instance().SpecialEvents(KorvanEvent::TURNTABLE, 3, 0);
        for (int i = 0; i < 10 && Wheel() == nullptr; ++i) {
            Frames(1);
        }
        return Wheel();
    }
    static std::shared_ptr<UIWheel> Wheel() {
        return PanelManager::Instance().GetPanel<UIWheel>("Wheel");
    }
    static void Stake(const std::shared_ptr<UIWheel>& wheel) {
        // A stake button of the first table selects its page.
        ASSERT_TRUE(Click(wheel->viewNode->betTable01->self->GetChild("n11")));
        ASSERT_EQ(wheel->viewNode->betTable01->ctrl->selectedIndex(), 1);
    }
    // The start press; back once the preview has started the wheel.
    static void Start(const std::shared_ptr<UIWheel>& wheel) {
        ASSERT_TRUE(Click(wheel->viewNode->startBtn->self));
        ASSERT_TRUE(PollUntil([&] { return wheel->brake.state == RunState::Runing; }));
    }
    // Steps frames until the wheel rests, at most `limit`.
    Spin Turn(const std::shared_ptr<UIWheel>& wheel, int limit = 2000) {
        Spin spin;
        for (int f = 0; f < limit && !spin.rested; ++f) {
            const RunState before = wheel->brake.state;
            Frames(1);
            const RunState after = wheel->brake.state;
            if (before == RunState::Runing) {
                ++spin.runFrames;
                if (after == RunState::WillReduce) {
                    spin.metAt = wheel->Rotation();
                }
            } else if (after == before) {
                // A braking frame turns the wheel exactly when it stays in its phase.
                ++(before == RunState::WillReduce ? spin.fullFrames : spin.brakeFrames);
            }
            spin.rested = wheel->brake.state == RunState::Result;
        }
        spin.rest = wheel->Rotation();
        return spin;
    }
    // The card opens when the result flag's transition has played.
    void WaitForCard() {
        for (int i = 0; i < 120 && Card() == nullptr; ++i) {
            Frames(1);
        }
    }
    // Closes the card with its close button, which shows after 3 s.
    void CloseCard() {
        auto card = Card();
        ASSERT_NE(card, nullptr);
        Frames(181);
        ASSERT_TRUE(Click(card->closeBtn->self));
    }
    static int SectorAt(float rotation) { return static_cast<int>(std::fmod(rotation, 360.0f)); }
};

TEST_F(TurntableTest, TheCellOpensTheWheelModalOverTheIdleBoard) {
    auto wheel = OpenFromCell();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->layer, LayerEnum::Panel);
    EXPECT_EQ(wheel->panelType, 2);
    // The turn was handed back in the same call.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnOpenRun"));
    EXPECT_EQ(wheel->numList, kTurntableNumbers);
    EXPECT_EQ(wheel->brake.tagAngle, SpinBrake::kNoTarget);
    EXPECT_EQ(wheel->viewNode->ctrl->selectedIndex(), 0);
    ASSERT_TRUE(Click(wheel->viewNode->closeBtn->self));
    EXPECT_EQ(Wheel(), nullptr);
}

TEST_F(TurntableTest, WithoutAStakeTheStartShowsTipTwoAndAsksNothing) {
    auto wheel = OpenFromCell();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(Click(wheel->viewNode->startBtn->self));
    EXPECT_EQ(ToastText(), "Place a bet before you spin.");
    EXPECT_THAT(Fresh(), IsEmpty());
    EXPECT_EQ(wheel->brake.state, RunState::Normal);
    EXPECT_TRUE(wheel->viewNode->startBtn->self->touchable());
}

TEST_F(TurntableTest, ADrawBrakesTheWheelOntoItsSectorShowsItsNumberAndOpensCardFortyThree) {
    answers->OnWay(2, DrawOf(22), PreviewOf(2, 350));  // 22 is row 4: 360 - 60
    auto wheel = OpenFromCell();
    ASSERT_NE(wheel, nullptr);
    Stake(wheel);
    Start(wheel);
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 2);
    EXPECT_FALSE(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().HasMold());
    EXPECT_FALSE(wheel->viewNode->startBtn->self->touchable());
    EXPECT_FALSE(wheel->viewNode->betTable01->self->touchable());
    EXPECT_FALSE(wheel->viewNode->betTable02->self->touchable());
    EXPECT_EQ(wheel->brake.tagAngle, 300);

    const Spin spin = Turn(wheel);
    ASSERT_TRUE(spin.rested);
    EXPECT_EQ(static_cast<int>(spin.metAt), 300);
    EXPECT_GE(spin.runFrames, 121);  // never before 2 s
    EXPECT_EQ(spin.fullFrames, 10);
    EXPECT_EQ(spin.brakeFrames, 125);
    EXPECT_NEAR(spin.rest - spin.metAt, 360.0002f, 1e-4f);
    EXPECT_EQ(SectorAt(spin.rest), 300);

    EXPECT_EQ(wheel->viewNode->ctrl->selectedIndex(), 1);
    EXPECT_EQ(wheel->viewNode->resultFlag->tagNum->text(), "22");
    EXPECT_EQ(Card(), nullptr);  // while the flag's transition plays
    WaitForCard();
    auto card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->videoId, 43);
    EXPECT_EQ(card->asker, "Wheel");
    EXPECT_EQ(card->cardCom->numText->text(), "$ 3.50");

    // Closing the card frees the tables for the next play.
    CloseCard();
    EXPECT_EQ(wheel->brake.state, RunState::Normal);
    EXPECT_EQ(wheel->viewNode->ctrl->selectedIndex(), 0);
    EXPECT_EQ(wheel->viewNode->betTable01->ctrl->selectedIndex(), 0);
    EXPECT_TRUE(wheel->viewNode->startBtn->self->touchable());
    EXPECT_TRUE(wheel->viewNode->betTable01->self->touchable());
}

TEST_F(TurntableTest, TheCardsVideoIsPaidAndTheResultWindowsConfirmationFreesTheTables) {
    answers->OnWay(2, DrawOf(1), PreviewOf(2, 120));  // row 0: met at 360
    answers->OnVideo(PaidOf(2, 120));
    auto wheel = OpenFromCell();
    ASSERT_NE(wheel, nullptr);
    Stake(wheel);
    Start(wheel);
    const Spin spin = Turn(wheel);
    ASSERT_TRUE(spin.rested);
    EXPECT_EQ(static_cast<int>(spin.metAt), 360);
    WaitForCard();
    ASSERT_NE(Card(), nullptr);
    ASSERT_TRUE(Click(Card()->getBtn->self));
    Frames(2);  // the video is granted on the next frame, then reported
    ASSERT_TRUE(PollUntil(
        [] { return PanelManager::Instance().GetPanel<ResultView>("RedResult") != nullptr; }));
    EXPECT_EQ(wheel->brake.state, RunState::Result);  // not before the payment is taken
    auto view = PanelManager::Instance().GetPanel<ResultView>("RedResult");
    ASSERT_TRUE(Click(view->get01Btn->self));
    EXPECT_EQ(wheel->brake.state, RunState::Normal);
    EXPECT_TRUE(wheel->viewNode->startBtn->self->touchable());
    auto sent = Ids(Fresh());
    EXPECT_THAT(sent, ::testing::Contains(IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()));
    EXPECT_THAT(sent, ::testing::Contains(IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>()));
}

TEST_F(TurntableTest, ALaterPlayNeverBrakesOnTheLastDrawsSector) {
    answers->OnWay(2, DrawOf(9), PreviewOf(2, 100));  // row 3: 315
    answers->OnWay(2, PreviewOf(2, 200));             // the draw comes late
    answers->Hold(DrawOf(6));                         // row 12: 180
    auto wheel = OpenFromCell();
    ASSERT_NE(wheel, nullptr);
    Stake(wheel);
    Start(wheel);
    ASSERT_TRUE(Turn(wheel).rested);
    EXPECT_EQ(SectorAt(wheel->Rotation()), 315);
    WaitForCard();
    CloseCard();

    Stake(wheel);
    Start(wheel);
    EXPECT_EQ(wheel->brake.tagAngle, SpinBrake::kNoTarget);
    EXPECT_EQ(wheel->resultData, nullptr);
    // Five seconds past the minimum, with the last sector passed every turn: full speed.
    const Spin waiting = Turn(wheel, 420);
    EXPECT_FALSE(waiting.rested);
    EXPECT_EQ(wheel->brake.state, RunState::Runing);
    EXPECT_EQ(wheel->brake.speed, 5.0f);

    Release();
    ASSERT_TRUE(PollUntil([&] { return wheel->brake.tagAngle == 180; }));
    const Spin spin = Turn(wheel);
    ASSERT_TRUE(spin.rested);
    EXPECT_EQ(spin.fullFrames, 10);
    EXPECT_EQ(spin.brakeFrames, 125);
    EXPECT_EQ(SectorAt(spin.rest), 180);
    EXPECT_EQ(wheel->viewNode->resultFlag->tagNum->text(), "6");
}

TEST_F(TurntableTest, ANumberThatIsNotOnTheWheelIsLoggedAndStillEndsInTheCard) {
    answers->OnWay(2, DrawOf(99), PreviewOf(2, 150));
    auto wheel = OpenFromCell();
    ASSERT_NE(wheel, nullptr);
    wheel->viewNode->resultFlag->tagNum->set_text("");
    Stake(wheel);
    Start(wheel);
    ASSERT_TRUE(PollUntil([&] { return wheel->resultData != nullptr; }));
    EXPECT_TRUE(log.Contains("[UIWheel] drawn number 99 is not on the wheel"));
    const Spin spin = Turn(wheel);
    ASSERT_TRUE(spin.rested);
    // It brakes wherever it is once the 2 s have passed.
    EXPECT_EQ(spin.runFrames, 121);
    EXPECT_EQ(spin.fullFrames + spin.brakeFrames, 135);
    EXPECT_EQ(wheel->viewNode->ctrl->selectedIndex(), 1);
    EXPECT_EQ(wheel->viewNode->resultFlag->tagNum->text(), "");
    auto card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->videoId, 43);
}

}  // namespace
}  // namespace diceboard::gametest
