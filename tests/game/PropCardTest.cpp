// The prop cards: a prop cell's landing text and the placement it confirms, the answers to
// a prop use, the god cards' landing, the table lookup, and the target markers chosen by
// touch on the board.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWorld.h"
#include "config/TableFiles.h"
#include "game/board/KorvanManager.h"
#include "game/board/PropManager.h"
#include "platform/scene/Input.h"
#include "windows/board/CardEffect.h"
#include "platform/uikit/UIRoot.h"
#include "windows/board/TagGridEffect.h"
#include "windows/board/UIPropDesc.h"
#include "windows/board/UIRandomEvent.h"

namespace diceboard::gametest {
namespace {

using platform::scene::Input;
using platform::scene::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The row id is the prop id less 100000, so prop 100002 gets id 2. The text and explain columns
// are built from the name before it is moved into the row; moving it earlier would leave them
// without the name.
PropDB PropRow(int propId, std::string name, std::string happen) {
    PropDB row;
    row.set_id(propId - 100000);
    row.set_prop_id(propId);
    row.set_text(name + " text");
    row.set_explain(name + " use");
    row.set_name(std::move(name));
    row.set_happen_text(std::move(happen));
    return row;
}

class PropCardTest : public MainWorld {
  protected:
    PropCardTest() {
        // Three rows cover the cases the tests need: 100002 has a happen text with a slot for an
        // amount, 100003 has an empty one, and 100011 is the god card row. The file must be
        // written before ReloadTables(), which reads the tables again.
        test::WriteBytes(root_ / "Assets/Res/DB/PropDB.bytes",
                         test::TableFile<PropDBWrap>({PropRow(100002, "Bomb", "Lost {0} gold"),
                                                      PropRow(100003, "Mirror", ""),
                                                      PropRow(100011, "Mammon", "")}));
        ReloadTables();
        // A skeleton with nothing but two animations of one second each. Their names are what
        // Playing() reports, "Choice" for a waiting marker and "Confirm" for the chosen one, so
        // they must match the names the marker code plays.
        const std::string skeleton =
            R"(<skeleton name="choice"><animation name="Choice" duration="1"/>)"
            R"(<animation name="Confirm" duration="1"/></skeleton>)";
        test::WriteBytes(root_ / TagGridEffect::kChoiceSkeleton,
                         std::vector<unsigned char>(skeleton.begin(), skeleton.end()));
    }
    // The map message, which carries the pawn's cell, goes out before the board is built. Log
    // lines of this set-up land in the local capture, apart from one a test opens later.
    void Board(int pawnCell) {
        platform::LogCapture quiet;
        SendMap(1, pawnCell);
        BuildBoard();
    }
    // Fills the board's props by way of the server's map message, from (cell, prop id) pairs, so
    // the tests go through the same handler as the game.
    static void PropsOnCells(std::vector<std::pair<int, int>> cells) {
        Send<KORVAN_SC_PROP_MAP_PROTO>([&](KORVAN_SC_PROP_MAP_PROTO& m) {
            std::vector<KORVAN_SC_PROP_MAP_LIST> rows;
            for (auto [grid, prop] : cells) {
                KORVAN_SC_PROP_MAP_LIST row;
                row.set_grid_id(grid);
                row.set_prop_id(prop);
                rows.push_back(row);
            }
            m.set_list(std::move(rows));
        });
    }
    // The pointer works in screen points, so the world position is projected through the main
    // camera first. The press is only queued input until a frame runs, hence the one frame here.
    void Touch(Vector3 world) {
        Input::PressPointer(CameraManager::Instance().MainCamrea->WorldToScreenPoint(world));
        Frames(1);
    }
    // Reads the animation on track 0 of the cell's marker. A cell without a marker gives "none"
    // and a marker with an empty track gives "stopped", so a failed check tells the two apart.
    static std::string Playing(int cell) {
        auto& marks = TagGridEffect::Instance().aniDict;
        auto it = marks.find(cell);
        if (it == marks.end()) {
            return "none";
        }
        auto entry = it->second->state().GetCurrent(0);
        return entry ? entry->animationName : "stopped";
    }
    // The cells that have a marker now, in the order aniDict yields them. The ElementsAre checks
    // below compare that order too, not just the set of cells.
    static std::vector<int> Marked() {
        std::vector<int> cells;
        for (const auto& [cell, ani] : TagGridEffect::Instance().aniDict) {
            cells.push_back(cell);
        }
        return cells;
    }
};

struct PropCellCase {
    const char* name;
    int propId;
    bool opens;
};

// The three rows differ in what the table holds for the prop: a text, an empty text, or no row at
// all. Only the first opens a window, yet OnOpenRun is expected once in all three, since the turn
// would hang if a prop without text held it back.
TEST_F(PropCardTest, APropCellShowsItsLandingTextOnlyWithOneAndAlwaysReleasesTheTurn) {
    const PropCellCase cases[] = {{"with text", 100002, true},
                                  {"empty text", 100003, false},
                                  {"no row", 555, false}};
    Record(EventEnum::OnOpenRun);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 30 is the event's amount, which fills the slot in the happen text: "Lost {0} gold"
        // is shown as "Lost 30 gold".
        KorvanManager::Instance().PlayEventTips({KorvanEvent::Prop, c.propId, 30}, std::nullopt);
        auto window = PanelManager::Instance().GetPanel<UIRandomEvent>("RandomEvent");
        EXPECT_THAT(TakeEvents(), ElementsAre("OnOpenRun"));
        if (!c.opens) {
            EXPECT_EQ(window, nullptr);
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->placePropId, 100002);
        EXPECT_EQ(window->rootNode->awardCom->descText->text(), "Lost 30 gold");
        // The next row expects no window, so this one has to be gone before the loop goes on.
        PanelManager::Instance().Remove(std::string("RandomEvent"));
    }
}

TEST_F(PropCardTest, ATapOnTheLandingTextConfirmsThePlacementAtTheServer) {
    Server();
    // Takes out whatever the client sent while connecting, so that the single message expected
    // after the tap can only come from the tap.
    Received();
    KorvanManager::Instance().PlayEventTips({KorvanEvent::Prop, 100002, 30}, std::nullopt);
    auto window = PanelManager::Instance().GetPanel<UIRandomEvent>("RandomEvent");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Click(window->NodeGO));
    auto sent = Received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, IdOf<KORVAN_CS_PROP_PLACE_PROTO>());
    EXPECT_EQ(KORVAN_CS_PROP_PLACE_PROTO(std::span<const std::uint8_t>(sent[0].second)).prop_id(),
              100002);
    EXPECT_EQ(PanelManager::Instance().GetFUI("RandomEvent"), nullptr);
}

// The flags before the answer, the answer's error code, then the flags, the number of OnUpGridProp
// events and the toast expected after it.
struct UseCase {
    const char* name;
    bool clear, preview;
    int place, code;
    bool clearAfter, previewAfter;
    int placeAfter, redraws;
    bool toast;
};

// On code 0, a running clear, a running preview and a placement at 2 each end with one redraw, so
// all three together give 3. A placement at 1 moves on to 2 with no redraw. Any other code in the
// table leaves the flags as they were and redraws nothing: 35 shows a toast, 9 is logged.
TEST_F(PropCardTest, TheUseAnswerEndsWhatRunsAndOnlySuccessTouchesTheFlags) {
    const UseCase cases[] = {
        {"nothing running", false, false, 0, 0, false, false, 0, 0, false},
        {"clearing and placed", true, false, 2, 0, false, false, 0, 2, false},
        {"preview", false, true, 0, 0, false, false, 0, 1, false},
        {"placing goes on to placed", false, false, 1, 0, false, false, 2, 0, false},
        {"everything at once", true, true, 2, 0, false, false, 0, 3, false},
        {"refused for a reason shown", true, true, 2, 35, true, true, 2, 0, true},
        {"refused otherwise", true, false, 1, 9, true, false, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UITips::Instance()->tipsData.clear();
        auto& props = PropManager::Instance();
        props.IsClear = c.clear;
        props.IsPriview = c.preview;
        props.IsPlace = c.place;
        int redraws = 0;
        // The delegate is kept in a variable because the same one is needed to unsubscribe. It
        // holds a reference to this pass's counter, so it must be off the bus before the pass
        // ends.
        auto count = platform::Delegate<void()>::Lambda([&redraws] { ++redraws; });
        EventManager::Instance().AddEventListener(EventEnum::OnUpGridProp, count);
        platform::LogCapture log;
        Send<KORVAN_SC_USE_PROP_PROTO>([&](auto& m) { m.set_errCode(c.code); });
        EventManager::Instance().RemoveEventListener(EventEnum::OnUpGridProp, count);
        EXPECT_EQ(props.IsClear, c.clearAfter);
        EXPECT_EQ(props.IsPriview, c.previewAfter);
        EXPECT_EQ(props.IsPlace, c.placeAfter);
        EXPECT_EQ(redraws, c.redraws);
        EXPECT_EQ(log.Contains("use prop error code 9"), c.code == 9);
        if (c.toast) {
            EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(55)));
        }
        ClearToasts();
    }
}

TEST_F(PropCardTest, OnlyGodCardsLandWithTheirAnimationAndATapSendsThemFlyingOnce) {
    Board(5);
    Record(EventEnum::OnUpGridProp);
    Send<KORVAN_SC_NEW_PROP_PROTO>([](auto& m) {
        m.set_grid_id(3);
        m.set_prop_id(100009);
    });
    // Prop 100009 is no god card: it opens no window, and the cell's prop still reads 0
    // afterwards.
    EXPECT_EQ(PanelManager::Instance().GetFUI("CardEffect"), nullptr);
    EXPECT_EQ(PropManager::Instance().Data->GetGridProp(3), 0);

    Send<KORVAN_SC_NEW_PROP_PROTO>([](auto& m) {
        m.set_grid_id(3);
        m.set_prop_id(100011);
    });
    auto window = PanelManager::Instance().GetPanel<CardEffect>("CardEffect");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->aniCom->cardAni->animationName(), "manmon");
    EXPECT_FALSE(window->aniCom->cardAni->loop());
    // Covers both messages: neither the plain prop nor the god card has redrawn the board yet. The
    // redraw comes only when the card's flight is over.
    EXPECT_THAT(TakeEvents(), IsEmpty());

    ASSERT_TRUE(Click(window->NodeGO));
    EXPECT_TRUE(window->t0->playing());
    // The flight ends at the cell in window coordinates, so the cell's world position is converted
    // with W2F before the two are compared.
    const auto end = window->t0->GetValue("endPos");
    const auto cell = CommonHelper::W2F(Cell(3)->SelfTF->position());
    ASSERT_EQ(end.size(), 2u);
    EXPECT_DOUBLE_EQ(end[0], cell.x);
    EXPECT_DOUBLE_EQ(end[1], cell.y);
    Click(window->NodeGO);  // the flight has started already
    // Turns the flight's length in seconds into frames at 60 a second, with two more for the
    // closing. A second flight started by the repeated tap would show up as another event just
    // below.
    Frames(static_cast<int>(window->t0->totalDuration() * 60) + 2);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpGridProp"));
    EXPECT_EQ(PanelManager::Instance().GetFUI("CardEffect"), nullptr);
}

// Untouched, each god card plays its own animation of the shipped package to the end, flies
// to its cell and closes: the window's matte never stays over the board.
TEST_F(PropCardTest, EachGodCardPlaysItsAnimationByItselfThenFliesAndCloses) {
    Board(5);
    Record(EventEnum::OnUpGridProp);
    const std::pair<int, const char*> cards[] = {
        {100011, "manmon"}, {100012, "declinegod"}, {100013, "confusedgod"}};
    for (const auto& [propId, animation] : cards) {
        SCOPED_TRACE(animation);
        platform::LogCapture log;
        Send<KORVAN_SC_NEW_PROP_PROTO>([propId](auto& m) {
            m.set_grid_id(3);
            m.set_prop_id(propId);
        });
        auto window = PanelManager::Instance().GetPanel<CardEffect>("CardEffect");
        ASSERT_NE(window, nullptr);
        auto& loader = *window->aniCom->cardAni;
        ASSERT_NE(loader.skeletonData(), nullptr);
        const auto* played = loader.skeletonData()->FindAnimation(animation);
        ASSERT_NE(played, nullptr);
        auto current = loader.animationState().GetCurrent(0);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->animationName, animation);
        EXPECT_TRUE(loader.playing());
        // Without a tap the card's animation and the flight run one after the other, so both
        // lengths count. An animation of 1.5 seconds and a flight of 0.5 would take 120 frames,
        // plus 4 to spare for the change-over and the closing.
        Frames(static_cast<int>((played->duration + window->t0->totalDuration()) * 60) + 4);
        EXPECT_THAT(TakeEvents(), ElementsAre("OnUpGridProp"));
        EXPECT_EQ(PanelManager::Instance().GetFUI("CardEffect"), nullptr);
        // A missing asset or animation may show only as a logged error while the window still
        // closes, so the log is checked line by line as well.
        for (const auto& line : log.Lines()) {
            EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
        }
    }
}

TEST_F(PropCardTest, ATableLookupOfAnUnknownPropIsLoggedAndGivesNone) {
    EXPECT_EQ(PropManager::GetDB(100002)->name(), "Bomb");
    platform::LogCapture log;
    EXPECT_FALSE(PropManager::GetDB(4242).has_value());
    EXPECT_TRUE(log.Contains("not find PropDB  4242 "));
}

TEST_F(PropCardTest, MarkersAfterThePawnOnTheLastCellWrapRoundAndSkipTakenCells) {
    Board(8);
    PropsOnCells({{2, 100002}});
    auto& marks = TagGridEffect::Instance();
    // With the pawn on cell 8, the three cells ahead are 1, 2 and 3. The second argument decides
    // about cells that hold a prop: true leaves cell 2 out, while false further down lets it in.
    // Cell 3 stays out both times because of its event.
    marks.Show(3, true);
    // Cell 1 is free and eventless, cell 2 holds a prop, cell 3 holds an event.
    EXPECT_THAT(Marked(), ElementsAre(1));
    for (int cell : {1, 2, 3}) {
        // All three cells in range have a marker node, and only its active state tells whether it
        // can be chosen. The name is a fixed "TagGrid_0" plus the cell number, such as TagGrid_02.
        auto node = Cell(cell)->SelfTF->FindChild("TagGrid_0" + std::to_string(cell));
        ASSERT_NE(node, nullptr) << cell;
        EXPECT_EQ(node->activeSelf(), cell == 1) << cell;
    }
    marks.Show(3, false);
    EXPECT_THAT(Marked(), ElementsAre(1, 2));
    EXPECT_EQ(marks.aniList.size(), 3u);  // reused, not made again
}

// Follows one choice through its life: a waiting marker plays "Choice", a touch turns it to
// "Confirm" and sets gridId, and touching another free marker moves both on, so a single cell is
// chosen at a time.
TEST_F(PropCardTest, AMarkerIsChosenByTouchAndTheEarlierChoiceGoesBackToWaiting) {
    Board(1);
    auto& marks = TagGridEffect::Instance();
    marks.Show(6, false);  // cells 2 to 7: only 2 and 7 carry no event
    ASSERT_THAT(Marked(), ElementsAre(2, 7));
    EXPECT_EQ(Playing(2), "Choice");
    Touch(Cell(2)->SelfTF->position());
    EXPECT_EQ(marks.gridId, 2);
    EXPECT_EQ(Playing(2), "Confirm");
    Touch(Cell(3)->SelfTF->position());  // an inactive marker cannot be touched
    EXPECT_EQ(marks.gridId, 2);
    Touch(Cell(7)->SelfTF->position());
    EXPECT_EQ(marks.gridId, 7);
    EXPECT_EQ(Playing(7), "Confirm");
    EXPECT_EQ(Playing(2), "Choice");

    // Coming home puts every marker away.
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
    EXPECT_THAT(Marked(), IsEmpty());
    for (const auto& ani : marks.aniList) {
        // The marker nodes sat under their cells while shown; back under rootNode they no longer
        // hang on the board and can be used for the next Show().
        EXPECT_EQ(ani->node()->parent(), marks.rootNode);
    }
    EXPECT_FALSE(marks.rootNode->activeSelf());
}

TEST_F(PropCardTest, AClearingCardMarksTheTakenPlainCellsAndATouchOnAPropIconChoosesOne) {
    Board(5);
    PropsOnCells({{1, 100002}, {4, 100003}, {7, 100002}});
    auto& marks = TagGridEffect::Instance();
    // The choice is the reverse of placing: here a cell needs a prop to be marked, and an event on
    // it still rules it out. Of cells 1, 4 and 7 that leaves 1 and 7.
    marks.SetClaerCard(8);
    // Cell 4 holds an event besides its prop.
    EXPECT_THAT(Marked(), ElementsAre(1, 7));
    EXPECT_TRUE(PropManager::Instance().IsClear);
    auto icon = Cell(7)->eventIcon->FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    // The touch lands on the prop's icon, not on the cell's own position, so this checks that the
    // icon leads to the marker of its cell.
    Touch(icon->position());
    EXPECT_EQ(marks.gridId, 7);
    EXPECT_EQ(Playing(7), "Confirm");

    // Recording starts only now, so the one redraw found below belongs to the server's answer and
    // not to the marking or the touch.
    Record(EventEnum::OnUpGridProp);
    Send<KORVAN_SC_USE_PROP_PROTO>([](auto& m) { m.set_errCode(0); });
    EXPECT_FALSE(PropManager::Instance().IsClear);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnUpGridProp"));
}

}  // namespace
}  // namespace diceboard::gametest

namespace diceboard::gametest {
namespace {

TEST_F(PropCardTest, TheDescriptionsGetButtonOffersTheCardWithoutClosingTheDescription) {
    auto desc = UIPropDesc::Instance();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(UIPropDesc::Instance(), desc);  // one shared window
    desc->SetData(*PropManager::GetDB(100002));
    EXPECT_EQ(desc->viewNode->nameText->text(), "Bomb");
    EXPECT_EQ(desc->viewNode->descText->text(), "Bomb text");
    EXPECT_EQ(desc->viewNode->useText->text(), "Bomb use");
    EXPECT_EQ(desc->viewNode->iconLoader->url(), "ui://Icon/100002");

    ASSERT_TRUE(Click(desc->viewNode->getBtn->self));
    auto get = UIPropGet::instance;
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->viewNode->descText->text(), "Bomb text");
    EXPECT_FALSE(desc->t1->playing());  // the tap stopped at the button

    // Any other tap closes both once their hiding ends.
    ASSERT_TRUE(Click(platform::uikit::UIRoot::Instance()));
    Frames(120);
    // Read from the static member, because Instance() handed out a window at the start of this
    // test with none opened before, and would defeat a check for its absence.
    EXPECT_EQ(UIPropDesc::instance, nullptr);
    EXPECT_EQ(UIPropGet::instance, nullptr);
}

struct UseEffectCase {
    int place, placeAfter, redraws;
};

// The end of the flight redraws once by itself. A placement at 1 moves to 2 with no further
// redraw, and one at 2 goes back to 0 with a second redraw, which gives the counts 1, 2 and 1 for
// the three rows.
TEST_F(PropCardTest, TheUseFlightMovesThePlacementOnAndRedrawsTheBoard) {
    Board(5);
    for (const auto& c : {UseEffectCase{1, 2, 1}, UseEffectCase{2, 0, 2}, UseEffectCase{0, 0, 1}}) {
        SCOPED_TRACE(c.place);
        PropManager::Instance().IsPlace = c.place;
        int redraws = 0;
        auto count = platform::Delegate<void()>::Lambda([&redraws] { ++redraws; });
        EventManager::Instance().AddEventListener(EventEnum::OnUpGridProp, count);
        auto flight = PanelManager::Instance().ShowPanel<UIPropUseEff>(
            Main::FUIPropUseEff::CreateGObject(), LayerEnum::Top, 0);
        ASSERT_NE(flight, nullptr);
        KORVAN_CS_USE_PROP_PROTO use;
        use.set_prop_id(100002);
        use.set_grid_id(3);
        flight->ShowAni(use, nullptr);
        EXPECT_EQ(flight->iconLoader->url(), "ui://Icon/100002");
        ASSERT_TRUE(Click(flight->NodeGO));
        Frames(120);  // the flight's own end does not count twice
        // As the counter lives only for this pass, the listener is taken off before the checks,
        // after the frames in which a late second redraw would still have been counted.
        EventManager::Instance().RemoveEventListener(EventEnum::OnUpGridProp, count);
        EXPECT_EQ(PropManager::Instance().IsPlace, c.placeAfter);
        EXPECT_EQ(redraws, c.redraws);
        EXPECT_EQ(PanelManager::Instance().GetFUI("PropUseEff"), nullptr);
    }
}

}  // namespace
}  // namespace diceboard::gametest
