// The windows of the last cell's events over a real connection to the loopback test
// server: a shield, a random event with its claim, the cash and puzzle cards paid by a
// rewarded video through the desktop substitute, and the gift cards of a gift cell and
// of a lap goal, each opening its window and sending what it sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TripWorld.h"
#include "game/activity/ActivityManager.h"
#include "game/ads/AdSDKManager.h"
#include "messages/ACTIVE.h"
#include "messages/PLAYERINFO.h"
#include "sdk/VostrelCallbackManager.h"
#include "sdk/VostrelSDK.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/board/ResultView.h"
#include "windows/board/UIGetShield.h"
#include "windows/board/UIGiftCards.h"
#include "windows/board/UIRandomEvent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The profile delivered by the fixture carries this id, and the video reports are expected to
// repeat it as player_id. The gift card test spells the same number out as a literal in its
// expected JSON, so the two have to change together.
constexpr int kPlayerId = 1234;

// Builds one table row. The id and the key get the same number, which is what a cell later names
// in its rand_id.
RandomEventDB Random(int key, std::string name, int type, int propId, int num) {
    RandomEventDB row;
    row.set_id(key);
    row.set_key(key);
    row.set_name(std::move(name));
    row.set_type(type);
    // The text is built from row.name() because the parameter has been moved from by now, so
    // set_name has to stay above this line.
    row.set_text("text of " + row.name());
    row.set_prop_id(propId);
    row.set_num(num);
    row.set_button_1_text("Collect");
    return row;
}

// Works for any cell message that has a grid_id. Nothing else is set, so a test that needs more,
// such as rand_id, sets it on the returned message before queueing it.
template <class T>
std::shared_ptr<T> OnCell(int grid) {
    auto m = std::make_shared<T>();
    m->set_grid_id(grid);
    return m;
}

// The sort counts from 1 while the window's cards count from 0: Box(2) ends as curIdx 1, and
// Box(5) as index 4, the slot behind cards 0 to 3.
std::shared_ptr<KORVAN_SC_BOX_SORT_PROTO> Box(int sort) {
    auto m = std::make_shared<KORVAN_SC_BOX_SORT_PROTO>();
    m->set_sort(sort);
    return m;
}

std::shared_ptr<ACTIVE_SC_MONEY_ADD_PROTO> MoneyAdd(int mold, int add) {
    auto m = std::make_shared<ACTIVE_SC_MONEY_ADD_PROTO>();
    m->set_mold(mold);
    m->set_add(add);
    return m;
}

// Has the same two fields as MoneyAdd but answers the preview request: it fills the player's
// preViewData with what a card may offer, before any video is watched.
std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> Expect(int mold, int add) {
    auto m = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    m->set_mold(mold);
    m->set_add(add);
    return m;
}

// The trip world with what the cells' windows need: the GetShield package under the
// asset root (loaded when a shield asks for it), the ENAddition package as the login
// loads it, random events, video placements and texts, the player's id, a lucky-spin
// record short of puzzle pieces, and the advert facade over the desktop substitute.
class CellWindowsTest : public TripWorld {
  protected:
    // The order matters: table files are written before DBManager reads them, the SDK singletons
    // are torn down before the facade starts, and the recorded events are cleared last so that
    // each test counts from zero.
    CellWindowsTest() {
        const auto from = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / "GetShield";
        std::filesystem::create_directories(root_ / "Assets/Res/UI/GetShield");
        std::filesystem::copy(from, root_ / "Assets/Res/UI/GetShield",
                              std::filesystem::copy_options::recursive);
        // The package manager outlives a test. A GetShield package still loaded from before would
        // let the shield test's IsExist check pass without the window having loaded anything.
        UIPackageManager::Instance().RemovePackage("GetShield");
        auto addition =
            std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / "ENAddition/ENAddition_fui.bytes";
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(addition), nullptr);

        const auto db = root_ / "Assets/Res/DB";
        // Both events have type 1 and differ in their prop, 2 against 3. The one with prop 3 is
        // the one whose claim is expected to carry a mold.
        test::WriteBytes(db / "RandomEventDB.bytes",
                         test::TableFile<RandomEventDBWrap>(std::vector{
                             Random(3, "Gold Rain", 1, 2, 500), Random(6, "Tailwind", 1, 3, 3)}));
        std::vector<AddPlaceDB> places;
        // Some of these ids come back in the checks: 41 in a gift card's report, and 47, 48 and 53
        // as the videos of the cash and puzzle cards.
        for (int id : {8, 9, 10, 41, 47, 48, 49, 53}) {
            places.emplace_back();
            places.back().set_id(id);
        }
        test::WriteBytes(db / "AddPlaceDB.bytes", test::TableFile<AddPlaceDBWrap>(places));
        test::WriteBytes(db / "TipsTableDB.bytes",
                         test::TableFile<TipsTableDBWrap>(std::vector{
                             TipRow(48, "Lap complete!"), TipRow(112, "Gold"),
                             TipRow(113, "Diamonds"),
                             TipRow(128, "No video right now. Please try again later.")}));
        {
            // The capture ends with this block, so it covers the table load and none of the later
            // log lines.
            platform::LogCapture quiet;
            DBManager::Instance().Init();
        }

        VostrelSDK::DestroyForTests();
        VostrelCallbackManager::ResetForTests();
        VostrelSDK::SetSubstituteOptions(VostrelEditorOptions{});
        auto& facade = AdSDKManager::Instance();
        // The facade is one object for the whole process. Its flag and listeners from an earlier
        // test are cleared so that Init starts anew on the SDK state reset above.
        facade.isInited = false;
        facade.videoCallbackListener = nullptr;
        facade.interstitialCallBackListener = nullptr;
        facade.Init();

        auto profile = std::make_shared<PLAYERINFO_SC_PROTO>();
        profile->set_player_id(kPlayerId);
        profile->set_name("ann");
        Deliver(profile);
        auto& activity = ActivityManager::Instance();
        if (activity.Data) {
            // The old data object is about to be replaced; its countdown is stopped first so that
            // it does not run on into this test.
            activity.Data->StopCountdown();
        }
        activity.Data = std::make_shared<ActivityData>();
        auto spin = std::make_shared<ACTIVE_SC_ROTARY_PROTO>();
        spin->set_puzzle(0);
        spin->set_max_puzzle(5);
        activity.Data->SpinData = spin;
        PlayerManager::Instance().isShowGet = false;
        PlayerManager::Instance().isFreeVideo = false;
        // Delivering the profile and starting the facade may already have left entries here, and
        // the tests compare exact counts.
        events.clear();
        frames.clear();
    }
    // Runs before the TripWorld destructor, so the singletons are put back while the base fixture
    // still stands.
    ~CellWindowsTest() override {
        UIPackageManager::Instance().RemovePackage("GetShield");
        ActivityManager::Instance().Data = nullptr;
        PlayerManager::Instance().isShowGet = false;
        VostrelSDK::DestroyForTests();
        VostrelCallbackManager::ResetForTests();
    }

    // The client messages of one class the server has received, once `count` are there.
    template <class T>
    std::vector<T> Sent(std::size_t count) {
        std::vector<T> out;
        // The poll's result is dropped on purpose: if the count is never reached, the list comes
        // back short and the caller's size check shows it. The count is a minimum, so more
        // messages than asked for are all returned, oldest first.
        diceboard::testing::PollUntil([&] {
            // Every pass reads the server's whole list from its start, so without this the
            // messages of an earlier pass would be added again.
            out.clear();
            for (const auto& bytes : server.ClientMessages()) {
                // Each client message is unpacked first; the header is then read from the plain
                // bytes, and the body begins at decodeSize(), right behind it.
                sproto::Bytes plain = sproto::Unpack(bytes);
                MsgHeader header{std::span<const std::uint8_t>(plain)};
                if (header.msgId() == IdOf<T>()) {
                    out.emplace_back(std::span<const std::uint8_t>(
                        plain.begin() + static_cast<std::ptrdiff_t>(header.decodeSize()),
                        plain.end()));
                }
            }
            return out.size() >= count;
        });
        return out;
    }
    // The name does the lookup and T only says which class is expected under it, so a test has to
    // pair the two correctly.
    template <class T>
    static std::shared_ptr<T> Window(const char* name) {
        return PanelManager::Instance().GetPanel<T>(name);
    }
    // The server's answer has opened the result window; waited for without game time.
    static bool ResultShown() {
        return diceboard::testing::PollUntil(
            [] { return PanelManager::Instance().GetFUI("RedResult") != nullptr; });
    }
    static std::shared_ptr<UIGiftCards> Cards() { return Window<UIGiftCards>("GiftCards"); }
    // A card's face: the icon it shows.
    static std::vector<std::string> Faces(const UIGiftCards& cards) {
        std::vector<std::string> out;
        for (const auto& card : cards.cardList) {
            out.push_back(card->rewardCom->icon->url());
        }
        return out;
    }
    // Turns card `index` (0-based): the video, the server's box choice and money gain,
    // the player's confirm in the result window; until the card has come face up.
    void TurnCard(int index, int mold, int add) {
        // The answers are queued before the click, because the report leaves during the steps that
        // follow. The box choice goes first: it says which card the money gain after it belongs
        // to. Index 0 becomes Box(1).
        answers->On<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(Box(index + 1), MoneyAdd(mold, add));
        auto cards = Cards();
        // A failed ASSERT leaves this helper and not the test, which is why its callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Click(cards->cardList[index]->self));
        Step(2);  // the video is granted and reported
        ASSERT_TRUE(ResultShown());
        ASSERT_TRUE(Click(ResultView::Show()->get01Btn->self));
        // isAction is set from the click until the card has finished turning, and a click on
        // another card in that time is ignored. Returning earlier would make the next TurnCard
        // lose its click.
        ASSERT_TRUE(StepWhile([&] { return !cards->isAction; }, 4));
    }
    // A roll onto the gift-card cell, its window up, and all four cards turned face up.
    void OpenAndTurnAllFourCards() {
        answers->On<KORVAN_CS_DICE_PROTO>(OnCell<KORVAN_SC_GRID_GIFT_CARD_PROTO>(6),
                                          DiceResult(1));
        Roll();
        ASSERT_TRUE(StepUntil("open GiftCards"));
        auto cards = Cards();
        // Clicks on cards are refused while they come in (stateCode 0); at 2 they can be taken.
        ASSERT_TRUE(StepWhile([&] { return cards->stateCode == 2; }, 3));
        // One mold per card. Card 0 gets an amount of 2 and the others 120, so a test can check
        // the plain "2" on card 0 and the Icon/3 that mold 3 puts on card 3.
        const int molds[] = {3, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NO_FATAL_FAILURE(TurnCard(i, molds[i], i == 0 ? 2 : 120));
        }
    }
};

// Follows the shield from the dice answer to the end of its window. The event is registered with
// Timed before the roll so that Count can see it, and both waits end on a condition, not after a
// fixed number of frames.
TEST_F(CellWindowsTest, AShieldCellLoadsItsPackageThenPlaysTheShieldOnTopAndAnnouncesIt) {
    Timed(EventEnum::OnAddShield);
    answers->On<KORVAN_CS_DICE_PROTO>(OnCell<KORVAN_SC_GRID_SHIELD_PROTO>(6), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepWhile([this] { return Count("open GetShield") == 1; }));
    EXPECT_TRUE(UIPackageManager::Instance().IsExist("GetShield"));
    // The same frame is accepted; what may not happen is the window opening before the run is
    // handed back.
    EXPECT_GE(FrameOf("open GetShield"), FrameOf("OnOpenRun")) << "the turn was handed back first";
    auto shield = Window<UIGetShield>("GetShield");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->layer, LayerEnum::Top);
    EXPECT_EQ(shield->panelType, 3);
    // Zero while the window is up and one once it has gone: the announcement belongs to the end of
    // the shield's play.
    EXPECT_EQ(Count("OnAddShield"), 0);
    ASSERT_TRUE(StepWhile([] { return PanelManager::Instance().GetFUI("GetShield") == nullptr; }));
    EXPECT_EQ(Count("OnAddShield"), 1);
    EXPECT_TRUE(InputOpen());
    // The roll is the whole traffic: a shield asks the server for nothing more.
    EXPECT_THAT(Received(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
}

struct RandomCase {
    int randId;
    std::string title;
    bool moldOne;  // the claim of an event that gives dice carries mold 1
};

// Runs both events in one world, so the messages of the first round are still on the server in the
// second. The claims counter keeps track of how many must be there.
TEST_F(CellWindowsTest, ARandomCellShowsItsEventAndTheButtonSendsItsClaim) {
    const RandomCase cases[] = {{3, "Gold Rain", false}, {6, "Tailwind", true}};
    std::size_t claims = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto event = OnCell<KORVAN_SC_GRID_RAND_PROTO>(6);
        event->set_rand_id(c.randId);
        event->set_other(0);
        answers->On<KORVAN_CS_DICE_PROTO>(event, DiceResult(1));
        // The first round's roll has changed the map state, so it is sent again to let both rounds
        // start alike.
        SendMap(1, 5);
        Roll();
        ASSERT_TRUE(StepWhile([] { return PanelManager::Instance().GetFUI("RandomEvent") != nullptr; }));
        auto window = Window<UIRandomEvent>("RandomEvent");
        EXPECT_EQ(window->layer, LayerEnum::Tips);
        EXPECT_EQ(window->panelType, 3);
        ASSERT_TRUE(window->data.has_value());
        EXPECT_EQ(window->rootNode->awardCom->titleText->text(), c.title);
        ASSERT_TRUE(Click(window->rootNode->doubleBtn->self));
        // No step lies between the click and this check: the window goes within the click itself.
        EXPECT_EQ(PanelManager::Instance().GetFUI("RandomEvent"), nullptr);
        // Round one waits for one claim and round two for two, so back() is the claim of the
        // current round and not an old one.
        auto sent = Sent<PLAYERINFO_CS_GET_MONEY_PROTO>(++claims);
        ASSERT_EQ(sent.size(), claims);
        // An unset mold also reads as 0, so the value alone could not tell a missing field from a
        // zero; HasMold settles it.
        EXPECT_EQ(sent.back().HasMold(), c.moldOne);
        EXPECT_EQ(sent.back().mold(), c.moldOne ? 1 : 0);
        // The next round rolls again, which needs the input to be open.
        ASSERT_TRUE(StepWhile([] { return InputOpen(); }, 2));
    }
}

// One row for each kind of cell. The cell is held as the base record because the three are
// different message classes. A money cell asks with way 7 and its mold, while the puzzle cell asks
// with way 5 and no mold, and its preview is answered with mold 7.
struct CardCase {
    const char* name;
    std::shared_ptr<sproto::SprotoRecord> cell;
    int way;   // of the preview request the cell sends
    int mold;  // of that request; 0: none
    int video;
    int previewMold;
};

// Each round goes from the roll through the preview request and the card to the video report. The
// server keeps the messages of earlier rounds, so n is both the round and the number of requests
// and reports to wait for.
TEST_F(CellWindowsTest, CashAndPuzzleCellsOfferTheirCardAndItsVideoIsReported) {
    const CardCase cases[] = {
        {"PP", OnCell<KORVAN_SC_GRID_PP_PROTO>(6), 7, 1, 47, 1},
        {"AMZ", OnCell<KORVAN_SC_GRID_AMZ_PROTO>(6), 7, 2, 48, 2},
        {"puzzle", OnCell<KORVAN_SC_GRID_PUZZLE_PROTO>(6), 5, 0, 53, 7},
    };
    std::size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        SendMap(1, 5, 1, 1, 1);  // past the first lap: the card asks for a watched video
        EXPECT_FALSE(MapManager::Instance().IsFreePP());
        answers->On<KORVAN_CS_DICE_PROTO>(c.cell, DiceResult(1));
        answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(Expect(c.previewMold, 250));
        auto& player = *PlayerManager::Instance().Data;
        // Cleared so that the poll below waits for this round's preview and does not accept the
        // one left by the round before.
        player.preViewData = nullptr;
        Roll();
        // The preview comes back while the dice roll.
        ASSERT_TRUE(diceboard::testing::PollUntil([&] { return player.preViewData != nullptr; }));
        EXPECT_EQ(player.preViewData->mold(), c.previewMold);
        ASSERT_TRUE(StepWhile([] { return PanelManager::Instance().GetFUI("MoneyEvent") != nullptr; }));
        auto asked = Sent<ACTIVE_CS_EXPECT_MONEY_PROTO>(n).back();
        EXPECT_EQ(asked.way(), c.way);
        EXPECT_EQ(asked.HasMold(), c.mold != 0);
        EXPECT_EQ(asked.mold(), c.mold);
        auto card = Window<NewUIMoneyEvent>("MoneyEvent");
        EXPECT_EQ(card->layer, LayerEnum::Top);
        EXPECT_EQ(card->panelType, 3);
        EXPECT_EQ(card->videoId, c.video);
        // The flag is up while the card is open.
        EXPECT_TRUE(PlayerManager::Instance().isShowGet);

        ASSERT_TRUE(Click(card->getBtn->self));
        Step(2);  // the substitute's video, its reward handed back, the report
        auto report = Sent<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(n).back();
        // For the first row this is {"id":47,"player_id":1234}. Unlike a gift card's report it has
        // no exp1, since there is no card number to tell.
        EXPECT_EQ(report.exp(), "{\"id\":" + std::to_string(c.video) + ",\"player_id\":" +
                                    std::to_string(kPlayerId) + "}");
        EXPECT_EQ(report.type(), 3);
        EXPECT_EQ(PanelManager::Instance().GetFUI("MoneyEvent"), nullptr);
    }
}

// Follows card index 1 through all its numbers: the report says exp1 2, the server answers Box(2),
// and curIdx becomes 1. The face dealt at first is replaced by what was granted, here mold 1 with
// 150.
TEST_F(CellWindowsTest, AGiftCellDealsItsFacesAndATurnedCardShowsWhatTheServerGranted) {
    answers->On<KORVAN_CS_DICE_PROTO>(OnCell<KORVAN_SC_GRID_GIFT_CARD_PROTO>(6), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("open GiftCards"));
    EXPECT_EQ(Count("OnOpenRun"), 1) << "the turn was handed back as the cards opened";
    auto cards = Cards();
    EXPECT_EQ(cards->layer, LayerEnum::Panel);
    EXPECT_EQ(cards->panelType, 3);
    // Compared without regard to position, but duplicates count: Icon/5 has to be there twice.
    EXPECT_THAT(Faces(*cards), UnorderedElementsAre("ui://Icon/3", "ui://Icon/5", "ui://Icon/4",
                                                    "ui://Icon/5"));
    EXPECT_EQ(cards->stateCode, 0);
    EXPECT_FALSE(Click(cards->cardList[1]->self)) << "no card is taken while they come in";

    ASSERT_TRUE(StepWhile([&] { return cards->stateCode == 2; }, 3));
    EXPECT_TRUE(cards->cardList[0]->t2->playing());
    // Before all four are up, the reward button only says so.
    ASSERT_TRUE(Click(cards->viewCom->rewardBtn->self));
    // The toast is read after a step, not straight after the click.
    Step();
    EXPECT_EQ(Toast(), "Turn all four cards over first");

    answers->On<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(Box(2), MoneyAdd(1, 150));
    ASSERT_TRUE(Click(cards->cardList[1]->self));
    EXPECT_TRUE(cards->isAction);
    EXPECT_FALSE(PlayerManager::Instance().isShowGet);
    // The click itself lands, so Click returns true; that it starts nothing is shown by the single
    // report further down.
    ASSERT_TRUE(Click(cards->cardList[2]->self));  // a second card while the first is turning
    Step(2);
    auto report = Sent<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(1);
    EXPECT_EQ(report.front().exp(), R"({"id":41,"player_id":1234,"exp1":2})");
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(cards->curIdx, 1);
    EXPECT_EQ(ResultView::Show()->propId, 4);
    ASSERT_TRUE(Click(ResultView::Show()->get01Btn->self));
    // Read before the turn has been stepped through: the granted icon and amount are already in
    // place when the card starts to turn.
    const auto& turned = *cards->cardList[1]->rewardCom;
    EXPECT_EQ(turned.icon->url(), "ui://Icon/4");
    EXPECT_TRUE(turned.icon->visible());
    // The expected text comes from the helper, so a change of the number format does not break
    // this check.
    EXPECT_EQ(turned.numText->text(), CommonHelper::MoneyNormal(150, false));
    EXPECT_FALSE(cards->cardList[1]->t2->playing());
    Step(30);  // the card turns face up
    EXPECT_EQ(cards->openNum, 1);
    EXPECT_TRUE(cards->openDict[1]);
    ASSERT_TRUE(Click(cards->cardList[1]->self));  // an open card is not turned again
    // Four seconds of frames in which a second report could still leave. Without them Sent(1)
    // would return at once with the first report and prove nothing.
    Step(4 * 60);
    EXPECT_EQ(Sent<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(1).size(), 1u);
    EXPECT_EQ(Sent<PLAYERINFO_CS_GET_MONEY_PROTO>(1).size(), 1u);

    ASSERT_TRUE(Click(cards->viewCom->closeBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("GiftCards"), nullptr);
}

// The reward button is the fifth thing to claim, after the four cards. Its click requests a
// preview, the answer opens the money card, and that card's video brings the final gain back to
// the gift cards.
TEST_F(CellWindowsTest, AllFourCardsUpLetTheRewardButtonAskForPuzzlePieces) {
    ASSERT_NO_FATAL_FAILURE(OpenAndTurnAllFourCards());
    auto cards = Cards();
    EXPECT_EQ(cards->cardList[0]->rewardCom->numText->text(), "2");
    EXPECT_EQ(cards->cardList[3]->rewardCom->icon->url(), "ui://Icon/3");
    // Page 2 is the button ready to be used. After the claim it goes to page 1, is no longer
    // touchable and its animation stops.
    EXPECT_EQ(cards->viewCom->rewardBtn->ctrl->selectedIndex(), 2);
    EXPECT_TRUE(cards->viewCom->lastAni->playing());

    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(Expect(7, 1));
    ASSERT_TRUE(Click(cards->viewCom->rewardBtn->self));
    auto asked = Sent<ACTIVE_CS_EXPECT_MONEY_PROTO>(1);
    ASSERT_EQ(asked.size(), 1u);
    // The same way as a puzzle cell's own preview request.
    EXPECT_EQ(asked.front().way(), 5);
    ASSERT_TRUE(diceboard::testing::PollUntil(
        [] { return PanelManager::Instance().GetFUI("MoneyEvent") != nullptr; }));
    auto card = Window<NewUIMoneyEvent>("MoneyEvent");
    EXPECT_EQ(card->videoId, UIGiftCards::kPuzzleVideo);

    // The final reward's gain comes under the last index: the button is spent.
    answers->On<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(Box(5), MoneyAdd(7, 1));
    ASSERT_TRUE(Click(card->getBtn->self));
    Step(2);
    ASSERT_TRUE(ResultShown());
    EXPECT_FALSE(cards->openDict[4]) << "the claim card's gain waits for its result window";
    ASSERT_TRUE(Click(ResultView::Show()->get01Btn->self));
    EXPECT_TRUE(cards->openDict[4]);
    // Box(5) gives index 4, which is lastIdx and also the entry of openDict checked above.
    EXPECT_EQ(cards->curIdx, cards->lastIdx);
    EXPECT_EQ(cards->viewCom->rewardBtn->ctrl->selectedIndex(), 1);
    EXPECT_FALSE(cards->viewCom->rewardBtn->self->touchable());
    EXPECT_FALSE(cards->viewCom->lastAni->playing());
}

// The money card fires OnMoneyEventClose with the name of the window that asked for it. The test
// checks that this event upsets no listener, that the code behind it still runs, and that a
// listener taking a string can be added afterwards.
TEST_F(CellWindowsTest, ClosingTheGiftCardsPreviewCardFinishesTheCloseAndLaterWindowsListen) {
    ASSERT_NO_FATAL_FAILURE(OpenAndTurnAllFourCards());
    auto cards = Cards();
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>(Expect(7, 1));
    ASSERT_TRUE(Click(cards->viewCom->rewardBtn->self));
    ASSERT_TRUE(diceboard::testing::PollUntil(
        [] { return PanelManager::Instance().GetFUI("MoneyEvent") != nullptr; }));
    auto card = Window<NewUIMoneyEvent>("MoneyEvent");
    EXPECT_EQ(card->asker, "GiftCards");
    EXPECT_EQ(card->videoId, UIGiftCards::kPuzzleVideo);
    auto& players = PlayerManager::Instance();
    players.isShowGet = true;  // as a claim in flight leaves it
    // 190 frames at 60 a second are about 3.2 s, just past the button's delay.
    Step(190);                 // the close button shows after 3 s

    // Started after the wait, so the log holds what the close writes and nothing from opening the
    // cards.
    platform::LogCapture log;
    ASSERT_TRUE(Click(card->closeBtn->self));
    EXPECT_FALSE(log.Contains("incorrect eventtype")) << "every listener took the asker's name";
    EXPECT_EQ(PanelManager::Instance().GetFUI("MoneyEvent"), nullptr);
    EXPECT_EQ(players.Data->preViewData, nullptr) << "the close went to its end";
    EXPECT_FALSE(players.isShowGet);
    // A window opened after the gift cards still listens to the card's close.
    std::vector<std::string> closes;
    EXPECT_NO_THROW(EventManager::Instance().AddEventListener(
        EventEnum::OnMoneyEventClose, platform::Delegate<void(std::string)>::Lambda(
                                          [&](std::string who) { closes.push_back(who); })));
    EventManager::Instance().TriggerEvent(EventEnum::OnMoneyEventClose, std::string("Task"));
    EXPECT_THAT(closes, ElementsAre("Task"));
}

// Closes the cards without turning one, to show that the trip goes on from the close and not from
// a claim. The goal's prop 4 makes Icon/4 the doubled face here, where a gift cell doubles Icon/5.
TEST_F(CellWindowsTest, ALapGoalsGiftCardsHoldTheLastCellUntilTheyClose) {
    // Goal 2: lap 3, prop 4; lap 3 opens no map.
    answers->On<KORVAN_CS_DICE_PROTO>(Lap(6, 3), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("open GiftCards"));
    auto cards = Cards();
    EXPECT_THAT(Faces(*cards), UnorderedElementsAre("ui://Icon/3", "ui://Icon/4", "ui://Icon/5",
                                                    "ui://Icon/4"));
    EXPECT_EQ(Count("OnTurnTag"), 1);
    // Two seconds of frames, enough to show that no timer lets the cell go on while the cards are
    // open.
    Step(120);
    EXPECT_EQ(Count("OnTurnNumText"), 0) << "the last cell waits for the cards";

    ASSERT_TRUE(Click(cards->viewCom->closeBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("GiftCards"), nullptr);
    const int closed = frame;
    ASSERT_TRUE(StepUntil("OnTurnNumText", 1));
    // The wait is measured in frames from the click and compared with the delay at 60 frames a
    // second; two frames either way are allowed for the stepping.
    EXPECT_NEAR(frame - closed, UIGiftCards::kCloseDelay * 60, 2);
    EXPECT_THAT(Received(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
}

// Opens the window directly, with no roll, and compares listener counts before and after to show
// that the close takes its money listener away again.
TEST_F(CellWindowsTest, InReviewModeOnlyTheCardsAndTheCloseButtonShow) {
    auto listeners = [] {
        // An event with no entry in the table counts as zero listeners. The tests compare with the
        // count taken before opening, because other objects may listen too.
        const auto& table = EventManager::Instance().EventDic();
        auto it = table.find(ToString(EventEnum::OnMoneyAdd));
        return it == table.end() ? 0u : it->second.size();
    };
    const auto before = listeners();
    // Set before Open so that the window is built and filled under it, and put back to 0 below
    // because the manager outlives the test. The checks between are EXPECTs, so a failure among
    // them still reaches that line.
    GameManager::Instance().serverType = 1;
    int overs = 0;
    auto cards = UIGiftCards::Open();
    EXPECT_EQ(listeners(), before + 1);
    // No reward data is given, just the action to run at the end; the counter shows that it runs
    // once.
    cards->SetData(std::nullopt, [&overs] { ++overs; });
    auto& com = *cards->viewCom;
    EXPECT_FALSE(com.progressBar->self->visible());
    EXPECT_FALSE(com.rewardBtn->self->visible());
    EXPECT_FALSE(com.propName->visible());
    EXPECT_TRUE(com.card01->self->visible());
    GameManager::Instance().serverType = 0;

    ASSERT_TRUE(Click(com.closeBtn->self));
    EXPECT_EQ(overs, 0) << "the action runs after the window has gone";
    // The close delay rounded to whole frames, plus one frame so that the timer has surely come
    // due.
    Step(std::lround(UIGiftCards::kCloseDelay * 60) + 1);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(listeners(), before);
}

}  // namespace
}  // namespace diceboard::gametest
