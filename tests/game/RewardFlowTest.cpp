// The shared reward flow: the requests of every source as the server gets them, each
// preview handed to the source that asked for it in the order the requests went out, the
// previews nobody is waiting for, and the card that shows its own source's preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameWorld.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A window that takes previews: it counts what it is handed.
class Taker : public std::enable_shared_from_this<Taker> {
  public:
    // Takes no argument and reads the stored preview instead, so the player record must already
    // hold this answer when the flow calls the handler. A call with nothing stored adds -1, which
    // makes it show up in the ElementsAre and IsEmpty checks.
    void OnPreview() {
        const auto& preview = PlayerManager::Instance().Data->preViewData;
        got.push_back(preview ? preview->add() : -1);
    }
    // Builds a new delegate on each call, so the handlers of two takers differ only by their
    // object. The test of Forget relies on that to tell an old window from a new one of the same
    // name.
    platform::Delegate<void()> Handler() {
        return platform::Delegate<void()>::Of<&Taker::OnPreview>(this);
    }
    std::vector<int> got;
};

class RewardFlowTest : public MiniGameWorld {
  protected:
    static RewardFlow& Flow() { return RewardFlow::Instance(); }
    // Plays the server's answer. It names no source, so the order of the Answer calls alone
    // decides which asker a preview belongs to.
    void Answer(int mold, int add) { Send(PreviewOf(mold, add)); }
};

// One row of the table: the source that asks and the mold it asks with.
struct WayCase {
    RewardSource source;
    int mold;  // 0: not set
};

class RewardWayTest : public RewardFlowTest, public ::testing::WithParamInterface<WayCase> {};

// A mold of 0 must leave the field out of the request. The Gameroom row with 2 expects HasMold
// true and mold 2, while the Slot row with 0 expects HasMold false and a mold that still reads as
// 0.
TEST_P(RewardWayTest, EachSourceAsksWithItsWay) {
    const WayCase c = GetParam();
    Flow().Ask(c.source, c.mold);
    auto sent = Fresh();
    // An assertion, because the next line indexes the first frame and must not run on an empty
    // list.
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    auto request = sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(request.way(), c.source.way);
    EXPECT_EQ(request.HasMold(), c.mold != 0);
    EXPECT_EQ(request.mold(), c.mold);
    // No answer is sent in this test, so the asker has to stay queued under its window name.
    EXPECT_THAT(Flow().Pending(), ElementsAre(std::string(c.source.window)));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RewardWayTest,
    ::testing::Values(WayCase{RewardFlow::kLuckSpin, 0}, WayCase{RewardFlow::kTurntable, 0},
                      WayCase{RewardFlow::kSlot, 0}, WayCase{RewardFlow::kGameroom, 2},
                      WayCase{RewardFlow::kSpinBox, 1}, WayCase{RewardFlow::kCashCell, 1},
                      WayCase{RewardFlow::kPuzzleCell, 0}));

// The queue is room, cell, slot, and the answers 10, 20, 30 are paired with it from the front. The
// last two answers have the same mold, so only their place in the queue can tell the cell's
// preview from the slot's. The cell has no listener, yet its answer must use up its turn, or the
// slot would get 20.
TEST_F(RewardFlowTest, EachPreviewReachesOnlyTheWindowThatAskedInTurn) {
    auto slot = std::make_shared<Taker>();
    auto room = std::make_shared<Taker>();
    Flow().Listen("Slot", slot->Handler());
    Flow().Listen("Gameroom", room->Handler());
    Flow().Ask(RewardFlow::kGameroom, 1);
    Flow().Ask(RewardFlow::kCashCell, 2);
    Flow().Ask(RewardFlow::kSlot);
    Answer(1, 10);  // the room's
    Answer(2, 20);  // the cash cell's: no window takes it
    Answer(2, 30);  // the slot's
    EXPECT_THAT(room->got, ElementsAre(10));
    EXPECT_THAT(slot->got, ElementsAre(30));
    EXPECT_THAT(Flow().Pending(), IsEmpty());
    // The cell's preview waits for the cell's card.
    auto cell = Flow().TakePreview("");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->add(), 20);
}

// The unasked answer comes while the slot is listening, so an empty list shows that a listener
// alone is not enough: a preview needs a queued request. The second half asks properly and must
// get 11, with no trace of the earlier 10.
TEST_F(RewardFlowTest, APreviewNobodyAskedForIsLoggedAndGoesNowhere) {
    auto slot = std::make_shared<Taker>();
    Flow().Listen("Slot", slot->Handler());
    // Capture has to start before the answer, since the message is logged while the answer is
    // handled.
    platform::LogCapture log;
    Answer(1, 10);
    EXPECT_TRUE(log.Contains("[RewardFlow] a reward preview nobody asked for; ignored"));
    EXPECT_THAT(slot->got, IsEmpty());
    // It does not shift the next answer onto the wrong asker.
    Flow().Ask(RewardFlow::kSlot);
    Answer(1, 11);
    EXPECT_THAT(slot->got, ElementsAre(11));
}

// The slot never registers a handler here, which looks to the flow like a window that has gone.
// Its answer of 10 must still take the slot's place out of the queue. If that entry were skipped
// or left in, the room would get 10 or nothing instead of 20.
TEST_F(RewardFlowTest, APreviewForAWindowThatClosedIsLoggedAndTheNextStillFindsItsOwn) {
    auto room = std::make_shared<Taker>();
    Flow().Listen("Gameroom", room->Handler());
    Flow().Ask(RewardFlow::kSlot);  // the slot asks, then closes before the answer
    Flow().Ask(RewardFlow::kGameroom, 2);
    platform::LogCapture log;
    Answer(1, 10);
    Answer(2, 20);
    EXPECT_TRUE(log.Contains("the reward preview for Slot came after it closed"));
    EXPECT_THAT(room->got, ElementsAre(20));
}

// Listening again under the same name replaces the first handler. Forget must therefore compare
// the handler as well as the name: by name alone, the late close of the first window would remove
// the second one's handler and the 5 would reach nobody.
TEST_F(RewardFlowTest, AWindowForgetsOnlyItsOwnHandler) {
    auto first = std::make_shared<Taker>();
    auto second = std::make_shared<Taker>();
    Flow().Listen("Slot", first->Handler());
    Flow().Listen("Slot", second->Handler());  // a new window of the name
    Flow().Forget("Slot", first->Handler());   // the old one closes late
    Flow().Ask(RewardFlow::kSlot);
    Answer(1, 5);
    EXPECT_THAT(first->got, IsEmpty());
    EXPECT_THAT(second->got, ElementsAre(5));
}

// Both previews arrive before the card opens, so the one stored last is the room's 1900. The card
// has to show the slot's 700, which it can do only from the preview kept for its own source.
TEST_F(RewardFlowTest, TheCardShowsItsOwnSourcesPreviewAndNamesItOnClose) {
    auto slot = std::make_shared<Taker>();
    auto room = std::make_shared<Taker>();
    Flow().Listen("Slot", slot->Handler());
    Flow().Listen("Gameroom", room->Handler());
    Flow().Ask(RewardFlow::kSlot);
    Flow().Ask(RewardFlow::kGameroom, 1);
    Answer(1, 700);
    Answer(2, 1900);  // stored last
    auto card = RewardFlow::OpenCard(RewardFlow::kSlot, nullptr, {});
    EXPECT_EQ(card->videoId, 44);
    EXPECT_EQ(card->asker, "Slot");
    EXPECT_EQ(card->eventType, KorvanEvent::PP);
    EXPECT_EQ(card->cardCom->numText->text(), CommonHelper::MoneyNormal(700, false));

    // Collects the name sent with each close event, so the check covers both who is named and that
    // the event fires once.
    std::vector<std::string> closes;
    EventManager::Instance().AddEventListener(EventEnum::OnMoneyEventClose,
                                              platform::Delegate<void(std::string)>::Lambda(
                                                  [&](std::string who) { closes.push_back(who); }));
    Step(190);
    ASSERT_TRUE(Click(card->closeBtn->self));
    EXPECT_THAT(closes, ElementsAre("Slot"));
}

// A claim sent through the activity manager must join the same queue, under the window name given
// with it. The spin record is set first, with 2 of 10 puzzle pieces held.
TEST_F(RewardFlowTest, ThePuzzleClaimAndTheBoardsCellsGoThroughTheFlow) {
    auto spin = std::make_shared<ACTIVE_SC_ROTARY_PROTO>();
    spin->set_puzzle(2);
    spin->set_max_puzzle(10);
    ActivityManager::Instance().Data->SpinData = spin;
    ACTIVE_CS_EXPECT_MONEY_PROTO claim;
    claim.set_way(5);
    EXPECT_TRUE(ActivityManager::Instance().SendPuzzle(claim, "PhonePuzzles2"));
    EXPECT_THAT(Flow().Pending(), ElementsAre("PhonePuzzles2"));
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
}

// The answer to a request made before Init must count as unasked. The slot starts listening after
// Init, so its empty list is due to the dropped request and not to a missing handler.
TEST_F(RewardFlowTest, InitForgetsTheRequestsInFlight) {
    auto slot = std::make_shared<Taker>();
    Flow().Ask(RewardFlow::kSlot);
    Flow().Init();
    EXPECT_THAT(Flow().Pending(), IsEmpty());
    Flow().Listen("Slot", slot->Handler());
    platform::LogCapture log;
    Answer(1, 1);
    EXPECT_THAT(slot->got, IsEmpty());
    EXPECT_TRUE(log.Contains("nobody asked for"));
}

}  // namespace
}  // namespace diceboard::gametest

namespace diceboard::gametest {
namespace {

// Both windows listen, so a slot entry left behind by the failed request would show at once: the
// single answer of 10 would go to the slot instead of the room.
TEST_F(RewardFlowTest, ARequestThatDidNotGoOutKeepsNoAskerAndTheNextPreviewFindsItsOwn) {
    auto slot = std::make_shared<Taker>();
    auto room = std::make_shared<Taker>();
    Flow().Listen("Slot", slot->Handler());
    Flow().Listen("Gameroom", room->Handler());
    auto& gm = GameManager::Instance();
    // Moving the socket out leaves the manager with none, so the first Ask fails and must return
    // false without queueing its asker. The socket has to be moved back before the second Ask,
    // which is expected to succeed.
    auto connection = std::move(gm.socket);  // an outage: no connection for a moment
    EXPECT_FALSE(Flow().Ask(RewardFlow::kSlot));
    EXPECT_THAT(Flow().Pending(), IsEmpty());
    gm.socket = std::move(connection);
    EXPECT_TRUE(Flow().Ask(RewardFlow::kGameroom, 1));
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    Answer(1, 10);
    EXPECT_THAT(room->got, ElementsAre(10));
    EXPECT_THAT(slot->got, IsEmpty());
}

// Every way past the flow that the compiler cannot see: the request passed as any record.
struct PastTheFlowCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything. The parameter
    // is the base record, which hides the request's real type from the compiler and leaves the
    // check to run time.
    void (*send)(const sproto::SprotoRecord& message);
};

class RewardFlowOnlyTest : public RewardFlowTest,
                           public ::testing::WithParamInterface<PastTheFlowCase> {};

// The refused request and the flow's own have the same type, so the last check works by count: if
// the refused one had gone out, two ids would be there instead of one.
TEST_P(RewardFlowOnlyTest, TheExpectedMoneyRequestLeavesOnlyThroughTheFlow) {
    ACTIVE_CS_EXPECT_MONEY_PROTO request;
    request.set_way(RewardFlow::kSlot.way);
    platform::LogCapture log;
    GetParam().send(request);
    EXPECT_TRUE(log.Contains(
        "[GameManager] ACTIVE_CS_EXPECT_MONEY_PROTO goes out only through the reward flow; not "
        "sent"));
    // What does go out still does: the flow's own request, then nothing else.
    Flow().Ask(RewardFlow::kSlot);
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
}

// The last argument names each test after its sender. GoogleTest needs these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Senders, RewardFlowOnlyTest,
    ::testing::Values(
        PastTheFlowCase{"CommonHelper",
                        [](const sproto::SprotoRecord& m) { CommonHelper::SendData(m); }},
        PastTheFlowCase{"GameManager",
                        [](const sproto::SprotoRecord& m) {
                            GameManager::Instance().SendData(m);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diceboard::gametest
