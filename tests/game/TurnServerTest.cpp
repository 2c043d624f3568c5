// Whole rolls over a real connection to the loopback test server: the dice request goes
// out, the server answers with its grid messages and the dice result, and the turn plays
// on the manual clock from the dice animation to the release of the input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TurnWorld.h"
#include "messages/ACTIVE.h"
#include "messages/MsgHeader.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"
#include "windows/board/UIRedeff.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::ByteString;
using diceboard::testing::PollUntil;
using diceboard::testing::TestServer;
using diceboard::testing::WsScript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::int64_t IdOfFrame(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    return MsgHeader{std::span<const std::uint8_t>(plain)}.msgId();
}

// The server's side of the rolls: each dice request is answered with the next roll's
// messages, in order.
class Rolls {
  public:
    template <class... M>
    void Add(const M&... messages) {
        std::vector<ByteString> roll;
        (roll.push_back(PackSproto(*messages)), ...);
        std::lock_guard lock(mutex_);
        rolls_.push_back(std::move(roll));
    }
    std::vector<ByteString> Answer(std::span<const std::uint8_t> bytes) {
        if (IdOfFrame(bytes) != IdOf<KORVAN_CS_DICE_PROTO>()) {
            return {};
        }
        std::lock_guard lock(mutex_);
        if (rolls_.empty()) {
            return {};
        }
        auto roll = std::move(rolls_.front());
        rolls_.pop_front();
        return roll;
    }

  private:
    std::mutex mutex_;
    std::deque<std::vector<ByteString>> rolls_;
};

class TurnServerTest : public TurnWorld {
  protected:
    TurnServerTest() {
        server.SetScript(WsScript().ThenAnswer(
            [rolls = rolls](std::span<const std::uint8_t> bytes) { return rolls->Answer(bytes); }));
        auto& gm = GameManager::Instance();
        gm.socket = std::make_shared<WebSocket>(server.WsUrl());
        gm.socket->Connect();
        EXPECT_TRUE(PollUntil([&] { return gm.socket->state() == WebSocket::Open; }));
    }
    ~TurnServerTest() override {
        GameManager::Instance().CloseSocket();
        PollUntil([&] { return server.EndedConnections() == 1; });
    }

    // What the dice button does: the input locked, the request sent; then the server's
    // answer is waited for without letting game time pass, until the dice result has
    // been handled (a new roll stored, or for a refusal the input open again).
    void Roll(bool refused = false) {
        GameManager::Instance().set_IsOpen(false);
        const auto before = KorvanManager::Instance().Data->PointInfo;
        CommonHelper::SendData(KORVAN_CS_DICE_PROTO{});
        EXPECT_TRUE(PollUntil([&] {
            return refused ? InputOpen() : KorvanManager::Instance().Data->PointInfo != before;
        }));
    }
    // The ids the server received, once the marker sent after the steps has arrived.
    std::vector<std::int64_t> Received() {
        CommonHelper::SendData(KORVAN_CS_CHANGE_MAP_PROTO{});
        std::vector<std::int64_t> ids;
        PollUntil([&] {
            ids.clear();
            for (const auto& bytes : server.ClientMessages()) {
                ids.push_back(IdOfFrame(bytes));
            }
            return !ids.empty() && ids.back() == IdOf<KORVAN_CS_CHANGE_MAP_PROTO>();
        });
        ids.pop_back();
        return ids;
    }

    std::shared_ptr<Rolls> rolls = std::make_shared<Rolls>();
    TestServer server;
};

TEST_F(TurnServerTest, APlainRollShowsTheDiceThePointThreeHopsWithTheirGainsAndReleases) {
    rolls->Add(Gold(6, 100, 1100), Diamond(7, 30, 230), Gold(8, 50, 1150), DiceResult(3));
    Roll();
    EXPECT_FALSE(InputOpen());
    // The balances are stored as they arrive; the counters wait for the pawn.
    EXPECT_EQ(PlayerManager::Instance().Data->gold, 1150);
    EXPECT_EQ(PlayerManager::Instance().Data->diamond, 230);
    EXPECT_EQ(KorvanManager::Instance().GridList, (std::vector<int>{6, 7, 8}));

    ASSERT_TRUE(StepUntil("OnOpenRun"));
    EXPECT_THAT(
        Only({"open DiceAni0", "open DiceAni1", "OnKORVAN_DICE_UPDATA", "OnShowPoint",
              "open ShowPoint", "OnArrowTag", "OnBeginMove", "OnOpenRun"}),
        ::testing::AnyOf(ElementsAre("open DiceAni0", "OnKORVAN_DICE_UPDATA", "OnShowPoint",
                                     "open ShowPoint", "OnArrowTag", "OnBeginMove", "OnOpenRun"),
                         ElementsAre("open DiceAni1", "OnKORVAN_DICE_UPDATA", "OnShowPoint",
                                     "open ShowPoint", "OnArrowTag", "OnBeginMove", "OnOpenRun")));
    // The dice roll 1.2 s; the point display plays 0.5 s and 0.917 s of its transition.
    EXPECT_NEAR(FrameOf("OnKORVAN_DICE_UPDATA"), 72, 2);
    EXPECT_NEAR(FrameOf("OnBeginMove") - FrameOf("OnKORVAN_DICE_UPDATA"), (0.5 + 0.917) * 60, 3);
    // Three hops of 0.2 or 0.25 s, then half a second before the last cell plays.
    const int path = FrameOf("OnOpenRun") - FrameOf("OnBeginMove");
    EXPECT_GE(path, (0.6 + 0.5) * 60 - 2);
    EXPECT_LE(path, (0.75 + 0.5) * 60 + 3);

    auto labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(LabelText(labels[0]), "+100");
    EXPECT_EQ(LabelText(labels[1]), "+30");
    EXPECT_EQ(LabelText(labels[2]), "+50");
    const auto over6 = CommonHelper::W2F(Cell(6)->SelfTF->position());
    EXPECT_NEAR(labels[0]->NodeGO->y(), over6.y - 1.5 * labels[0]->NodeGO->height(), 1e-3);
    EXPECT_EQ(Played("hop.mp3"), 3);

    EXPECT_EQ(Pawn(), StandOn(8));
    EXPECT_EQ(KorvanManager::Instance().Data->map->grid_id(), 8);
    EXPECT_EQ(Count("OnUpdateGold") + Count("OnUpdateDiam"), 0);
    EXPECT_TRUE(InputOpen());
    EXPECT_TRUE(KorvanManager::Instance().eventDict.empty());
    EXPECT_TRUE(KorvanManager::Instance().GridList.empty());
    EXPECT_THAT(Pulses(), IsEmpty());
    // The counters count the path's gains; an amount given counts instead of the diamonds.
    KorvanManager::Instance().ShowLastMoney(1, 99);
    KorvanManager::Instance().ShowLastMoney(2, 0);
    KorvanManager::Instance().ShowLastMoney(2, 7);
    KorvanManager::Instance().ShowLastMoney(3, 7);
    EXPECT_THAT(Only({"OnShowGoldAni 150", "OnShowDiamAni 30", "OnShowDiamAni 7"}),
                ElementsAre("OnShowGoldAni 150", "OnShowDiamAni 30", "OnShowDiamAni 7"));

    // The labels go back to the pool after their jump, and the next roll uses them again.
    Step(60);
    for (const auto& label : labels) {
        EXPECT_FALSE(label->NodeGO->visible());
    }
    rolls->Add(Gold(1, 70, 1220), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("OnOpenRun", 10, 2));
    EXPECT_EQ(Labels().size(), 3u);
    EXPECT_EQ(Pawn(), StandOn(1));
    EXPECT_EQ(Played("hop.mp3"), 4);
    EXPECT_THAT(server.Failures(), IsEmpty());
}

struct PointCase {
    int num;
    const char* animation;  // the multiplier animation, none for a plain roll
    const char* shown;      // the number shown once the point display counts
};

TEST_F(TurnServerTest, AMultipliedPointShowsThePointThenItsAnimationThenThePointTimesIt) {
    for (const PointCase& c : {PointCase{1, "", "4"}, PointCase{2, "double", "8"},
                               PointCase{3, "triple", "12"}, PointCase{0, "", "4"}}) {
        SCOPED_TRACE(c.num);
        events.clear();
        frames.clear();
        rolls->Add(Gold(6, 1, 1), DiceResult(4, c.num));
        Roll();
        ASSERT_TRUE(StepUntil("open ShowPoint"));
        auto display = PanelManager::Instance().GetPanel<UIShowPoint>("ShowPoint");
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->pointItem->numText->text(), "4");
        EXPECT_EQ(display->ctrl->selectedIndex(), 0);

        std::string played;
        std::string shownAtTag;
        for (int i = 0; i < 5 * 60 && Count("OnBeginMove") == 0; ++i) {
            Step();
            if (played.empty() && display->pointAni && display->pointAni->playing() &&
                !display->pointAni->animationName().empty()) {
                played = display->pointAni->animationName();
                EXPECT_EQ(display->pointItem->numText->text(), "4") << "before its animation";
                EXPECT_EQ(display->ctrl->selectedIndex(), 1);
            }
            if (shownAtTag.empty() && Count("OnArrowTag") == 1) {
                shownAtTag = display->pointItem->numText->text();
            }
        }
        EXPECT_EQ(played, c.animation);
        EXPECT_EQ(shownAtTag, c.shown);
        const double animation = *c.animation ? 0.8 : 0;
        EXPECT_NEAR(FrameOf("OnArrowTag") - FrameOf("open ShowPoint"), (0.5 + animation) * 60, 3);
        EXPECT_NEAR(FrameOf("OnBeginMove") - FrameOf("OnArrowTag"), 0.917 * 60, 2);
        EXPECT_EQ(PanelManager::Instance().GetFUI("ShowPoint"), nullptr);
        ASSERT_TRUE(StepUntil("OnOpenRun"));
    }
}

TEST_F(TurnServerTest, AFrozenRollReleasesAtOnceVibratesWhenAllowedAndLeavesThePawn) {
    for (bool shock : {false, true}) {
        SCOPED_TRACE(shock);
        events.clear();
        frames.clear();
        platform::haptics::Haptics::Clear();
        platform::audio::AudioOutput::Clear();
        PlayerManager::Instance().IsShock = shock;
        const auto start = Pawn();
        rolls->Add(DiceResult(2));
        Roll();
        EXPECT_TRUE(InputOpen()) << "released before any animation";
        EXPECT_TRUE(KorvanManager::Instance().isFrozen);
        ASSERT_EQ(Pulses().size(), shock ? 1u : 0u);
        if (shock) {
            EXPECT_TRUE(Pulses()[0].plain);
        }
        ASSERT_TRUE(StepUntil("OnBeginMove"));
        EXPECT_EQ(Count("open ShowPoint"), 1);
        Step(2 * 60);
        EXPECT_EQ(Pawn(), start);
        EXPECT_EQ(Count("OnOpenRun"), 0);
        EXPECT_THAT(Sounds(), IsEmpty());
        EXPECT_EQ(Pulses().size(), shock ? 1u : 0u);
    }
}

TEST_F(TurnServerTest, ARefusedRollPlaysNothingReleasesTheInputAndSaysSo) {
    // What the server sent before it refused does not stay for the next roll.
    rolls->Add(Gold(6, 100, 1100), DiceResult(0, 0, 5));
    Roll(true);
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(UITips::Instance()->style01->descText->text(), "The roll did not go through.");
    Step(3 * 60);
    EXPECT_THAT(Only({"open DiceAni0", "open DiceAni1", "OnKORVAN_DICE_UPDATA", "OnShowPoint",
                      "OnBeginMove"}),
                IsEmpty());
    EXPECT_EQ(Count("OnOpenRun"), 1) << "released as a played roll is";
    EXPECT_THAT(Sounds(), IsEmpty());
    EXPECT_THAT(Pulses(), IsEmpty());
    EXPECT_TRUE(KorvanManager::Instance().eventDict.empty());

    rolls->Add(Gold(7, 30, 1130), DiceResult(2));
    Roll();
    EXPECT_EQ(KorvanManager::Instance().GridList, std::vector<int>{7});
    ASSERT_TRUE(StepUntil("OnOpenRun", 10, 2));
    EXPECT_EQ(Pawn(), StandOn(7));
    EXPECT_EQ(Played("hop.mp3"), 1);
    EXPECT_THAT(Received(),
                ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<KORVAN_CS_DICE_PROTO>()));
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST_F(TurnServerTest, AnEnvelopeCellClaimsItsDiamondsAndFliesThemToTheCounter) {
    rolls->Add(Envelope(6, 25000), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("open Redeff"));
    EXPECT_EQ(Count("OnOpenRun"), 1);  // the turn is handed back as the card opens
    auto card = PanelManager::Instance().GetPanel<UIRedeff>("Redeff");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->awardCom->numText->text(), CommonHelper::DiamText(25000, false));
    EXPECT_EQ(Played("w_envelope.mp3"), 1);
    EXPECT_THAT(Received(),
                ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<KORVAN_CS_GRID_NIMBRA_PROTO>()));

    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(card->awardCom->getBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("Redeff"), nullptr);
    auto& list = PanelManager::Instance().panelList;
    ASSERT_EQ(list.count("GridEventTips"), 1u);
    Step(3 * 60);
    std::vector<int> iconFrames;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] == "open AddEffect") {
            iconFrames.push_back(frames[i]);
        }
    }
    ASSERT_EQ(iconFrames.size(), 5u);
    for (std::size_t i = 1; i < iconFrames.size(); ++i) {
        EXPECT_NEAR(iconFrames[i] - iconFrames[i - 1], 6, 1);
    }
    // The tip ends after its icons: 1.2 s of flight.
    EXPECT_GT(FrameOf("OnShowDiamAni 25000"), iconFrames.back());
    EXPECT_EQ(Count("OnShowDiamAni 25000"), 1);
    EXPECT_EQ(Played("bubble.mp3"), 1);
    EXPECT_EQ(list.count("GridEventTips"), 0u);
}

TEST_F(TurnServerTest, ACashCellOfTheFirstLapIsPaidByAFreeVideoWithoutAWindow) {
    {
        platform::LogCapture quiet;
        SendMap(1, 1);  // first lap, no event cell behind the pawn: free cash
    }
    auto pp = std::make_shared<KORVAN_SC_GRID_PP_PROTO>();
    pp->set_grid_id(2);
    rolls->Add(pp, DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("OnOpenRun"));
    EXPECT_TRUE(MapManager::Instance().IsFreePP());
    EXPECT_TRUE(PlayerManager::Instance().isShowGet);
    EXPECT_TRUE(PlayerManager::Instance().isFreeVideo);
    EXPECT_EQ(Count("open MoneyEvent"), 0);
    Step(3);  // the video is granted, and reported on the next frame
    const auto ids = Received();
    EXPECT_THAT(ids, ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>(),
                                 IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()));
    for (const auto& bytes : server.ClientMessages()) {
        sproto::Bytes plain = sproto::Unpack(bytes);
        MsgHeader header{std::span<const std::uint8_t>(plain)};
        std::span<const std::uint8_t> body(plain.begin() + header.decodeSize(), plain.end());
        if (header.msgId() == IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()) {
            ACTIVE_CS_EXPECT_MONEY_PROTO ask(body);
            EXPECT_EQ(ask.way(), 7);
            EXPECT_EQ(ask.mold(), 1);
        } else if (header.msgId() == IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()) {
            PLAYERINFO_CS_VIDEO_REWARD_PROTO report(body);
            EXPECT_THAT(report.exp(), ::testing::HasSubstr("\"id\":47"));
            EXPECT_THAT(report.exp(), ::testing::HasSubstr("\"exp1\":444"));
            EXPECT_EQ(report.type(), 1);
        }
    }
    EXPECT_THAT(server.Failures(), IsEmpty());
}

}  // namespace
}  // namespace diceboard::gametest
