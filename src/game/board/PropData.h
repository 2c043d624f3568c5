#pragma once

#include <map>

#include "messages/KORVAN.h"

namespace diceboard {

// The player's prop cards and the props that lie on the board's cells, as last sent.
class PropData {
  public:
    // Prop id to count.
    std::map<int, int> propDict;
    // Cell number to the prop id lying there.
    std::map<int, int> gridDict;
    // The random-event window shows a prop as its prize.
    bool isRandomNewProp = false;

    // Adds or replaces the listed counts (the others stay), then OnPropList.
    void SetPropList(const KORVAN_SC_PROP_PROTO& message);
    // The count of a prop; 0 without one.
    int GetPropNum(int propId) const;
    // Replaces the props on the cells with the listed ones, then OnUpGridProp.
    void SetMapPropList(const KORVAN_SC_PROP_MAP_PROTO& message);
    // The prop on a cell; 0 for none.
    int GetGridProp(int gridId) const;
};

}  // namespace diceboard
