// The game room: the needle's swing frame by frame and the kind its stop asks for, the
// card of its own preview, what re-arms it, closing, and the opener of the GAMEROOM cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameWorld.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameroomTest : public MiniGameWorld {
  protected:
    static bool Press(const std::shared_ptr<UIGameroom>& room) {
        return Click(room->viewNode->startBtn->self);
    }
    static int Page(const std::shared_ptr<UIGameroom>& room) {
        return room->viewNode->startBtn->ctrl->selectedIndex();
    }
    static bool Touchable(const std::shared_ptr<UIGameroom>& room) {
        return room->viewNode->startBtn->self->touchable();
    }
    // Start, `frames` of swing, stop, and the second of wait: the request it sent.
    ACTIVE_CS_EXPECT_MONEY_PROTO Play(const std::shared_ptr<UIGameroom>& room, int frames) {
        EXPECT_TRUE(Press(room));
        Step(frames);
        EXPECT_TRUE(Press(room));
        Step(62);  // the stop frame, then a second of game time
        auto sent = Fresh();
        EXPECT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
        return sent.empty() ? ACTIVE_CS_EXPECT_MONEY_PROTO{}
                            : sent.back().As<ACTIVE_CS_EXPECT_MONEY_PROTO>();
    }
};

struct NeedleCase {
    int frames;   // of swing before the stop press
    float angle;  // where the needle stands
    int mold;     // the kind its zone asks for
};

class NeedleTest : public GameroomTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleTest, TheStopAngleDecidesTheKind) {
    const NeedleCase c = GetParam();
    auto room = OpenGameroom();
    auto request = Play(room, c.frames);
    EXPECT_EQ(room->Rotation(), c.angle);
    EXPECT_EQ(request.way(), 4);
    ASSERT_TRUE(request.HasMold());
    EXPECT_EQ(request.mold(), c.mold);
    EXPECT_EQ(room->state, RunState::Result);
}

// From the rest at 0 the needle steps 8 degrees a frame to 88, turns back to -88, and
// turns again; the zones change at -68, -34, 0, 34 and 68 degrees.
INSTANTIATE_TEST_SUITE_P(
    Swing, NeedleTest,
    ::testing::Values(NeedleCase{0, 0, 1},  // stopped before its first step
                      NeedleCase{1, 8, 1}, NeedleCase{4, 32, 1}, NeedleCase{5, 40, 2},
                      NeedleCase{8, 64, 2}, NeedleCase{9, 72, 1}, NeedleCase{11, 88, 1},
                      NeedleCase{12, 80, 1},  // turned back at 88
                      NeedleCase{18, 32, 1}, NeedleCase{22, 0, 1}, NeedleCase{23, -8, 2},
                      NeedleCase{26, -32, 2}, NeedleCase{27, -40, 1}, NeedleCase{30, -64, 1},
                      NeedleCase{31, -72, 2}, NeedleCase{33, -88, 2},
                      NeedleCase{34, -80, 2},  // turned back at -88
                      NeedleCase{37, -56, 1}, NeedleCase{44, 0, 1}, NeedleCase{45, 8, 1}));

TEST_F(GameroomTest, TheKindComesOnlyASecondAfterTheStopAndTheButtonLocks) {
    auto room = OpenGameroom();
    ASSERT_TRUE(Press(room));
    EXPECT_EQ(Page(room), 1);
    EXPECT_TRUE(Touchable(room));
    Step(3);
    ASSERT_TRUE(Press(room));
    EXPECT_EQ(room->state, RunState::Reduce);
    EXPECT_FALSE(Touchable(room));
    EXPECT_FALSE(Press(room));
    Step(60);
    EXPECT_THAT(Fresh(), IsEmpty());
    EXPECT_EQ(room->Rotation(), 24.0f);  // it stopped where it was
    Step(2);
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(Page(room), 0);
    EXPECT_TRUE(PlayerManager::Instance().isShowGet);
}

TEST_F(GameroomTest, ItsPreviewOpensCard45AndTheRewardReArmsTheStart) {
    auto room = OpenGameroom();
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(PreviewOf(2, 1800));
    Play(room, 6);
    ASSERT_TRUE(Arrived([] { return Card() != nullptr; }));
    auto card = Card();
    EXPECT_EQ(card->videoId, 45);
    EXPECT_EQ(card->asker, "Gameroom");
    EXPECT_EQ(card->cardCom->numText->text(), CommonHelper::MoneyNormal(1800, false));
    EXPECT_FALSE(Touchable(room));

    EventManager::Instance().TriggerEvent(EventEnum::OnMoneyAdd);
    EXPECT_TRUE(Touchable(room));
    EXPECT_EQ(Page(room), 0);
    EXPECT_TRUE(Press(room));  // a new swing
    EXPECT_EQ(room->state, RunState::Runing);
}

TEST_F(GameroomTest, ClosingItsCardResetsTheRoomAndAnotherCardsCloseDoesNot) {
    auto room = OpenGameroom();
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(PreviewOf(1, 900));
    Play(room, 2);
    ASSERT_TRUE(Arrived([] { return Card() != nullptr; }));
    EXPECT_FALSE(Touchable(room));

    EventManager::Instance().TriggerEvent(EventEnum::OnMoneyEventClose, std::string("Slot"));
    EXPECT_FALSE(Touchable(room));
    Step(190);  // the card's close button shows after 3 s
    ASSERT_TRUE(Click(Card()->closeBtn->self));
    EXPECT_TRUE(Touchable(room));
    EXPECT_EQ(room->state, RunState::Normal);
    EXPECT_EQ(Page(room), 0);
}

TEST_F(GameroomTest, ThePreviewOfAnotherSourceOpensNoCard) {
    auto room = OpenGameroom();
    RewardFlow::Instance().Ask(RewardFlow::kCashCell, 2);
    Send(PreviewOf(2, 400));
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(room->state, RunState::Normal);
}

TEST_F(GameroomTest, ClosingWhileTheNeedleSwingsTakesItsFramesAndListenersAlong) {
    const auto adds = Listeners(EventEnum::OnMoneyAdd);
    const auto closes = Listeners(EventEnum::OnMoneyEventClose);
    std::weak_ptr<UIGameroom> weak;
    {
        auto room = OpenGameroom();
        weak = room;
        ASSERT_TRUE(Press(room));
        Step(3);
        ASSERT_TRUE(Click(room->viewNode->closeBtn->self));
        EXPECT_FALSE(Open(room));
    }
    EXPECT_EQ(Listeners(EventEnum::OnMoneyAdd), adds);
    EXPECT_EQ(Listeners(EventEnum::OnMoneyEventClose), closes);
    platform::LogCapture log;
    Step(5);
    EXPECT_FALSE(log.Contains("delegate called after its target was destroyed"));
    RewardFlow::Instance().Ask(RewardFlow::kGameroom, 1);
    Send(PreviewOf(1, 400));
    EXPECT_TRUE(log.Contains("the reward preview for Gameroom came after it closed"));
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(GameroomTest, TheGameroomCellOpensTheRoomBesideAnIdleBoard) {
    UIPackageManager::Instance().RemovePackage("Gameroom");
    Record(EventEnum::OnOpenRun);
    KorvanManager::Instance().SpecialEvents(KorvanEvent::GAMEROOM, 2, 0);
    EXPECT_THAT(events, ElementsAre("OnOpenRun"));
    ASSERT_GE(StepUntil([] { return PanelManager::Instance().GetFUI("Gameroom") != nullptr; }, 60),
              0);
    auto room = PanelManager::Instance().GetPanel<UIGameroom>("Gameroom");
    EXPECT_EQ(room->layer, LayerEnum::Panel);
    EXPECT_EQ(room->panelType, 2);
    EXPECT_EQ(room->state, RunState::Normal);
}

// Both preview-taking windows at once: each request's answer reaches its own window.
TEST_F(GameroomTest, TwoWindowsOpenAtOnceEachGetOnlyTheirOwnPreview) {
    auto slot = OpenSlot();
    auto room = OpenGameroom();
    Record(EventEnum::OnTigerStart);
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(Reels(1, 3, 5), PreviewOf(1, 700));
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(PreviewOf(2, 1900));

    ASSERT_TRUE(Click(slot->viewNode->startBtn->self));
    EXPECT_EQ(Fresh()[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 3);
    ASSERT_TRUE(
        Arrived([] { return PlayEventManager::Instance().TigerData->State == RunState::Runing; }));
    // The slot's preview opened no card in the room.
    EXPECT_EQ(Card(), nullptr);
    Play(room, 5);
    ASSERT_TRUE(Arrived([] { return Card() != nullptr; }));
    auto roomCard = Card();
    EXPECT_EQ(roomCard->videoId, 45);
    EXPECT_EQ(roomCard->asker, "Gameroom");
    EXPECT_EQ(roomCard->cardCom->numText->text(), CommonHelper::MoneyNormal(1900, false));
    // The room's preview started no second spin.
    EXPECT_THAT(events, ElementsAre("OnTigerStart"));

    // The room's card is closed while the reels still run; the room alone resets.
    roomCard->OnClickClose();
    EXPECT_EQ(room->state, RunState::Normal);
    EXPECT_TRUE(room->viewNode->startBtn->self->touchable());
    EXPECT_NE(PlayEventManager::Instance().TigerData->State, RunState::Normal);

    // The slot's card, when its reels stop, shows the slot's own preview.
    ASSERT_GE(StepUntil([] { return Card() != nullptr; }), 0);
    auto slotCard = Card();
    EXPECT_EQ(slotCard->videoId, 44);
    EXPECT_EQ(slotCard->asker, "Slot");
    EXPECT_EQ(slotCard->cardCom->numText->text(), CommonHelper::MoneyNormal(700, false));
}

}  // namespace
}  // namespace diceboard::gametest
