/*
 * Checks the BoardCells helpers against worked values: where a cell stands, which cell is drawn
 * over which, which rows make up a board, and which pictures a cell uses. Rows are built in memory
 * with Cell, so no table file or asset root is needed. Most cases sit in small tables that pair
 * inputs with the expected result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/BoardCells.h"

namespace diceboard {
namespace {

MapsDB Cell(int map, int check, int x = 1, int y = 1, int eventId = 0) {
    MapsDB row;
    row.set_maps(map);
    row.set_check(check);
    row.set_x_coordinate(x);
    row.set_y_coordinate(y);
    row.set_event_id(eventId);
    return row;
}

TEST(BoardCellsTest, CellsStandOnAnIsometricGrid) {
    struct Case {
        int x, y;
        float px, py;
    };
    // The expected values fit px = 0.55 * (x - y) and py = 0.37 * (x + y) - 1.74. For (7,1) that
    // is 0.55 * 6 = 3.3 and 0.37 * 8 - 1.74 = 1.22.
    const std::vector<Case> cases = {
        {1, 1, 0.0f, -1.0f}, {2, 1, 0.55f, -0.63f}, {1, 2, -0.55f, -0.63f},
        {3, 3, 0.0f, 0.48f}, {7, 1, 3.3f, 1.22f},   {0, 0, 0.0f, -1.74f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ")");
        CellPosition p = BoardCells::Position(c.x, c.y);
        EXPECT_NEAR(p.x, c.px, 1e-5);
        EXPECT_NEAR(p.y, c.py, 1e-5);
    }
}

TEST(BoardCellsTest, DrawOrdersFollowTheStepsAlongTheLoop) {
    struct Case {
        std::vector<CellCoordinates> cells;
        std::vector<int> orders;
    };
    // The first cell gets 200, and a step that raises x or y lowers the order by one: (3,1) to
    // (3,2) goes from 198 to 197, and the step back in x to (2,2) returns to 198.
    const std::vector<Case> cases = {
        {{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}}, {200, 199, 198, 197, 198}},
        // Left and up raise the order; a repeated cell keeps it.
        {{{3, 3}, {2, 3}, {2, 2}, {2, 2}, {2, 3}}, {200, 201, 202, 202, 201}},
        // x decides before y.
        {{{1, 1}, {2, 5}, {1, 0}}, {200, 199, 200}},
        {{{4, 4}}, {200}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardCells::DrawOrders(c.cells), c.orders);
    }
}

TEST(BoardCellsTest, ABoardTakesTheCellsOfItsMapOnly) {
    std::vector<MapsDB> rows;
    for (int check = 1; check <= 30; ++check) {
        rows.push_back(Cell(1, check));
    }
    for (int check = 24; check >= 1; --check) {  // file order does not matter
        rows.push_back(Cell(2, check, check, 1));
    }
    rows.push_back(Cell(2, 5, 99, 99));  // a repeated number: the first row counts

    auto big = BoardCells::CellsOfMap(rows, 1);
    auto small = BoardCells::CellsOfMap(rows, 2);
    EXPECT_EQ(BoardCells::CellCount(big), 30);
    EXPECT_EQ(BoardCells::CellCount(small), 24);
    // Rows of map 2 carry their number as x, so 5 here means the repeated row with 99 was not
    // taken.
    EXPECT_EQ(small.at(5).x_coordinate(), 5);
    EXPECT_EQ(BoardCells::CellCount(BoardCells::CellsOfMap(rows, 3)), 0);

    EXPECT_EQ(BoardCells::NextCell(23, 24), 24);
    // Cells count from 1, so the last one wraps to 1, not 0.
    EXPECT_EQ(BoardCells::NextCell(24, 24), 1);
    EXPECT_EQ(BoardCells::NextCell(1, 24), 2);
}

TEST(BoardCellsTest, PicturesAndNamesOfCells) {
    EXPECT_EQ(BoardCells::NodeName(3, 2, 1, 7), "3_(2,1)_7");
    // Number 0 shares the picture of number 1.
    EXPECT_EQ(BoardCells::TilePicture("grass", 0), "Assets/Res/AtlasRes/Map/tile/grass_1.png");
    EXPECT_EQ(BoardCells::TilePicture("grass", 3), "Assets/Res/AtlasRes/Map/tile/grass_3.png");

    struct Case {
        int eventId;
        LangEnum lang;
        std::optional<std::string> picture;
    };
    // Events 0 and 1 have no picture. A language folder is used just for certain pairs: event 10
    // has one for BR and event 11 for JP, while event 9 in BR and event 12 in JP take the shared
    // picture.
    const std::vector<Case> cases = {
        {0, LangEnum::EN, std::nullopt},
        {1, LangEnum::RU, std::nullopt},
        {2, LangEnum::EN, "Assets/Res/AtlasRes/Map/event/Event2.png"},
        {9, LangEnum::BR, "Assets/Res/AtlasRes/Map/event/Event9.png"},
        {10, LangEnum::EN, "Assets/Res/AtlasRes/Map/event/Event10.png"},
        {10, LangEnum::BR, "Assets/Res/AtlasRes/Map/event/br/Event10.png"},
        {11, LangEnum::JP, "Assets/Res/AtlasRes/Map/event/jp/Event11.png"},
        {12, LangEnum::JP, "Assets/Res/AtlasRes/Map/event/Event12.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventId);
        EXPECT_EQ(BoardCells::EventPicture(c.eventId, c.lang), c.picture);
    }
}

}  // namespace
}  // namespace diceboard
