#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "config/Tables.h"
#include "game/board/MapGrid.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeTemplate.h"
#include "platform/uikit/Timers.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

class FUI;

// The board of the current map: its scene nodes, one cell per cell number laid out on an
// isometric grid from the map table, the background, the main state (home, attack,
// steal, map preview, visit) and the touch handling on the board, once per frame.
//
// Lookups wrap around the current map's cells: cells of a bigger earlier map stay made
// but hidden, and no lookup, facing or pawn ever reaches them.
class MapManager : public SingletonTemplate<MapManager>, public I_Manager {
  public:
    MapManager();

    // Where the node templates lie in the asset store.
    static constexpr std::string_view TemplateFolder = "Assets/Res/Prefabs/";

    // The map template, formatted with a two-digit number (the board always uses 1).
    std::string skinPath = "Map/Map{0:D2}";
    // The map shown: 1 after construction, -1 after Init(), then the record's map_id.
    int MapId = 1;
    // "MapLayer", the root of the board.
    std::shared_ptr<platform::scene::Node> rootNode;
    // The instance of the map template.
    std::shared_ptr<platform::scene::Node> MapNode;
    // "gridRoot", the parent of every cell node.
    std::shared_ptr<platform::scene::Node> gridRoot;
    std::shared_ptr<platform::scene::NodeTemplate> gridTemplate;
    // The current map's highest cell number: the cells lookups wrap around.
    int MaxId = 0;
    // Every cell made since Init(); those beyond the current map are hidden.
    std::map<int, std::shared_ptr<MapGrid>> GridDict;
    // The current map's rows by cell number.
    std::map<int, MapsDB> MapDBDict;
    // The top bar of states 1, 2 and 4 while it is open.
    std::shared_ptr<FUI> otherTop;
    // 0 home, 1 attack, 2 steal, 3 map preview, 4 visit.
    int mapState = 0;

    // Empties the tables, MapId -1, the touch handling on the frame hook, the listeners.
    void Init() override;
    // Takes the touch handling off the frame hook.
    void Dispose() override;

    // Builds the board under `owner` and lays out the cells of the record's map.
    void SetRootNode(const std::shared_ptr<platform::scene::Node>& owner);
    // Lays out the cells of map MapId; a map without rows leaves the board as it is.
    void GatherGrid();
    // A new map record: the board of its map, the props shortly after, the pawn.
    void OnMapChange();
    // Timer callback: removes its timer, then RefreshGridProp().
    void DelayProp(const std::any& x);
    void RefreshGridProp();
    // Tile style previews and changes, 1-based; background theme previews and changes.
    void OnGridPreview(int idx);
    void OnGridChange();
    void OnThemePreview(int idx);
    void OnThemeChange();
    // The background: every theme and preview draws from folder 01.
    void SetBgSkin(int idx);
    void OnMainState(int state);
    // Touch handling of one frame.
    void OnUpdate();
    // A touched event icon of the cell node named `gridName`.
    void ShowEventTips(const std::string& gridName);

    // The cell of a number. With `mod`, a number outside the board wraps around it (0 is
    // the last cell, MaxId + 1 the first); none on an empty board. Without `mod`, a number
    // the board does not hold is logged and gives none.
    std::shared_ptr<MapGrid> GetGrid(int idx, bool mod) const;
    // The cell `steps` (0 or more) after cell `idx` along the loop: GetGrid(idx + steps,
    // true) without forming a number past the integer range.
    std::shared_ptr<MapGrid> GetGridAfter(int idx, int steps) const;
    // The face (1 down-left, 2 up-left, 3 up-right, 4 down-right, 0 level or straight up)
    // of a pawn on cell curId towards the next cell.
    int GetNextFace(int curId) const;
    // The free-cash phase: first lap, fewer than four event cells at or behind the pawn.
    bool IsFreePP() const;
    // MapNode back under rootNode at the origin.
    void ResetMapLayer();

    // The asset path of a node template ("Map/Grid" -> "Assets/Res/Prefabs/Map/Grid").
    static std::string TemplatePath(std::string_view name);

  private:
    static bool Exists(const std::shared_ptr<platform::scene::Node>& node) {
        return node != nullptr && !node->IsDestroyed();
    }
    // The cell n of the current map, if it has been made.
    std::shared_ptr<MapGrid> OnBoard(int n) const;

    platform::Delegate<void()> onUpdate_;
    platform::uikit::Timers::Callback delayProp_;
};

}  // namespace diceboard
