// The slot machine: the reels' single-precision motion and where they stop, the mended
// missing symbol, the spin that only the slot's own preview starts, the whole reward flow
// against the loopback server, and the opener of the TIGER cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameWorld.h"
#include "game/board/MiniGameMotion.h"
#include "platform/uikit/UIButton.h"
#include "shell/GameLoop.h"
#include "windows/board/ResultView.h"
#include "windows/common/UIExplain.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SlotTest : public MiniGameWorld {
  protected:
    SlotTest() {
        for (EventName<> e : std::initializer_list<EventName<>>{
                 EventEnum::OnTigerStart, EventEnum::OnTigerReduce, EventEnum::OnTigerStop}) {
            Record(e);
        }
    }

    static TigerData& Tiger() { return *PlayEventManager::Instance().TigerData; }
    static BeltComponent& Reel(const std::shared_ptr<UISlot>& slot, int i) {
        return *slot->mathine->beltList.at(static_cast<std::size_t>(i));
    }
    // The draw and the preview as the server's connection hands them on.
    void Draw(int one, int two, int three) { Send(Reels(one, two, three)); }
    void Preview(int mold, int add) { Send(PreviewOf(mold, add)); }
    static ACTIVE_SC_TIGER_JACKPOT_PROTO Jackpot(int amount) {
        ACTIVE_SC_TIGER_JACKPOT_PROTO jackpot;
        jackpot.set_jackpot(amount);
        return jackpot;
    }
    // The start button, and the preview the slot asked for.
    void Spin(const std::shared_ptr<UISlot>& slot, int mold = 1, int add = 100) {
        ASSERT_TRUE(Click(slot->viewNode->startBtn->self));
        Preview(mold, add);
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    static float ResultY(const BeltComponent& reel) {
        return static_cast<float>(reel.gridList[static_cast<std::size_t>(reel.resultTag)]->y());
    }
};

TEST_F(SlotTest, TheBrakingLineIsWorkedOutInSinglePrecision) {
    EXPECT_EQ(MiniGameMotion::BrakingLine(187.0f, 25.0f, 0.2f), -1362.9970703125f);
    EXPECT_EQ(MiniGameMotion::ReelStep(24.8f), 24);
    EXPECT_EQ(MiniGameMotion::ReelStep(0.99f), 0);
}

TEST_F(SlotTest, ALongStripRunsFullSpeedToTheLineThenBrakes1476PixelsIn125Frames) {
    std::vector<TigerListDB> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(StripRow(i + 1, i + 1, i + 1, i + 1));
    }
    Write<TigerListDBWrap>("TigerListDB", rows);
    auto slot = OpenSlot();
    Draw(1, 1, 1);
    Spin(slot);
    BeltComponent& reel = Reel(slot, 0);
    ASSERT_EQ(StepUntil([&] { return reel.state == 1; }), 1);  // icon 1 wraps at once
    // Re-laid with the result on top of the strip, 111 apart.
    EXPECT_EQ(ResultY(reel), 223.0f - 111.0f * 39);
    EXPECT_EQ(reel.reduceDis, -1362.9970703125f);

    const int full = StepUntil([&] { return reel.speed < 25.0f; });
    EXPECT_GT(full, 1);  // beyond the line the result first travels at full speed
    // The first braking frame has run; its move was already slower.
    const float start = ResultY(reel) - static_cast<float>(MiniGameMotion::ReelStep(reel.speed));
    EXPECT_EQ(start, -1356.0f);
    const int braking = StepUntil([&] { return reel.state == 2; });
    EXPECT_EQ(braking + 1, 125);
    EXPECT_EQ(ResultY(reel) - start, 1476.0f);
    EXPECT_THAT(events, ElementsAre("OnTigerStart", "OnTigerReduce"));
}

struct StopCase {
    int symbol;      // drawn on reel 1
    int resultTag;   // its first place in the strip
    int brakeFrame;  // the frame of the spin in which its icon first wraps to the top
};

class SlotStopTest : public SlotTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SlotStopTest, EverySymbolStopsAtOnePlaceAfterItsWrapAnd125FramesOfBraking) {
    const StopCase c = GetParam();
    auto slot = OpenSlot();
    Draw(c.symbol, 3, 5);
    Spin(slot);
    BeltComponent& reel = Reel(slot, 0);
    EXPECT_EQ(reel.resultTag, c.resultTag);
    EXPECT_EQ(StepUntil([&] { return reel.state == 1; }), c.brakeFrame);
    EXPECT_EQ(StepUntil([&] { return reel.state == 2; }), 125);
    EXPECT_EQ(Tiger().State, RunState::Reduce);
    // The strip's length alone decides where the result stops.
    EXPECT_EQ(ResultY(reel), -422.0f);
    Step(1);
    EXPECT_EQ(reel.state, 3);
    Step(40);
    EXPECT_EQ(reel.owner->gridNode->self->y(), -81.0);
}

INSTANTIATE_TEST_SUITE_P(Symbols, SlotStopTest,
                         ::testing::Values(StopCase{1, 0, 1},     // wraps in the first frame
                                           StopCase{2, 1, 5},     // the strip's second
                                           StopCase{4, 3, 14},    // 111 * 3 / 25 frames on
                                           StopCase{8, 7, 32}));  // its only place

TEST_F(SlotTest, TheLastReelsSettleEndsTheSpinAndTheLightPlays) {
    auto slot = OpenSlot();
    Draw(2, 7, 1);
    Spin(slot);
    EXPECT_EQ(Tiger().State, RunState::Runing);
    ASSERT_GE(StepUntil([&] { return Count("OnTigerStop") == 1; }), 0);
    EXPECT_EQ(Tiger().State, RunState::Normal);
    EXPECT_EQ(Count("OnTigerReduce"), 1);  // reel 0 alone reports its stop
    for (int i = 0; i < 3; ++i) {
        const auto& reel = Reel(slot, i);
        EXPECT_EQ(reel.iconList[static_cast<std::size_t>(reel.resultTag)], i == 0   ? 2
                                                                           : i == 1 ? 7
                                                                                    : 1);
        EXPECT_FALSE(reel.isData);
    }
    EXPECT_TRUE(slot->viewNode->starlight->visible());
    EXPECT_TRUE(slot->viewNode->starlight->playing());
    EXPECT_EQ(slot->viewNode->starlight->animationName(), "animation");
}

TEST_F(SlotTest, ASymbolMissingFromAStripIsLoggedAndTheReelStopsAtItsFirstSymbol) {
    auto slot = OpenSlot();
    platform::LogCapture log;
    Draw(9, 3, 5);  // reel 1 runs 1..8
    EXPECT_TRUE(log.Contains("reel 1 has no symbol 9"));
    Spin(slot);
    BeltComponent& reel = Reel(slot, 0);
    EXPECT_EQ(reel.resultTag, 0);
    ASSERT_GE(StepUntil([&] { return Count("OnTigerStop") == 1; }), 0);
    EXPECT_EQ(reel.state, 3);
    EXPECT_EQ(static_cast<float>(reel.gridList[0]->y()), -422.0f);
}

TEST_F(SlotTest, WithoutADrawTheReelsKeepSpinningAndADrawBeforeTheStartIsKept) {
    auto slot = OpenSlot();
    Spin(slot);
    Step(600);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Reel(slot, i).state, 0);
        EXPECT_EQ(Reel(slot, i).speed, 25.0f);
    }
    Draw(1, 3, 5);
    ASSERT_GE(StepUntil([&] { return Count("OnTigerStop") == 1; }), 0);

    // The next draw comes before the next start: each reel brakes at its first wrap.
    Draw(1, 3, 5);
    ASSERT_GE(StepUntil([&] { return slot->viewNode->startBtn->self->touchable(); }), 0);
    Spin(slot);
    EXPECT_EQ(StepUntil([&] { return Reel(slot, 0).state == 1; }), 1);
}

TEST_F(SlotTest, APreviewWhileTheReelsRunIsIgnored) {
    auto slot = OpenSlot();
    Spin(slot);
    Step(10);
    const float speed = Reel(slot, 2).speed;
    const double y = Reel(slot, 2).gridList[0]->y();
    EXPECT_FALSE(Click(slot->viewNode->startBtn->self));  // locked while it runs
    RewardFlow::Instance().Ask(RewardFlow::kSlot);        // a second request, answered
    Preview(1, 50);
    EXPECT_EQ(Count("OnTigerStart"), 1);
    EXPECT_EQ(Reel(slot, 2).speed, speed);
    EXPECT_EQ(Reel(slot, 2).gridList[0]->y(), y);
}

TEST_F(SlotTest, OnlyTheSlotsOwnPreviewSpinsIt) {
    auto slot = OpenSlot();
    platform::LogCapture log;
    // A cash cell's preview, and one nobody asked for.
    RewardFlow::Instance().Ask(RewardFlow::kCashCell, 1);
    Preview(1, 300);
    Preview(2, 400);
    EXPECT_TRUE(log.Contains("a reward preview nobody asked for"));
    EXPECT_EQ(Tiger().State, RunState::None);
    EXPECT_FALSE(Reel(slot, 0).isRun);
    EXPECT_THAT(events, IsEmpty());
    Spin(slot);
    EXPECT_EQ(Tiger().State, RunState::Runing);
    EXPECT_THAT(events, ElementsAre("OnTigerStart"));
}

TEST_F(SlotTest, TheJackpotAndTheBestWinAreShownAtOnceAndOnTheirMessages) {
    Send(Jackpot(52000));
    auto slot = OpenSlot();
    auto& machine = *slot->viewNode->slotMachine;
    auto& notice = *slot->viewNode->notice;
    EXPECT_EQ(machine.jackpotText->text(), "52000");
    const std::string laidOut = notice.winnersText->text();
    ACTIVE_SC_TIGER_MAX_PROTO best;
    best.set_name("Mira");
    best.set_amz(1250);
    Send(best);
    EXPECT_NE(laidOut, notice.winnersText->text());
    EXPECT_EQ(notice.winnersText->text(), "ID:Mira");
    EXPECT_EQ(notice.bonusText->text(), "1250");
    Send(Jackpot(0));
    EXPECT_EQ(machine.jackpotText->text(), "0");
}

TEST_F(SlotTest, TheExplanationDimsTheMatteUntilItCloses) {
    auto slot = OpenSlot();
    auto matte = std::dynamic_pointer_cast<MaskComponent>(slot->maskNode);
    ASSERT_NE(matte, nullptr);
    ASSERT_TRUE(Click(slot->viewNode->explainBtn->self));
    EXPECT_EQ(matte->ctrl->selectedIndex(), 1);
    auto box = PanelManager::Instance().GetPanel<UIExplain>("Explain");
    ASSERT_NE(box, nullptr);
    box->OnClickClose();
    EXPECT_EQ(matte->ctrl->selectedIndex(), 0);
}

TEST_F(SlotTest, ClosingMidSpinTakesTheReelsListenersAndFrameHookAlong) {
    auto slot = OpenSlot();
    Spin(slot);
    Step(5);
    std::weak_ptr<MachineComponent> machine = slot->mathine;
    ASSERT_TRUE(Click(slot->viewNode->closeBtn->self));
    EXPECT_FALSE(Open(slot));
    EXPECT_EQ(Listeners(EventEnum::OnTigerDataBack), 0u);
    EXPECT_EQ(Listeners(EventEnum::OnTigerStop), 1u);  // the test's own
    EXPECT_EQ(Listeners(EventEnum::OnJackpot), 0u);
    platform::LogCapture log;
    Step(2);
    Draw(1, 3, 5);
    EXPECT_FALSE(log.Contains("delegate called after its target was destroyed"));
    // A preview it asked for arrives after it has gone.
    RewardFlow::Instance().Ask(RewardFlow::kSlot);
    Preview(1, 100);
    EXPECT_TRUE(log.Contains("the reward preview for Slot came after it closed"));
    EXPECT_EQ(Card(), nullptr);
}

// The whole spin against the loopback server: request, draw and preview, the reels, the
// card and its video, the result window and the claim, and the start button again.
class SlotServerTest : public SlotTest {
  protected:
    SlotServerTest() {
        auto& player = PlayerManager::Instance();
        player.IconAdFlag = 1;
        player.IconAdVideoNum = 20;
        auto counters = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        counters->set_total_video(21);
        ActivityManager::Instance().Data->baseData = counters;
    }
};

TEST_F(SlotServerTest, ASpinPaysThroughTheCardTheVideoAndTheResultWindow) {
    auto main = OpenRewardMain();
    auto slot = OpenSlot();
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(Reels(4, 5, 7), PreviewOf(1, 2500));
    ACTIVE_SC_MONEY_ADD_PROTO paid;
    paid.set_mold(1);
    paid.set_add(2500);
    answers->On<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(paid);

    ASSERT_TRUE(Click(slot->viewNode->startBtn->self));
    EXPECT_FALSE(slot->viewNode->startBtn->self->touchable());
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    auto request = sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(request.way(), 3);
    EXPECT_FALSE(request.HasMold());

    ASSERT_TRUE(Arrived([&] { return Tiger().State == RunState::Runing; }));
    // Symbol 4 is reel 1's fourth, 5 reel 2's fourth, 7 reel 3's seventh: each brakes after
    // its icon's first wrap, 125 frames long.
    const std::vector<int> wraps = {14, 14, 27};
    std::vector<int> stops(3, -1);
    for (int frame = 1; frame <= 400 && Count("OnTigerStop") == 0; ++frame) {
        Step();
        for (int i = 0; i < 3; ++i) {
            if (stops[static_cast<std::size_t>(i)] < 0 && Reel(slot, i).state >= 2) {
                stops[static_cast<std::size_t>(i)] = frame;
            }
        }
    }
    EXPECT_THAT(stops, ElementsAre(wraps[0] + 125, wraps[1] + 125, wraps[2] + 125));
    EXPECT_EQ(Tiger().State, RunState::Normal);

    // The star light, then the card with the preview's amount and the cash icon advert.
    platform::LogCapture log;
    const int light = StepUntil([&] { return Card() != nullptr; });
    EXPECT_EQ(light, 90);  // the light's 1.5 s
    auto card = Card();
    EXPECT_EQ(card->videoId, 44);
    EXPECT_EQ(card->asker, "Slot");
    EXPECT_EQ(card->cardCom->numText->text(), CommonHelper::MoneyNormal(2500, false));
    EXPECT_TRUE(log.Contains("ShowIconAd  8085"));
    EXPECT_FALSE(slot->viewNode->startBtn->self->touchable());
    Step(29);
    EXPECT_FALSE(slot->viewNode->startBtn->self->touchable());
    Step(1);
    EXPECT_TRUE(slot->viewNode->startBtn->self->touchable());  // 0.5 s after the light
    EXPECT_FALSE(slot->viewNode->starlight->visible());

    // Take: the video of placement 44 is reported, the payment opens the result window.
    ASSERT_TRUE(Click(card->getBtn->self));
    ASSERT_GE(StepUntil([&] { return PanelManager::Instance().GetFUI("RedResult") != nullptr; }),
              0);
    sent = Fresh();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].id, IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>());
    EXPECT_THAT(sent[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
                ::testing::HasSubstr("\"id\":44"));
    auto result =
        std::dynamic_pointer_cast<ResultView>(PanelManager::Instance().GetFUI("RedResult"));
    ASSERT_NE(result, nullptr);

    // Confirm: the claim, ten icons to the money bar.
    ASSERT_TRUE(Click(result->get01Btn->self));
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>()));
    EXPECT_EQ(Icons().size(), 10u);

    // The next spin asks again.
    ASSERT_TRUE(Click(slot->viewNode->startBtn->self));
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
}

TEST_F(SlotTest, TheTigerCellOpensTheSlotBesideAnIdleBoard) {
    UIPackageManager::Instance().RemovePackage("Slot");
    Record(EventEnum::OnOpenRun);
    KorvanManager::Instance().SpecialEvents(KorvanEvent::TIGER, 4, 0);
    EXPECT_THAT(events, ElementsAre("OnOpenRun"));  // the turn is handed back at once
    ASSERT_GE(StepUntil([] { return PanelManager::Instance().GetFUI("Slot") != nullptr; }, 60), 0);
    auto slot = PanelManager::Instance().GetPanel<UISlot>("Slot");
    EXPECT_EQ(slot->layer, LayerEnum::Panel);
    EXPECT_EQ(slot->panelType, 2);
    EXPECT_EQ(Tiger().State, RunState::None);
}

}  // namespace
}  // namespace diceboard::gametest
