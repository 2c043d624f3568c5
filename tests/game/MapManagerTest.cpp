// The board model: layout, lookups with wrap-around, facing, the free-cash phase, map
// changes with fewer cells, the main states and the touch handling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BoardWorld.h"
#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Input.h"
#include "platform/scene/SpriteRenderer.h"

namespace diceboard::gametest {
namespace {

using platform::LogCapture;
using platform::scene::BoxCollider2D;
using platform::scene::Input;
using platform::scene::Node;
using platform::scene::SpriteRenderer;
using platform::scene::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture drives the board as the game does: map records arrive through SendMap, main states
// and touches through events and frames. The board is a singleton that keeps its cells from one
// map to the next, so the tests look at GridDict for all the cells made and at MaxId for those in
// play.
class MapManagerTest : public BoardWorld {
  protected:
    MapManager& board = MapManager::Instance();

    // A press on the screen point over a world point.
    void Touch(Vector3 world, bool overUI = false) {
        // The press is given in screen pixels, so the world point goes through the main camera
        // first. It takes effect only in the frame run after it, where the board's frame hook
        // reads the input.
        Input::PressPointer(CameraManager::Instance().MainCamrea->WorldToScreenPoint(world),
                            overUI);
        Frames(1);
    }
    // The icon's own position, not the cell's: the icon node carries the collider that a touch has
    // to hit.
    static Vector3 IconOf(int n) { return Cell(n)->eventIcon->FindChild("Icon")->position(); }
};

TEST_F(MapManagerTest, TheBoardHangsUnderTheMainLayerWithOneNamedCellPerNumber) {
    SendMap(1, 1);
    BuildBoard();
    auto layer = GameManager::Instance().MainLayer;
    ASSERT_NE(board.rootNode, nullptr);
    EXPECT_EQ(board.rootNode->name(), "MapLayer");
    EXPECT_EQ(board.rootNode->parent(), layer);
    EXPECT_EQ(board.rootNode->localPosition, (Vector3{-10, -0.7f, 0}));
    auto mask = board.rootNode->FindChild("MapMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->localPosition, (Vector3{0, 0.7f, 0}));
    ASSERT_NE(board.MapNode, nullptr);
    EXPECT_EQ(board.MapNode->name(), "Map01");
    EXPECT_EQ(board.MapNode->FindChild("BG")->localPosition, (Vector3{0, 0.7f, 0}));
    EXPECT_EQ(board.MapNode->FindChild("gridList"), nullptr);
    EXPECT_EQ(board.gridRoot->parent(), board.MapNode);

    EXPECT_EQ(board.MapId, 1);
    EXPECT_EQ(board.MaxId, 8);
    ASSERT_EQ(board.GridDict.size(), 8u);
    // The name is the cell number, its (x,y) on the map and the map id, so a reused cell must be
    // renamed when the map changes.
    EXPECT_EQ(Cell(4)->SelfTF->name(), "4_(3,2)_1");
    EXPECT_EQ(Cell(4)->SelfTF->parent(), board.gridRoot);
    // (x - y) * 0.55, (x + y - 2) * 0.37 - 1, under the layer's (-10, -0.7).
    Vector3 p = Cell(4)->SelfTF->position();
    // Cell 4 is at (3,2): x is -10 + (3 - 2) * 0.55 = -9.45, and y is -0.7 + (3 + 2 - 2) * 0.37 -
    // 1 = -0.59.
    EXPECT_NEAR(p.x, -10 + 0.55f, 1e-5f);
    EXPECT_NEAR(p.y, -0.7f + 3 * 0.37f - 1, 1e-5f);
}

TEST_F(MapManagerTest, CellsDrawBehindTheCellsBelowThemAlongTheLoop) {
    SendMap(1, 1);
    BuildBoard();
    std::vector<int> orders;
    for (int n = 1; n <= 8; ++n) {
        orders.push_back(Cell(n)->GetOrder());
    }
    // The order falls by one with each step up the screen and equals 202 - x - y on this map: 200
    // for cell 1 at (1,1), 197 for cell 4 at (3,2), 196 for cell 5 at the far corner (3,3).
    EXPECT_THAT(orders, ElementsAre(200, 199, 198, 197, 196, 197, 198, 199));
    // The icons draw one above their own tile.
    EXPECT_EQ(Cell(1)->onFloorIcon->GetComponent<SpriteRenderer>()->sortingOrder, 201);
    EXPECT_EQ(Cell(5)->eventIcon->FindChild("Icon")->GetComponent<SpriteRenderer>()->sortingOrder,
              197);
    EXPECT_EQ(Cell(5)->eventIcon->FindChild("Shadow")->GetComponent<SpriteRenderer>()->sortingOrder,
              197);
}

TEST_F(MapManagerTest, LookupsWrapAroundTheBoard) {
    SendMap(1, 1);
    BuildBoard();
    struct Case {
        int idx;
        bool mod;
        int cell;  // 0: none
    };
    // With wrap, numbers run in a circle of 8: 0 is the cell before 1, so 8, and -2 is two further
    // back, so 6. Multiples of 8 must give cell 8 and not 0. Without wrap, a number outside 1 to 8
    // gives null and a log line.
    const Case cases[] = {
        {0, true, 8}, {9, true, 1},  {-2, true, 6}, {16, true, 8}, {17, true, 1},
        {8, true, 8}, {3, false, 3}, {9, false, 0}, {0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.idx << (c.mod ? " with" : " without") << " wrap");
        LogCapture log;
        auto cell = board.GetGrid(c.idx, c.mod);
        if (c.cell == 0) {
            EXPECT_EQ(cell, nullptr);
            EXPECT_TRUE(log.Contains("单元格数据异常!"));
        } else {
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GridId, c.cell);
            EXPECT_FALSE(log.Contains("单元格数据异常!"));
        }
    }
}

TEST_F(MapManagerTest, AnEmptyBoardGivesNoCellInsteadOfDividingByZero) {
    LogCapture log;
    // Nothing has been built yet, so MaxId is 0 and a wrap by remainder would divide by zero. The
    // lookups answer null, the facing 0 and the free phase false.
    EXPECT_EQ(board.GetGrid(5, true), nullptr);
    EXPECT_EQ(board.GetGrid(0, true), nullptr);
    EXPECT_EQ(board.GetNextFace(1), 0);
    EXPECT_FALSE(board.IsFreePP());
    // A map without rows leaves the board empty as well.
    SendMap(9, 1);
    BuildBoard();
    EXPECT_EQ(board.MaxId, 0);
    EXPECT_EQ(board.GetGrid(1, true), nullptr);
}

TEST_F(MapManagerTest, ThePawnFacesTheNextCellAlongTheLoop) {
    SendMap(1, 1);
    BuildBoard();
    std::vector<int> faces;
    for (int n = 1; n <= 8; ++n) {
        faces.push_back(board.GetNextFace(n));
    }
    // +x up-right, +y up-left, -x down-left, -y down-right; the last cell faces cell 1.
    EXPECT_THAT(faces, ElementsAre(3, 3, 2, 2, 1, 1, 4, 4));
    // The largest number wraps onto cell 7 of 8, its next onto cell 8.
    EXPECT_EQ(board.GetNextFace(2147483647), board.GetNextFace(7));

    SendMap(3, 1);
    // A step to the same height, then one straight up, then down-left back to the start.
    EXPECT_EQ(board.GetNextFace(1), 0);
    EXPECT_EQ(board.GetNextFace(2), 0);
    EXPECT_EQ(board.GetNextFace(3), 1);
}

TEST_F(MapManagerTest, TheFreeCashPhaseEndsAtTheFourthEventCellOrAfterTheFirstLap) {
    SendMap(1, 1);
    BuildBoard();
    struct Case {
        int grid, turn;
        bool free;
    };
    // The event cells (id above 1) of map 1 are 3, 4, 5, 6 and 8.
    // A cell number past the board counts the board's cells, whatever its size.
    const Case cases[] = {{0, 0, true},  {2, 0, true},  {5, 0, true},
                          {6, 0, false}, {8, 0, false}, {1, 1, false},
                          {9, 0, false}, {2147483647, 0, false}, {-2147483647 - 1, 0, true}};
    // The count includes the pawn's own cell: at cell 5 it has passed 3, 4 and 5, three event
    // cells, and is still free; at cell 6 the fourth ends the phase. Past the board all five
    // count, and below cell 1 none do. From lap 1 on the position no longer matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.grid << " lap " << c.turn);
        auto& map = *KorvanManager::Instance().Data->map;
        map.set_grid_id(c.grid);
        map.set_map_turn_num(c.turn);
        EXPECT_EQ(board.IsFreePP(), c.free);
    }
}

TEST_F(MapManagerTest, ASmallerMapHidesTheSurplusCellsAndNeverReachesThem) {
    SendMap(1, 7);
    BuildBoard();
    // Kept to check later that the bigger map brings back this very object and not a new cell.
    auto cell7 = Cell(7);
    SendMap(2, 3);

    EXPECT_EQ(board.MapId, 2);
    EXPECT_EQ(board.MaxId, 4);
    EXPECT_EQ(board.GridDict.size(), 8u);  // made once, kept
    // Map 2 has four cells, so 5 to 8 stay in GridDict but are switched off.
    for (int n = 5; n <= 8; ++n) {
        EXPECT_FALSE(board.GridDict.at(n)->SelfTF->activeSelf()) << n;
    }
    EXPECT_EQ(Cell(2)->SelfTF->name(), "2_(2,1)_2");
    EXPECT_EQ(Cell(2)->EventId, 3);
    // Lookups wrap at the current map's last cell: the hidden cells are not on the board.
    EXPECT_EQ(board.GetGrid(5, true)->GridId, 1);
    EXPECT_EQ(board.GetGrid(0, true)->GridId, 4);
    {
        LogCapture log;
        // Cell 7 still has an entry in GridDict, so a lookup that asked only the dictionary would
        // hand out a hidden cell. The limit is MaxId.
        EXPECT_EQ(board.GetGrid(7, false), nullptr);
        EXPECT_TRUE(log.Contains("单元格数据异常!"));
    }
    EXPECT_EQ(board.GetNextFace(4), 4);  // cell 4 (1,2) faces cell 1 (1,1)

    // Back on the bigger map the same cells show again.
    SendMap(1, 7);
    EXPECT_EQ(board.MaxId, 8);
    EXPECT_TRUE(cell7->SelfTF->activeSelf());
    EXPECT_EQ(Cell(7), cell7);
    EXPECT_EQ(cell7->SelfTF->name(), "7_(1,3)_1");
}

TEST_F(MapManagerTest, TheSampleMapsBuildWithTheSecondHidingTheFirstsSurplus) {
    // Replaces the small test table with the real map table. The file is read in binary mode so
    // that no byte is altered, and it must be in place before DBManager loads its tables again.
    test::WriteBytes(root_ / "Assets/Res/DB/MapsDB.bytes", [] {
        std::ifstream in(std::filesystem::path(DICEBOARD_ASSET_ROOT) / "Assets/Res/DB/MapsDB.bytes",
                         std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }());
    {
        // Captures the log output of loading the tables, which this test does not look at.
        LogCapture quiet;
        DBManager::Instance().Init();
    }
    SendMap(1, 1);
    BuildBoard();
    EXPECT_EQ(board.MaxId, 24);
    EXPECT_EQ(Cell(1)->GetOrder(), 200);
    SendMap(2, 1);
    EXPECT_EQ(board.MaxId, 20);
    // The 24 cells of the first map remain; the second uses 20 and switches off 21 to 24, and
    // number 21 wraps to cell 1.
    EXPECT_EQ(board.GridDict.size(), 24u);
    EXPECT_EQ(Cell(1)->GetOrder(), 200);
    EXPECT_FALSE(board.GridDict.at(21)->SelfTF->activeSelf());
    EXPECT_TRUE(board.GridDict.at(20)->SelfTF->activeSelf());
    EXPECT_EQ(board.GetGrid(21, true)->GridId, 1);
}

TEST_F(MapManagerTest, AMapRecordBeforeTheBoardOnlyRecordsItsMap) {
    // Without a built board the record may create neither cells nor a pawn; it only leaves the map
    // id for the later build.
    SendMap(2, 1);
    EXPECT_EQ(board.MapId, 2);
    EXPECT_TRUE(board.GridDict.empty());
    EXPECT_EQ(RoleManager::Instance().selfRole, nullptr);
}

TEST_F(MapManagerTest, EnteringAndLeavingTheMapPreviewOnlyRebuildTheBoard) {
    Image("Assets/Res/AtlasRes/Map/tile/2_2.png");
    Image("Assets/Res/AtlasRes/Map/tile/3_2.png");
    SendMap(1, 1);
    BuildBoard();
    auto target = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    KorvanManager::Instance().SetTargetData(target);
    Record(EventEnum::OnOpenRun);
    auto pawn = RoleManager::Instance().selfRole->RoleObj;

    auto& map = *KorvanManager::Instance().Data->map;
    // Setting the skin on the record triggers nothing by itself. If cell 2 shows the new tile
    // after the state event, the board was laid out again; skin 3 serves the same purpose on the
    // way back.
    map.set_brick_id(2);  // the next layout draws the new skin
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 3);
    EXPECT_EQ(board.mapState, 3);
    EXPECT_FALSE(pawn->activeSelf());
    EXPECT_EQ(Cell(2)->gridSp->sprite->path(), "Assets/Res/AtlasRes/Map/tile/2_2.png");

    map.set_brick_id(3);
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
    EXPECT_EQ(board.mapState, 0);
    EXPECT_TRUE(pawn->activeSelf());
    EXPECT_EQ(Cell(2)->gridSp->sprite->path(), "Assets/Res/AtlasRes/Map/tile/3_2.png");
    EXPECT_THAT(events, IsEmpty());                           // no OnOpenRun
    // Leaving state 3 is not a homecoming: the stored target must be the same object as before,
    // unlike the return from state 4 in the next test.
    EXPECT_EQ(KorvanManager::Instance().TargetData, target);  // the target stays
}

TEST_F(MapManagerTest, ComingHomeReleasesTheDiceAndDropsTheTarget) {
    SendMap(1, 1);
    BuildBoard();
    Record(EventEnum::OnOpenRun);
    KorvanManager::Instance().SetTargetData(std::make_shared<KORVAN_SC_TARGET_PROTO>());
    // Entering state 4 fires nothing; the release of the dice and the dropping of the target
    // belong to the step back to 0.
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 4);
    EXPECT_EQ(board.mapState, 4);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(KorvanManager::Instance().isOther());

    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
    EXPECT_EQ(board.mapState, 0);
    EXPECT_THAT(events, ElementsAre("OnOpenRun"));
    EXPECT_FALSE(KorvanManager::Instance().isOther());
}

TEST_F(MapManagerTest, ATouchReachesTheBoardOnlyWhenInputIsOpenAndNoWindowIsHit) {
    SendMap(1, 1);
    BuildBoard();
    for (EventName<> e :
         std::initializer_list<EventName<>>{EventEnum::OnClickScreen, EventEnum::OnClickScreenEnd}) {
        Record(e);
    }
    // OnSelectGrid carries the cell number, so it is recorded as text with its argument, such as
    // "OnSelectGrid 3".
    RecordInt(EventEnum::OnSelectGrid);
    // The cell number comes from the digits in the node's name, 07 giving 7. The node stands at x
    // -30, far from the board, so that the press on it cannot hit a cell's icon.
    auto highlight = Node::Create("TagGrid_07");
    highlight->localPosition = {-30, 0, 0};
    highlight->AddComponent<BoxCollider2D>();
    const Vector3 empty{-10, 4, 0};  // above the board: nothing there

    struct Case {
        const char* what;
        std::function<void()> setup;
        Vector3 where;
        bool overUI;
        std::vector<std::string> events;
    };
    auto& props = PropManager::Instance();
    auto& gm = GameManager::Instance();
    // The expected lists show the order of the handling. OnClickScreen fires first, even when
    // input is locked or a window is hit, and in those two cases nothing follows. Otherwise the
    // board is searched, a cell may be reported, and OnClickScreenEnd closes the touch.
    const Case cases[] = {
        {"input locked", [&] { gm.set_IsOpen(false); }, IconOf(3), false, {"OnClickScreen"}},
        {"over a window", [] {}, IconOf(3), true, {"OnClickScreen"}},
        {"empty board", [] {}, empty, false, {"OnClickScreen", "OnClickScreenEnd"}},
        {"an icon while a card seeks its cell",
         [&] { props.IsClear = true; },
         IconOf(3),
         false,
         {"OnClickScreen", "OnSelectGrid 3", "OnClickScreenEnd"}},
        {"an icon in a preview selection",
         [&] { props.IsPriview = true; },
         IconOf(8),
         false,
         {"OnClickScreen", "OnSelectGrid 8", "OnClickScreenEnd"}},
        {"an icon otherwise", [] {}, IconOf(3), false, {"OnClickScreen", "OnClickScreenEnd"}},
        {"a card highlight",
         [] {},
         highlight->position(),
         false,
         {"OnClickScreen", "OnSelectGrid 7", "OnClickScreenEnd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        Touch(c.where, c.overUI);
        EXPECT_EQ(TakeEvents(), c.events);
        // Input is opened and the prop flags are reset after each case. Without this the lock of
        // the first case would stop the others, and a leftover IsClear or IsPriview would make "an
        // icon otherwise" report a cell.
        gm.set_IsOpen(true);
        props.ResetState();
    }
    // A frame without a press, and a board without its camera, do nothing.
    Frames(1);
    // The camera goes last because Touch needs it to convert points; the press after it is
    // therefore given directly in screen coordinates.
    CameraManager::Instance().MainCamrea->node()->Destroy();
    Input::PressPointer({360, 640, 0});
    Frames(1);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(MapManagerTest, TheTouchHandlingLeavesTheFrameHookAtTeardown) {
    SendMap(1, 1);
    BuildBoard();
    Record(EventEnum::OnClickScreen);
    // Dispose must take the handler off the frame hook, or the press below would still fire
    // OnClickScreen. The single event after Init shows that the handler is back just once.
    board.Dispose();
    Touch({-10, 4, 0});
    EXPECT_THAT(events, IsEmpty());
    board.Init();  // as the next run starts it again
    Touch({-10, 4, 0});
    EXPECT_THAT(events, ElementsAre("OnClickScreen"));
}

}  // namespace
}  // namespace diceboard::gametest
