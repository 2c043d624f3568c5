// The windows around the last cell's events: the random event window and its claim, the
// placed prop's confirmation and the one redraw that follows it, the choice request of the
// second fill-in, the shield animation and the cell bubble.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RewardWorld.h"
#include "windows/board/UIEventDesc.h"
#include "ui/CameraManager.h"
#include "platform/scene/Input.h"
#include "windows/board/UIGetShield.h"
#include "windows/board/UIRandomEvent.h"
#include "windows/board/UIRedResult.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the event window, the shield and the cell bubble as panels, fills and taps them, then
// compares what they show with what they leave behind: recorded events, log lines, toasts and
// messages. The event window can be filled in three ways that behave differently: SetRandom
// prepares a claim, SetData a choice request, and ShowPlaceResult a confirmation answered by a tap
// anywhere. Time moves through Frames, so a delay is checked just before and just after its end.
// TakeEvents empties the record as it reads it, so a second call can prove that nothing more came.
class RandomEventTest : public RewardWorld {
  protected:
    // TakeEvents reports recorded events, so one listed neither here nor in the base fixture could
    // fire unseen. The flag belongs to the shared PropManager and starts at false, so a later true
    // comes from the window under test.
    RandomEventTest() {
        Record(EventEnum::OnNewProp);
        Record(EventEnum::OnUpGridProp);
        Record(EventEnum::OnAddShield);
        PropManager::Instance().Data->isRandomNewProp = false;
    }

    static std::shared_ptr<UIRandomEvent> OpenRandom() {
        return PanelManager::Instance().ShowPanel<UIRandomEvent>(
            Common::FUIRandomEvent::CreateGObject(), LayerEnum::Tips, 3);
    }
    // A closed window may have lost its node or hold a disposed one, and both count as closed. The
    // window pointer itself must not be null; the caller's shared pointer keeps the object
    // readable after closing.
    static bool IsOpen(const std::shared_ptr<FUI>& window) {
        return window->NodeGO != nullptr && !window->NodeGO->isDisposed();
    }
    // Every toast queued or on screen, oldest first.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        // An empty text means no toast is on screen. Adding it would turn the empty list of a
        // silent case into a list holding one empty string.
        if (auto shown = ToastText(); !shown.empty()) {
            out.push_back(shown);
        }
        for (const auto& [style, text] : UITips::Instance()->GetData()) {
            out.push_back(text);
        }
        return out;
    }
};

struct RandomCase {
    int key;
    int otherID;
    // Index of the window's controller: the gains in the table use 0, the losses 1.
    int page;
    std::string title, icon, reward;
    std::string button;
};

// Event 7 shows how a prop takes over: with 100002 the title and icon are the prop's, and the
// reward text is empty instead of a signed number. The other rows pass 0 and keep the event's own
// values.
TEST_F(RandomEventTest, TheWindowShowsTheEventsOutcomeWithItsSign) {
    const RandomCase cases[] = {
        {1, 0, 0, "Lucky Find", "ui://Icon/1", "+50", "Double it"},
        {4, 0, 1, "Pickpocket", "ui://Icon/1", "-30", "Get them back"},
        {5, 0, 1, "Storm", "ui://Icon/2", "-300", "OK"},
        {7, 100002, 0, "Bomb", "ui://Icon/100002", "", "Take it"},  // the prop of the cell
    };
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.title);
        auto window = OpenRandom();
        window->SetRandom(c.key, c.otherID);
        ASSERT_TRUE(window->data.has_value());
        const auto& award = *window->rootNode->awardCom;
        EXPECT_EQ(window->rootNode->ctrl->selectedIndex(), c.page);
        EXPECT_EQ(award.titleText->text(), c.title);
        EXPECT_EQ(award.prizeIcon->url(), c.icon);
        EXPECT_EQ(award.rewardText->text(), c.reward);
        EXPECT_EQ(award.descText->text(), "text of " + window->data->name());
        EXPECT_EQ(window->rootNode->doubleBtn->btnText->text(), c.button);
        EXPECT_EQ(window->rootNode->doubleBtn->ctrl->selectedIndex(), 0);
        window->RemoveSelf();
    }
}

TEST_F(RandomEventTest, AnEventThatGivesTheCellsPropAnnouncesIt) {
    auto window = OpenRandom();
    window->SetRandom(7, 100002);
    ASSERT_TRUE(window->propData.has_value());
    EXPECT_EQ(window->propData->name(), "Bomb");
    EXPECT_TRUE(PropManager::Instance().Data->isRandomNewProp);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnNewProp"));
}

// 999 has no prop row. The log line joins the event's name and that id, and the fill-in goes on
// without the prop: no icon, no flag and no OnNewProp, unlike the same event with 100002.
TEST_F(RandomEventTest, AMissingPropIsLoggedAndTheEventKeepsItsOwnTitle) {
    auto window = OpenRandom();
    window->SetRandom(7, 999);
    EXPECT_TRUE(log.Contains("事件Mystery Card 999 error!"));
    EXPECT_EQ(window->rootNode->awardCom->titleText->text(), "Mystery Card");
    EXPECT_EQ(window->rootNode->awardCom->prizeIcon->url(), "");
    EXPECT_FALSE(PropManager::Instance().Data->isRandomNewProp);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// SetRandom fills getProto before the tap, so it can be read while the window is open. HasMold
// tells an unset field from a zero one: for the other keys the field must be absent, not 0.
TEST_F(RandomEventTest, OnlyADiceEventClaimsWithMoldOne) {
    for (int key : {1, 3, 4, 5, 6, 7}) {
        auto window = OpenRandom();
        window->SetRandom(key, 100001);
        EXPECT_EQ(window->getProto.HasMold(), key == 6) << key;
        if (key == 6) {
            EXPECT_EQ(window->getProto.mold(), 1);
        }
        ASSERT_TRUE(Click(window->rootNode->doubleBtn->self));
        EXPECT_FALSE(IsOpen(window)) << key;
    }
}

// Without a row data stays empty, so the button's handler has to work without it; otherwise the
// window could not be closed by its button.
TEST_F(RandomEventTest, AnUnknownEventShowsNothingAndItsButtonOnlyCloses) {
    auto window = OpenRandom();
    window->SetRandom(42, 0);
    EXPECT_FALSE(window->data.has_value());
    EXPECT_TRUE(log.Contains("[UIRandomEvent] no random event 42"));
    EXPECT_EQ(window->rootNode->awardCom->titleText->text(), "");
    ASSERT_TRUE(Click(window->rootNode->doubleBtn->self));
    EXPECT_FALSE(IsOpen(window));
}

TEST_F(RandomEventTest, MultipliedDiamondsCloseTheWindowIntoTheResultCard) {
    auto window = OpenRandom();
    window->SetRandom(1, 0);
    PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO gain;
    // The four numbers differ so that a card reading the wrong field fails: it must show
    // add_diamond, +100, and not the difference of 50.
    gain.set_add_diamond(100);
    gain.set_diamond_diff(50);
    gain.set_multiple(200);
    gain.set_diamond(600);
    Send(gain);
    EXPECT_FALSE(IsOpen(window));
    auto card = PanelManager::Instance().GetPanel<UIRedResult>("RedResult");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->fromType, 6);
    EXPECT_EQ(card->awardCom->rewardText->text(), "+100");
    // A count of 2 would mean that the closed window is still subscribed.
    EXPECT_EQ(Listeners(EventEnum::OnMultipleDiam), 1u);  // the card's own
}

// The delay runs from the tap. At 60 frames a second 27 frames are 0.45 s, still too early, and 6
// more make 0.55 s, just past the half second.
TEST_F(RandomEventTest, APlacedPropIsConfirmedByATapAndTheBoardRedrawsOnceHalfASecondLater) {
    auto window = OpenRandom();
    window->ShowPlaceResult(100002, "Boom! The bomb took 40 gold.");
    EXPECT_EQ(window->rootNode->ctrl->selectedIndex(), 4);
    EXPECT_EQ(window->rootNode->awardCom->descText->text(), "Boom! The bomb took 40 gold.");
    ASSERT_TRUE(Click(window->rootNode->awardCom->titleText));  // anywhere on the window
    EXPECT_FALSE(IsOpen(window));
    Frames(27);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Frames(6);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpGridProp"));
    Frames(300);  // and never again
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// The first tap alone would redraw at about frame 30. The second comes at frame 18 and moves that
// to about frame 48, so nothing has fired at 18 + 27 = 45 and one event has at 51. The last 120
// frames show that no second redraw is still waiting.
TEST_F(RandomEventTest, ALaterPlacementRestartsTheOneRedraw) {
    auto first = OpenRandom();
    first->ShowPlaceResult(100002, "first");
    Click(first->NodeGO);
    Frames(18);
    auto second = OpenRandom();
    second->ShowPlaceResult(100001, "second");
    Click(second->NodeGO);
    Frames(27);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    Frames(6);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpGridProp"));
    Frames(120);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(RandomEventTest, APlacedPropOffersNoChoiceButtonAndATapAnywhereConfirmsIt) {
    auto window = OpenRandom();
    window->ShowPlaceResult(100002, "text");
    // No "Double it" with its video bubble over a placement that doubles nothing.
    EXPECT_FALSE(window->rootNode->doubleBtn->self->visible());
    EXPECT_FALSE(window->rootNode->mark->self->visible());
    EXPECT_FALSE(Click(window->rootNode->doubleBtn->self)) << "a hidden button takes no tap";
    EXPECT_TRUE(IsOpen(window));
    ASSERT_TRUE(Click(window->NodeGO));
    EXPECT_FALSE(IsOpen(window));
    Frames(33);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpGridProp"));
}

// SetData and SetRandom fill the same keys differently: here event 7 without a prop goes to page 2
// and prints +0, and event 1 is titled Diamonds instead of Lucky Find.
TEST_F(RandomEventTest, TheSecondFillInSetsTheButtonAndBadgeFromTheRow) {
    struct FillCase {
        int key;
        int buttonPage;
        int page;
        bool badge;
        std::string reward;
    };
    const FillCase cases[] = {
        {1, 1, 0, true, "+50"},    // a video row, badge "x2"
        {3, 0, 0, false, "+500"},  // badge "0" hides it
        {4, 1, 1, true, "-30"},
        {7, 0, 2, false, "+0"},  // no prop: the plain gain page, the number also for 0
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.key);
        auto window = OpenRandom();
        window->SetData(c.key, 0);
        EXPECT_EQ(window->rootNode->doubleBtn->ctrl->selectedIndex(), c.buttonPage);
        EXPECT_EQ(window->rootNode->ctrl->selectedIndex(), c.page);
        EXPECT_TRUE(window->rootNode->doubleBtn->self->visible());
        EXPECT_EQ(window->rootNode->mark->self->visible(), c.badge);
        EXPECT_EQ(window->rootNode->awardCom->rewardText->text(), c.reward);
        window->RemoveSelf();
    }
    auto first = OpenRandom();
    first->SetData(1, 0);
    EXPECT_EQ(first->rootNode->mark->markText->text(), "x2");
    EXPECT_EQ(first->rootNode->awardCom->titleText->text(), "Diamonds");
}

// The keys split into three outcomes: 3 and 5 toast the gold and close, 1 asks for a video and
// stays open for its diamonds, 4 asks for a video and closes at once.
TEST_F(RandomEventTest, TheChoiceRequestPlaysOutByTheEventsKey) {
    struct ChoiceCase {
        int key;
        bool staysOpen;
        std::vector<std::string> toasts;
        int video;  // 0: none asked for
    };
    const ChoiceCase cases[] = {
        {3, false, {"Gold+500"}, 0},
        {5, false, {"Gold-300"}, 0},
        {1, true, {}, 8},
        {4, false, {}, 10},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears the request of the row before, so that curData can only come from this row's tap.
        VideoManager::Instance().ResetData();
        auto window = OpenRandom();
        window->SetData(c.key, 0);
        ASSERT_TRUE(Click(window->rootNode->doubleBtn->self));
        EXPECT_EQ(window->sendProto.mold(), 0);
        EXPECT_EQ(IsOpen(window), c.staysOpen);
        // Compared before any frame runs: the toast for a saved pickpocket loss comes later, so
        // the row of event 4 expects none yet.
        EXPECT_EQ(Toasts(), c.toasts);
        if (c.video != 0) {
            ASSERT_TRUE(VideoManager::Instance().curData.has_value());
            EXPECT_EQ(VideoManager::Instance().curData->id(), c.video);
            EXPECT_THAT(VideoManager::Instance().args, ElementsAre(0));
        }
        // Work still pending from this row gets its frames before Dispose clears the panels, so
        // its toasts do not end up in the next row's list.
        Frames(2);
        PanelManager::Instance().Dispose();  // the toasts go with their window
    }
}

// The 30 is event 4's loss of -30 without its sign. The toast comes while the frames run, when the
// window is already closed, so showing it must not depend on an open window.
TEST_F(RandomEventTest, AGrantedVideoOfAPickpocketToastsWhatWasSaved) {
    auto window = OpenRandom();
    window->SetData(4, 0);
    Click(window->rootNode->doubleBtn->self);
    EXPECT_FALSE(IsOpen(window));  // closed at once
    Frames(2);
    EXPECT_THAT(Toasts(), ElementsAre("Saved! You kept 30."));
}

// The tap alone must not close this window; the diamonds message does, and it brings the result
// card.
TEST_F(RandomEventTest, AWindowWaitingForMultipliedDiamondsClosesWhenTheyCome) {
    auto window = OpenRandom();
    window->SetData(1, 0);
    Click(window->rootNode->doubleBtn->self);
    ASSERT_TRUE(IsOpen(window));
    PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO gain;
    gain.set_add_diamond(100);
    gain.set_multiple(200);
    Send(gain);
    EXPECT_FALSE(IsOpen(window));
    EXPECT_NE(PanelManager::Instance().GetPanel<UIRedResult>("RedResult"), nullptr);
}

TEST_F(RandomEventTest, ADiceEventOfTheChoiceRequestLocksTheInput) {
    auto window = OpenRandom();
    window->SetData(6, 100001);
    Click(window->rootNode->doubleBtn->self);
    EXPECT_FALSE(IsOpen(window));
    EXPECT_FALSE(GameManager::Instance().IsOpen());
    // The lock sits in the shared GameManager, so it is lifted by hand before another test needs
    // the input. The checks above are EXPECT, not ASSERT, so a failure there cannot skip this
    // line.
    GameManager::Instance().set_IsOpen(true);
}

// ---- the shield ------------------------------------------------------------------------

TEST_F(RandomEventTest, TheShieldPlaysOnceThenAnnouncesTheShieldAndCloses) {
    auto shield = PanelManager::Instance().ShowPanel<UIGetShield>(
        GetShield::FUIGetShield::CreateGObject(), LayerEnum::Top, 3);
    EXPECT_EQ(shield->NodeGO->width(), 720);
    EXPECT_EQ(shield->NodeGO->height(), 1280);
    EXPECT_EQ(PanelManager::Instance().GetFUI("GetShield"), shield);
    // At 60 frames a second 85 frames are 1.42 s, just short of the end, and the 10 that follow
    // reach 1.58 s. The event and the closing must both fall in that gap.
    Frames(85);  // the animation lasts 1.5 s
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_TRUE(IsOpen(shield));
    Frames(10);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnAddShield"));
    EXPECT_FALSE(IsOpen(shield));
    EXPECT_EQ(PanelManager::Instance().GetFUI("GetShield"), nullptr);
    Frames(120);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// ---- the cell bubble -------------------------------------------------------------------

class EventDescTest : public RandomEventTest {
  protected:
    // Five rows give both a last valid position and one beyond it. A cell finds its row by event
    // number: cell 3 has event 2 and gets Game Room, cell 8 has event 5 and gets Attack, cell 4
    // has event 10 and finds nothing.
    EventDescTest() {
        std::vector<EventDB> rows;
        for (auto [id, name] : std::vector<std::pair<int, std::string>>{
                 {1, "Start"}, {2, "Game Room"}, {3, "Turntable"}, {4, "Slot"}, {5, "Attack"}}) {
            EventDB row;
            row.set_id(id);
            row.set_event_name(name);
            row.set_event_describe("about " + name);
            rows.push_back(row);
        }
        Write<EventDBWrap>("EventDB", std::move(rows));
        {
            platform::LogCapture quiet;  // the board's pictures are not needed
            SendMap(1, 5);
            BuildBoard();
        }
    }

    // SetData closes the bubble straight away when the cell has nothing to describe. The returned
    // pointer is valid even then, but its node may be gone, so such tests ask IsOpen.
    static std::shared_ptr<UIEventDesc> Bubble(int cell) {
        auto bubble = PanelManager::Instance().ShowPanel<UIEventDesc>(
            Common::FUIEventDesc::CreateGObject(), LayerEnum::Tips, 0);
        bubble->SetData(Cell(cell));
        return bubble;
    }
};

TEST_F(EventDescTest, TheBubbleStandsCentredAcrossTheScreenEightyAboveTheCell) {
    for (int cell : {1, 3, 8}) {  // left column, right column, left again
        SCOPED_TRACE(cell);
        auto bubble = Bubble(cell);
        auto point = CommonHelper::W2F(Cell(cell)->SelfTF->position());
        // The bubble is 400 wide, so its left edge is at 160 whichever column the cell is in.
        EXPECT_EQ(bubble->NodeGO->x(), (720 - 400) / 2);
        // Position plus height is the bottom edge, which must lie 80 above the cell's point; y
        // grows downwards.
        EXPECT_EQ(bubble->NodeGO->y() + bubble->NodeGO->height() + 80, point.y);
        bubble->RemoveSelf();
    }
}

TEST_F(EventDescTest, ACellWithAnEventDescribesTheRowAtItsPosition) {
    auto bubble = Bubble(3);  // event 2
    EXPECT_EQ(bubble->icon->url(), "ui://Icon/Event2");
    EXPECT_EQ(bubble->nameText->text(), "Game Room");
    EXPECT_EQ(bubble->descText->text(), "about Game Room");
    auto attack = Bubble(8);  // event 5
    EXPECT_EQ(attack->nameText->text(), "Attack");
}

TEST_F(EventDescTest, APlainCellDescribesThePropLyingOnIt) {
    // Maps the cell to the prop lying on it. It has to be set before Bubble, whose SetData looks
    // the prop up.
    PropManager::Instance().Data->gridDict[2] = 100001;
    auto bubble = Bubble(2);
    EXPECT_EQ(bubble->icon->url(), "ui://Icon/100001");
    EXPECT_EQ(bubble->nameText->text(), "Double Dice");
    EXPECT_EQ(bubble->descText->text(), "what Double Dice does");
}

TEST_F(EventDescTest, ACellWithNothingToDescribeClosesItsBubble) {
    struct EmptyCase {
        const char* name;
        int cell;
        int prop;
    };
    const EmptyCase cases[] = {
        {"an event beyond the table", 4, 0},  // event 10 of five rows
        {"a plain cell without a prop", 2, 0},
        {"a prop that has no row", 7, 424242},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a prop laid by one row would still be there for the next.
        PropManager::Instance().Data->gridDict.clear();
        if (c.prop != 0) {
            PropManager::Instance().Data->gridDict[c.cell] = c.prop;
        }
        auto bubble = Bubble(c.cell);
        EXPECT_FALSE(IsOpen(bubble));
        EXPECT_EQ(PanelManager::Instance().GetFUI("EventDesc"), nullptr);
    }
}

TEST_F(EventDescTest, TheNextPressOfTheScreenClosesTheBubble) {
    auto bubble = Bubble(3);
    ASSERT_TRUE(IsOpen(bubble));
    EventManager::Instance().TriggerEvent(EventEnum::OnClickScreen);
    EXPECT_FALSE(IsOpen(bubble));
    // A listener left behind would be called for a closed bubble at the next press.
    EXPECT_EQ(Listeners(EventEnum::OnClickScreen), 0u);
}

TEST_F(EventDescTest, ATouchOnACellsEventIconOpensItsBubbleUntilTheNextPress) {
    auto touch = [](const platform::scene::Vector3& world) {
        platform::scene::Input::PressPointer(
            CameraManager::Instance().MainCamrea->WorldToScreenPoint(world), false);
    };
    touch(Cell(3)->eventIcon->FindChild("Icon")->position());
    // The press takes effect when a frame runs, so nothing is checked before that.
    Frames(1);
    auto bubble = PanelManager::Instance().GetPanel<UIEventDesc>("EventDesc");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->layer, LayerEnum::Tips);
    EXPECT_EQ(bubble->nameText->text(), "Game Room");

    touch({-10, 4, 0});  // above the board: nothing there
    Frames(1);
    EXPECT_FALSE(IsOpen(bubble));
    EXPECT_EQ(PanelManager::Instance().GetFUI("EventDesc"), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest
