#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/Tables.h"
#include "shell/LangEnum.h"

namespace diceboard {

// A cell's place under the board's cell root.
struct CellPosition {
    float x = 0;
    float y = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// Grid coordinates of a cell, in board steps.
struct CellCoordinates {
    int x = 0;
    int y = 0;
};

// How the board is laid out from the map table's rows.
class BoardCells {
  public:
    // The cells of one map by cell number (`check`); the first row of a number counts.
    static std::map<int, MapsDB> CellsOfMap(const std::vector<MapsDB>& rows, int mapId);

    // The number of cells of a board: its highest cell number (0 without cells).
    static int CellCount(const std::map<int, MapsDB>& cells);

    // The cell after `check` along the loop: after the last comes cell 1.
    static int NextCell(int check, int cellCount);

    // The isometric place of the grid cell (x, y): ((x - y) * 0.55, (x + y - 2) * 0.37 - 1).
    static CellPosition Position(int x, int y);

    // The draw orders of the cells in loop order: 200 for the first; each next cell
    // one lower when it lies further right (greater x), one higher when further
    // left, and on equal x one lower for a greater y, one higher for a smaller y.
    static std::vector<int> DrawOrders(const std::vector<CellCoordinates>& cells);

    // The scene node name "{check}_({x},{y})_{map}".
    static std::string NodeName(int check, int x, int y, int mapId);

    // The tile picture of a colour in a tile set; colour 0 is drawn as colour 1.
    static std::string TilePicture(const std::string& tileSet, int minecraft);

    // The event picture of a cell: none for event ids 0 and 1; the ids 10 and 11
    // have a picture of their own in each language other than English.
    static std::optional<std::string> EventPicture(int eventId, LangEnum lang);
};

}  // namespace diceboard
