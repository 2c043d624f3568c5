// The board cell: tile images by skin and colour, the floor icon, event and prop icons by
// language, the prop refresh, and the tile animation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardWorld.h"
#include "platform/scene/Animator.h"
#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/uikit/Timers.h"

namespace diceboard::gametest {
namespace {

using platform::LogCapture;
using platform::scene::BoxCollider2D;
using platform::scene::SpriteRenderer;

const std::string kTile = "Assets/Res/AtlasRes/Map/tile/";
const std::string kEvent = "Assets/Res/AtlasRes/Map/event/";

// The fixture gives the cells real image files, so a test can read back the path each one drew.
// SendMap hands over the map record and BuildBoard makes the cells from it; a later SendMap lays
// the same cells out again. Icon and Tile read the result from the scene, and PropMap changes the
// props without a new map record.
class MapGridTest : public BoardWorld {
  protected:
    MapGridTest() {
        for (int style = 1; style <= 3; ++style) {
            for (int colour = 1; colour <= 3; ++colour) {
                Image(kTile + std::to_string(style) + "_" + std::to_string(colour) + ".png");
            }
        }
        // Only Event10 and Event11 get br and jp copies. A cell that looked for br/Event12.png
        // would find no file and could not match the common path the language test expects.
        for (const char* name :
             {"Event2.png", "Event5.png", "Event10.png", "Event11.png", "Event12.png",
              "br/Event10.png", "br/Event11.png", "jp/Event10.png", "jp/Event11.png", "100011.png",
              "100012.png", "100013.png"}) {
            Image(kEvent + name);
        }
    }

    // The image on the cell's event icon, or "hidden".
    static std::string Icon(int n) {
        // The active flag is read before the sprite, so a switched-off icon counts as "hidden"
        // whatever image its renderer holds.
        auto cell = Cell(n);
        if (!cell->eventIcon->activeSelf()) {
            return "hidden";
        }
        auto sprite = cell->eventIcon->FindChild("Icon")->GetComponent<SpriteRenderer>()->sprite;
        return sprite ? sprite->path() : "none";
    }
    static std::string Tile(int n) {
        auto sprite = Cell(n)->gridSp->sprite;
        return sprite ? sprite->path() : "none";
    }
    // Delivers the whole prop table as a server message, through the event dispatcher. Each pair
    // is a cell number and a prop id; an empty vector means that no cell has a prop any more.
    static void PropMap(std::vector<std::pair<int, int>> cells) {
        auto message = std::make_shared<KORVAN_SC_PROP_MAP_PROTO>();
        std::vector<KORVAN_SC_PROP_MAP_LIST> rows;
        for (auto [grid, prop] : cells) {
            KORVAN_SC_PROP_MAP_LIST row;
            row.set_grid_id(grid);
            row.set_prop_id(prop);
            rows.push_back(row);
        }
        message->set_list(std::move(rows));
        EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_PROP_MAP_PROTO>(), message);
    }
};

TEST_F(MapGridTest, EventIconsComeFromTheLanguageFolderOnlyForTheCashCells) {
    struct Case {
        LangEnum lang;
        int cell;
        std::string image;
    };
    // Map 1: cell 3 holds event 2, cell 4 event 10, cell 5 event 11, cell 6 event 12.
    const Case cases[] = {
        {LangEnum::EN, 3, kEvent + "Event2.png"},     {LangEnum::EN, 4, kEvent + "Event10.png"},
        {LangEnum::BR, 4, kEvent + "br/Event10.png"}, {LangEnum::JP, 5, kEvent + "jp/Event11.png"},
        {LangEnum::BR, 6, kEvent + "Event12.png"},    {LangEnum::BR, 3, kEvent + "Event2.png"},
    };
    SendMap(1, 1);
    BuildBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ToString(c.lang) << " cell " << c.cell);
        // The language is set before the record is sent, because the cells pick their paths during
        // the layout.
        GameManager::LangCode = c.lang;
        SendMap(1, 1);  // lays the cells out again
        EXPECT_EQ(Icon(c.cell), c.image);
    }
    EXPECT_EQ(Icon(2), "hidden");  // a plain cell without a prop
    EXPECT_EQ(Icon(1), "hidden");  // the floor-icon cell
}

TEST_F(MapGridTest, TilesDrawTheRecordsSkinWithColourZeroAsOne) {
    // The last argument is the skin: with 2, cell 3 of colour 3 draws 2_3.png, and cell 1 of
    // colour 0 draws 2_1.png.
    SendMap(1, 1, 1, 2);
    BuildBoard();
    // The server's skin is kept: cell 1 has colour 0, cell 3 colour 3.
    EXPECT_EQ(Tile(1), kTile + "2_1.png");
    EXPECT_EQ(Tile(3), kTile + "2_3.png");

    // The preview draws skin 3 without storing it in the map record, so OnGridChange can return to
    // the record's skin 2.
    EventManager::Instance().TriggerEvent(EventEnum::OnGridPreview, 3);
    EXPECT_EQ(Tile(1), kTile + "3_1.png");
    EXPECT_EQ(Tile(3), kTile + "3_3.png");
    EventManager::Instance().TriggerEvent(EventEnum::OnGridChange);
    EXPECT_EQ(Tile(3), kTile + "2_3.png");

    LogCapture log;
    // For skin 0 the cell logs an error and draws skin 1. The colour is kept, so cell 3 shows
    // 1_3.png.
    KorvanManager::Instance().Data->map->set_brick_id(0);
    EventManager::Instance().TriggerEvent(EventEnum::OnGridChange);
    EXPECT_EQ(Tile(3), kTile + "1_3.png");
    EXPECT_TRUE(log.Contains("grid id error!"));
}

TEST_F(MapGridTest, PropsShowOnPlainCellsAtOnceAndOnEventCellsAtTheNextLayout) {
    SendMap(1, 1);
    BuildBoard();
    EXPECT_TRUE(Cell(1)->onFloorIcon->activeSelf());
    EXPECT_FALSE(Cell(2)->onFloorIcon->activeSelf());
    EXPECT_FALSE(Cell(3)->onFloorIcon->activeSelf());

    // Cell 1 has the floor icon, cell 2 is plain, cell 3 holds event 2.
    PropMap({{1, 100011}, {2, 100012}, {3, 100013}});
    EXPECT_EQ(Icon(1), "hidden");
    EXPECT_EQ(Icon(2), kEvent + "100012.png");
    EXPECT_EQ(Icon(3), kEvent + "Event2.png");
    EXPECT_NE(Cell(2)->eventIcon->FindChild("Icon")->GetComponent<BoxCollider2D>(), nullptr);

    SendMap(1, 1);
    // In a layout a prop takes precedence over the event image, and on cell 1 it brings up an icon
    // that was hidden.
    EXPECT_EQ(Icon(1), kEvent + "100011.png");
    EXPECT_EQ(Icon(3), kEvent + "100013.png");

    // The props go: the plain cell hides its icon, the others keep theirs until the next
    // layout.
    PropMap({});
    EXPECT_EQ(Icon(2), "hidden");
    EXPECT_EQ(Icon(1), kEvent + "100011.png");
    EXPECT_EQ(Icon(3), kEvent + "100013.png");
    SendMap(1, 1);
    EXPECT_EQ(Icon(1), "hidden");
    EXPECT_EQ(Icon(3), kEvent + "Event2.png");
}

TEST_F(MapGridTest, AMapChangeLaysThePropsAgainShortlyAfterOnce) {
    SendMap(1, 1);
    BuildBoard();
    auto& timers = platform::uikit::Timers::Instance();
    const int before = timers.count();
    SendMap(1, 1);
    // A prop stored after the layout, without its event, shows when the delay runs out.
    PropManager::Instance().Data->gridDict[7] = 100011;
    EXPECT_EQ(Icon(7), "hidden");
    // One timer is pending for the whole board, not one per cell. Two frames later it has run and
    // is gone from the count.
    EXPECT_EQ(timers.count(), before + 1);
    Frames(2);
    EXPECT_EQ(Icon(7), kEvent + "100011.png");
    EXPECT_EQ(timers.count(), before);
}

TEST_F(MapGridTest, TheTileAnimationWaitsUntilThePawnArrives) {
    SendMap(1, 1);
    BuildBoard();
    auto cell = Cell(2);
    ASSERT_NE(cell->gridAni, nullptr);
    EXPECT_FALSE(cell->gridAni->enabled());
    EXPECT_EQ(cell->gridAni->speed, 0);
    EXPECT_EQ(cell->gridAni->playCount(), 0);
    // RunAction enables the animator, raises the speed from 0 to 1 and plays the state from its
    // beginning, once.
    cell->RunAction();
    EXPECT_TRUE(cell->gridAni->enabled());
    EXPECT_EQ(cell->gridAni->speed, 1);
    EXPECT_EQ(cell->gridAni->currentState(), "gridAni");
    EXPECT_EQ(cell->gridAni->currentLayer(), 0);
    EXPECT_EQ(cell->gridAni->normalizedTime(), 0);
    EXPECT_EQ(cell->gridAni->playCount(), 1);
}

TEST_F(MapGridTest, MissingImagesLeaveTheSpritesEmpty) {
    // The fixture's constructor has already written the images, so they are deleted before the
    // first layout looks for them.
    std::filesystem::remove_all(root_ / "Assets/Res/AtlasRes");
    LogCapture log;
    SendMap(1, 1);
    BuildBoard();
    EXPECT_EQ(Tile(3), "none");
    // The icon node of cell 3 is still active but its sprite is null, which is why the answer is
    // "none" and not "hidden".
    EXPECT_EQ(Icon(3), "none");
    EXPECT_EQ(log.Count(kTile + "1_3.png: no such image"), 1);
}

}  // namespace
}  // namespace diceboard::gametest
