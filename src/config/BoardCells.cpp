/*
 * Turns map table rows into board geometry and asset paths through stateless static functions.
 * CellsOfMap gathers one map's rows into a container ordered by cell number, and CellCount relies
 * on that order to give the loop length that NextCell needs. The remaining functions work from
 * plain coordinates, ids and a language that the caller supplies.
 */
#include "config/BoardCells.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace diceboard {

std::map<int, MapsDB> BoardCells::CellsOfMap(const std::vector<MapsDB>& rows, int mapId) {
    std::map<int, MapsDB> cells;
    for (const MapsDB& row : rows) {
        if (row.maps() == mapId) {
            // emplace leaves an existing key alone, so a repeated cell number keeps its earlier
            // row.
            cells.emplace(row.check(), row);
        }
    }
    return cells;
}

int BoardCells::CellCount(const std::map<int, MapsDB>& cells) {
    // The last key is the highest, so gaps count too: cells 1, 2 and 5 give 5.
    return cells.empty() ? 0 : std::max(0, cells.rbegin()->first);
}

int BoardCells::NextCell(int check, int cellCount) {
    return check >= cellCount ? 1 : check + 1;
}

CellPosition BoardCells::Position(int x, int y) {
    // Example: (3, 1) gives x = 2 * 0.55 = 1.1 and y = 2 * 0.37 - 1 = -0.26.
    return {static_cast<float>(x - y) * 0.55f, static_cast<float>(x + y - 2) * 0.37f - 1.0f};
}

std::vector<int> BoardCells::DrawOrders(const std::vector<CellCoordinates>& cells) {
    std::vector<int> orders;
    orders.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i == 0) {
            orders.push_back(200);
            continue;
        }
        const CellCoordinates& before = cells[i - 1];
        const CellCoordinates& cell = cells[i];
        // Each order builds on the previous one: (0,0), (1,0), (1,1), (0,1) give 200, 199, 198,
        // 199.
        int order = orders.back();
        if (cell.x != before.x) {
            order += cell.x > before.x ? -1 : 1;
        } else if (cell.y != before.y) {
            order += cell.y > before.y ? -1 : 1;
        }
        orders.push_back(order);
    }
    return orders;
}

std::string BoardCells::NodeName(int check, int x, int y, int mapId) {
    return fmt::format("{}_({},{})_{}", check, x, y, mapId);
}

std::string BoardCells::TilePicture(const std::string& tileSet, int minecraft) {
    return fmt::format("Assets/Res/AtlasRes/Map/tile/{}_{}.png", tileSet,
                       minecraft == 0 ? 1 : minecraft);
}

std::optional<std::string> BoardCells::EventPicture(int eventId, LangEnum lang) {
    if (eventId < 2) {
        return std::nullopt;
    }
    if ((eventId == 10 || eventId == 11) && lang != LangEnum::EN) {
        std::string folder(ToString(lang));
        // The unsigned char parameter matters, because tolower is undefined for negative char
        // values.
        std::transform(folder.begin(), folder.end(), folder.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return fmt::format("Assets/Res/AtlasRes/Map/event/{}/Event{}.png", folder, eventId);
    }
    return fmt::format("Assets/Res/AtlasRes/Map/event/Event{}.png", eventId);
}

}  // namespace diceboard
