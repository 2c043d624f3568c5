/*
 * Stores prop counts and the props on cells from server messages, raising an event after each
 * update so that listeners read the finished tables.
 */
#include "game/board/PropData.h"

#include "shell/EventManager.h"
#include "shell/Logger.h"

namespace diceboard {

// Merges row by row: an id listed twice keeps its last count, and a count of 0 stays in the map,
// which GetPropNum() reports just like a missing id.
void PropData::SetPropList(const KORVAN_SC_PROP_PROTO& message) {
    for (const auto& row : message.list()) {
        propDict[row.id()] = row.num();
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnPropList);
}

int PropData::GetPropNum(int propId) const {
    auto it = propDict.find(propId);
    return it == propDict.end() ? 0 : it->second;
}

void PropData::SetMapPropList(const KORVAN_SC_PROP_MAP_PROTO& message) {
    // Clearing first makes the message a full snapshot: an empty list leaves no props on the
    // board.
    gridDict.clear();
    for (const auto& row : message.list()) {
        // A cell listed twice cannot hold two props; the first one stays.
        if (!gridDict.emplace(row.grid_id(), row.prop_id()).second) {
            Logger::E("prop map lists cell {0} twice", row.grid_id());
        }
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnUpGridProp);
}

int PropData::GetGridProp(int gridId) const {
    auto it = gridDict.find(gridId);
    return it == gridDict.end() ? 0 : it->second;
}

}  // namespace diceboard
