// The reward preview card: its kind from the preview's mold, the balance bar and texts,
// the close button after 3 s and what closing drops, the video claim, the icon advert of
// a cash card, and a card that was asked for nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "RewardWorld.h"
#include "windows/board/NewUIMoneyEvent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture stands in for the board, which opens the card and listens for its closing. A test
// stores a preview with Preview, opens the card and calls SetData, which reads that preview; then
// it presses buttons or runs frames and checks the card, the players' flags and the recorded close
// events.
class MoneyEventTest : public RewardWorld {
  protected:
    // The default suits the plain tests; the advert fixture below passes true to get the recording
    // transport.
    explicit MoneyEventTest(bool withTransport = false) : RewardWorld(withTransport) {
        EventManager::Instance().AddEventListener(
            EventEnum::OnMoneyEventClose,
            platform::Delegate<void(std::string)>::Lambda(
                [this](std::string asker) { closes.push_back(asker); }));
    }

    // A card counts as closed both when it has let go of its node and when the node it still holds
    // is disposed.
    static bool IsOpen(const std::shared_ptr<NewUIMoneyEvent>& card) {
        return card->NodeGO != nullptr && !card->NodeGO->isDisposed();
    }

    // The asker named by each close event, in order; an empty string is a card opened from the
    // board.
    std::vector<std::string> closes;
};

// One row of the kind table: mold, add and vid go in, the rest is what the card must show. A vid
// of 0 leaves the choice of video to the card.
struct KindCase {
    const char* name;
    int mold;
    int add;
    int vid;
    KorvanEvent kind;
    int page;
    double value, max;
    std::string progress;
    bool described;
    std::string description;
    std::string amount;
    int video;
};

TEST_F(MoneyEventTest, TheCardsKindFollowsThePreviewsMold) {
    const KindCase cases[] = {
        {"PP", 1, 150, 0, KorvanEvent::PP, 0, 5, 10, "$ 5.00/$ 10.00", true,
         "Reach $ 10.00 to cash out", "$ 1.50", 47},
        {"a mold of 5 is a PP card", 5, 150, 0, KorvanEvent::PP, 0, 5, 10, "$ 5.00/$ 10.00", true,
         "Reach $ 10.00 to cash out", "$ 1.50", 47},
        {"the opener's video wins", 5, 150, 44, KorvanEvent::PP, 0, 5, 10, "$ 5.00/$ 10.00", true,
         "Reach $ 10.00 to cash out", "$ 1.50", 44},
        {"AMZ", 2, 2500, 0, KorvanEvent::AMZ, 1, 120, 200, "$ 120.00/$ 200.00", true,
         "Reach $ 200.00 to cash out", "$ 25.00", 48},
        {"dice keep the page and bar at nothing", 3, 2, 0, KorvanEvent::Dice, 2, 0, 10,
         "$ 0.00/$ 10.00", true, "", "2", 48},
        {"puzzle pieces", 7, 1, 53, KorvanEvent::Puzzles, 2, 3, 10, "3/10", false, "", "1", 53},
    };
    // Money is held in hundredths: 500 shows as $ 5.00 on the PP bar and 12000 as $ 120.00 on the
    // AMZ bar. Likewise an add of 150 reads $ 1.50, while dice and puzzle pieces are plain counts.
    Balances(500, 12000);
    Puzzles(3, 10);
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetData raises this flag, so it is lowered for each row; otherwise the check at the end
        // would pass on the value left by the row before.
        PlayerManager::Instance().isShowGet = false;
        Preview(c.mold, c.add);
        auto card = NewUIMoneyEvent::Open();
        card->cardCom->receive_icon->set_selectedIndex(2);  // dice must leave it there
        card->SetData(c.vid, nullptr, {});
        EXPECT_EQ(card->eventType, c.kind);
        // With vid 0 the PP card takes video 47, and AMZ and dice take 48. A number from the
        // opener replaces these, as 44 does in the third row.
        EXPECT_EQ(card->videoId, c.video);
        EXPECT_EQ(card->cardCom->receive_icon->selectedIndex(), c.page);
        EXPECT_EQ(card->moneyBar->self->value(), c.value);
        EXPECT_EQ(card->moneyBar->self->max(), c.max);
        EXPECT_EQ(card->moneyBar->progText->text(), c.progress);
        EXPECT_EQ(card->descText->self->visible(), c.described);
        EXPECT_EQ(card->descText->descText->text(), c.description);
        EXPECT_EQ(card->cardCom->numText->text(), c.amount);
        EXPECT_EQ(card->cardCom->prizeIcon->url(), c.kind == KorvanEvent::Dice ? "ui://Icon/3" : "");
        EXPECT_TRUE(PlayerManager::Instance().isShowGet);
        card->RemoveSelf();
    }
}

TEST_F(MoneyEventTest, TheCloseButtonComesAfterThreeSecondsAndDropsThePreview) {
    Preview(1, 150);
    int closedWithout = 0;
    auto card = NewUIMoneyEvent::Open();
    // The callback runs when the player closes the card without claiming, so the counter must
    // reach 1 on the close press.
    card->SetData(47, [&] { ++closedWithout; }, {});
    EXPECT_FALSE(card->closeBtn->self->visible());
    EXPECT_FALSE(Click(card->closeBtn->self));  // hidden: no press
    Frames(174);                                 // 2.9 s
    EXPECT_FALSE(card->closeBtn->self->visible());
    // 174 + 12 = 186 frames are 3.1 s, just past the 3 s at which the button appears.
    Frames(12);
    ASSERT_TRUE(card->closeBtn->self->visible());
    ASSERT_TRUE(Click(card->closeBtn->self));
    EXPECT_EQ(closedWithout, 1);
    EXPECT_FALSE(IsOpen(card));
    // Refusing the card gives the preview up and ends the pending claim, so neither can affect the
    // next card.
    EXPECT_EQ(PlayerManager::Instance().Data->preViewData, nullptr);
    EXPECT_FALSE(PlayerManager::Instance().isShowGet);
    EXPECT_THAT(closes, ElementsAre(""));           // the board asked
    EXPECT_EQ(VideoManager::Instance().insertTime, 1);  // counts toward an interstitial
}

TEST_F(MoneyEventTest, AClosedCardTellsOnlyTheWindowThatAskedForIt) {
    Preview(3, 2);
    auto card = NewUIMoneyEvent::Open();
    card->SetData(45, nullptr, {}, "Gameroom");
    EXPECT_EQ(card->asker, "Gameroom");
    // 190 frames are about 3.2 s, enough for the close button to be there.
    Frames(190);
    ASSERT_TRUE(Click(card->closeBtn->self));
    EXPECT_THAT(closes, ElementsAre("Gameroom"));
}

TEST_F(MoneyEventTest, TheGetButtonAsksForTheVideoAndTheCardLeavesWhenItIsGranted) {
    Preview(2, 2500);
    auto card = NewUIMoneyEvent::Open();
    // The list holds the arguments for the video; they must reach VideoManager unchanged and in
    // order.
    card->SetData(44, nullptr, {7, 9});
    // SetData has already raised the flag; it is lowered here so that the check below proves the
    // press raises it too.
    PlayerManager::Instance().isShowGet = false;
    ASSERT_TRUE(Click(card->getBtn->self));
    EXPECT_TRUE(PlayerManager::Instance().isShowGet);
    ASSERT_TRUE(VideoManager::Instance().curData.has_value());
    EXPECT_EQ(VideoManager::Instance().curData->id(), 44);
    EXPECT_THAT(VideoManager::Instance().args, ElementsAre(7, 9));
    EXPECT_TRUE(IsOpen(card));
    // The grant arrives within these two frames, and the card removes itself only then, not on the
    // press.
    Frames(2);
    EXPECT_FALSE(IsOpen(card));
    // The preview stays for the reward that follows; the card did not close as a refusal.
    EXPECT_NE(PlayerManager::Instance().Data->preViewData, nullptr);
    EXPECT_THAT(closes, IsEmpty());
}

TEST_F(MoneyEventTest, OnlyAPPCardReportsTheClick) {
    Preview(2, 100);
    auto amz = NewUIMoneyEvent::Open();
    amz->SetData(0, nullptr, {});
    Click(amz->getBtn->self);
    EXPECT_EQ(log.Count("LogEvent name stuff_click"), 0);
    // Lets the granted video take the first card away before the second one opens.
    Frames(2);
    Preview(1, 100);
    auto pp = NewUIMoneyEvent::Open();
    pp->SetData(0, nullptr, {});
    Click(pp->getBtn->self);
    EXPECT_EQ(log.Count("LogEvent name stuff_click"), 1);
}

TEST_F(MoneyEventTest, ACardWithoutAPreviewIsLoggedAndClosedWithNoClaimPending) {
    PlayerManager::Instance().Data->preViewData = nullptr;
    auto card = NewUIMoneyEvent::Open();
    card->SetData(44, nullptr, {}, "Slot");
    EXPECT_TRUE(log.Contains("[NewUIMoneyEvent] no reward preview for Slot"));
    EXPECT_FALSE(IsOpen(card));
    // A flag left raised here would announce a claim that no card is open to finish.
    EXPECT_FALSE(PlayerManager::Instance().isShowGet);
    EXPECT_EQ(PanelManager::Instance().GetFUI("MoneyEvent"), nullptr);
}

TEST_F(MoneyEventTest, ThePrizeAppearsAtTheLightsIconEvent) {
    Preview(1, 100);
    auto card = NewUIMoneyEvent::Open();
    card->SetData(0, nullptr, {});
    // The amount is there at once, but the icon waits for an event inside the light's animation,
    // which has come by frame 40, about 0.67 s. After that the light plays "spin".
    EXPECT_FALSE(card->cardCom->prizeIcon->visible());
    EXPECT_EQ(card->cardCom->numText->text(), "$ 1.00");
    Frames(40);
    EXPECT_TRUE(card->cardCom->prizeIcon->visible());
    EXPECT_EQ(card->cardCom->lightAni->animationName(), "spin");
}

// The phone's plug-in over a recording transport, with icon adverts allowed and ready.
class MoneyEventAdvertTest : public MoneyEventTest {
  protected:
    MoneyEventAdvertTest() : MoneyEventTest(true) {
        auto& player = PlayerManager::Instance();
        // The watched total of 21 set below lies just above the 20 given here, so the card may
        // show icon adverts.
        player.IconAdFlag = 1;
        player.IconAdVideoNum = 20;
        ActivityAccess::readBaseData = [] {
            auto counters = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
            counters->set_total_video(21);
            return counters;
        };
        // Clear comes first, so that calls made while the world was set up do not count; the ready
        // answer is given after it.
        transport->Clear();
        transport->Answer("okSpinIsIconReady", true);
    }
    // Counts the show calls for one advert slot. The slot may arrive as text or as a 32-bit
    // integer, and both forms count.
    std::size_t Shown(int slot) const {
        std::size_t n = 0;
        for (const auto& call : transport->CallsOf("okSpinShowIconAd")) {
            if (call.args.empty()) {
                continue;
            }
            const auto& first = call.args[0];
            // The type is tested before each get, because std::get throws when the variant holds
            // another type.
            const bool same = std::holds_alternative<std::string>(first)
                                  ? std::get<std::string>(first) == std::to_string(slot)
                                  : std::holds_alternative<std::int32_t>(first) &&
                                        std::get<std::int32_t>(first) == slot;
            n += same ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MoneyEventAdvertTest, ACashCardShowsItsIconAdvertOnceAndTakesItAlongWhenItGoes) {
    Preview(1, 100);
    auto card = NewUIMoneyEvent::Open();
    card->SetData(0, nullptr, {});
    // The second SetData on the same card must not ask for a second advert, nor take the first one
    // down.
    card->SetData(0, nullptr, {});
    EXPECT_EQ(Shown(8085), 1u);
    EXPECT_EQ(log.Count("[AD] Remove_BANNER_AD"), 0);
    Frames(190);
    Click(card->closeBtn->self);
    EXPECT_FALSE(IsOpen(card));
    EXPECT_GE(log.Count("[AD] Remove_BANNER_AD"), 1);
    EXPECT_TRUE(log.Contains("CloseIconAD_8085"));
}

TEST_F(MoneyEventAdvertTest, AnAMZCardUsesTheOtherSlotAndOtherKindsShowNone) {
    Preview(2, 100);
    auto amz = NewUIMoneyEvent::Open();
    amz->SetData(0, nullptr, {});
    EXPECT_EQ(Shown(8086), 1u);
    amz->RemoveSelf();
    EXPECT_TRUE(log.Contains("CloseIconAD_8086"));

    // The AMZ card's show call and its removal line are cleared away, since the checks below
    // expect neither for a puzzle card. The ready answer is given again, so a missing advert is
    // due to the kind of card.
    transport->Clear();
    transport->Answer("okSpinIsIconReady", true);
    log.Clear();
    Preview(7, 1);
    auto puzzles = NewUIMoneyEvent::Open();
    puzzles->SetData(53, nullptr, {});
    EXPECT_TRUE(transport->CallsOf("okSpinShowIconAd").empty());
    puzzles->RemoveSelf();
    EXPECT_FALSE(log.Contains("Remove_BANNER_AD"));
}

}  // namespace
}  // namespace diceboard::gametest
