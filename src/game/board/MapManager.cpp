/*
 * Builds the board from the map table, keeps its cells and background current, and turns presses
 * into cell events. Init subscribes to the game's events, SetRootNode creates the nodes, and
 * GatherGrid then fills GridDict with cells that are reused from map to map. MaxId, the highest
 * number of the current map, bounds the lookups, because GridDict may also hold hidden cells of a
 * bigger map. OnUpdate reads the pointer each frame and recovers the cell number from the name of
 * the node that was hit.
 */
#include "game/board/MapManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "config/BoardCells.h"
#include "config/DBManager.h"
#include "game/board/KorvanManager.h"
#include "game/board/BuildManager.h"
#include "game/board/PropManager.h"
#include "windows/board/TagGridEffect.h"
#include "game/board/RoleManager.h"
#include "messages/KORVAN.h"
#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Input.h"
#include "platform/scene/Physics2D.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteRenderer.h"
#include "shell/EventManager.h"
#include "shell/GameLoop.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "game/SoundManager.h"
#include "shell/TextFormat.h"
#include "ui/CameraManager.h"
#include "game/CommonHelper.h"
#include "ui/FUI.h"
#include "ui/PanelManager.h"
#include "views/Common/FUIEventDesc.h"
#include "windows/board/UIEventDesc.h"
#include "windows/board/UIOtherTop.h"

namespace diceboard {

using platform::scene::Node;
using platform::scene::NodeTemplate;
using platform::scene::Physics2D;
using platform::scene::Sprite;
using platform::scene::SpriteRenderer;
using platform::scene::Vector3;
using Timers = platform::uikit::Timers;

namespace {

// The integer a text starts with, up to `stop`; none when it does not start with one.
std::optional<int> LeadingInt(std::string_view text, char stop) {
    text = text.substr(0, text.find(stop));
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops quietly at the first character that is no digit, so
    // "12a_3" would pass as 12 without the pointer test. Empty text and numbers too big for an int
    // fail through ec.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<Node> Instantiate(std::string_view name) {
    auto handle = NodeTemplate::Load(MapManager::TemplatePath(name));
    return handle ? handle->Instantiate() : nullptr;  // a missing template is logged
}

}  // namespace

// Both delegates are members because removing a hook or timer takes the same delegate that was
// added.
MapManager::MapManager()
    // The manager lives for the whole process, so the hooks may hold it by a plain call.
    : onUpdate_(platform::Delegate<void()>::Lambda([this] { OnUpdate(); })),
      delayProp_(Timers::Callback::Lambda([this](const std::any& x) { DelayProp(x); })) {}

std::string MapManager::TemplatePath(std::string_view name) {
    return std::string(TemplateFolder) + std::string(name);
}

void MapManager::Init() {
    GridDict.clear();
    MapDBDict.clear();
    // No map is chosen until SetRootNode or OnMapChange reads the map record.
    MapId = -1;
    GameLoop::onUpdate.Add(onUpdate_);

    auto& bus = EventManager::Instance();
    using Plain = platform::Delegate<void()>;
    using WithInt = platform::Delegate<void(int)>;
    bus.AddEventListener(EventEnum::OnMainState,
                         WithInt::Lambda([this](int state) { OnMainState(state); }));
    bus.AddEventListener(EventEnum::OnGridChange, Plain::Lambda([this] { OnGridChange(); }));
    bus.AddEventListener(EventEnum::OnThemeChange, Plain::Lambda([this] { OnThemeChange(); }));
    bus.AddEventListener(EventEnum::OnRoleChange, Plain::Lambda([this] { GatherGrid(); }));
    bus.AddEventListener(EventEnum::OnUpGridProp, Plain::Lambda([this] { RefreshGridProp(); }));
    bus.AddEventListener(EventEnum::OnKORVAN_MAP_UPDATA, Plain::Lambda([this] { OnMapChange(); }));
    bus.AddEventListener(EventEnum::OnGridPreview,
                         WithInt::Lambda([this](int idx) { OnGridPreview(idx); }));
    bus.AddEventListener(EventEnum::OnThemePreview,
                         WithInt::Lambda([this](int idx) { OnThemePreview(idx); }));
}

// Also drops a DelayProp timer still waiting from OnMapChange, so it cannot fire afterwards.
void MapManager::Dispose() {
    GameLoop::onUpdate.Remove(onUpdate_);
    Timers::Instance().Remove(delayProp_);
}

void MapManager::SetRootNode(const std::shared_ptr<Node>& owner) {
    rootNode = Node::Create("MapLayer");
    CommonHelper::Normal(rootNode, owner);
    rootNode->localPosition = {-10, -0.7f, 0};

    if (auto mask = Instantiate("Map/MapMask")) {
        CommonHelper::Normal(mask, rootNode);
        // The 0.7 lift cancels the root's -0.7, leaving the mask level with the owner; BG gets the
        // same lift below.
        mask->localPosition = {0, 0.7f, 0};
    }

    MapNode = Instantiate(FormatText(skinPath, {1}));
    if (MapNode != nullptr) {
        CommonHelper::Normal(MapNode, rootNode);
        if (auto bg = MapNode->FindChild("BG")) {
            bg->localPosition = {0, 0.7f, 0};
        }
        if (auto guide = MapNode->FindChild("gridList")) {
            guide->Destroy();  // the cells come from the map table
        }
    }

    // Has to be loaded before GatherGrid runs, which makes each new cell from it.
    gridTemplate = NodeTemplate::Load(TemplatePath("Map/Grid"));

    if (MapNode != nullptr) {
        gridRoot = Node::Create("gridRoot");
        CommonHelper::Normal(gridRoot, MapNode);
    } else {
        // Clears a root left from an earlier call, so GatherGrid stops before laying out cells.
        gridRoot = nullptr;
    }

    const auto& data = KorvanManager::Instance().Data;
    if (data != nullptr && data->map != nullptr) {
        MapId = data->map->map_id();
    }
    // GatherGrid reads MapId and gridRoot, so both are set by now; the prop refresh comes last
    // because it walks the cells made here.
    GatherGrid();
    SetBgSkin(-1);
    RefreshGridProp();
}

// Brings GridDict in line with the table rows of MapId, reusing cells by number and creating those
// not there yet. When the table has no rows for the map, the earlier cells and MaxId stay as they
// were.
void MapManager::GatherGrid() {
    MapDBDict = BoardCells::CellsOfMap(DBManager::Instance().GetMapsDB(), MapId);
    if (MapDBDict.empty()) {
        return;
    }
    const int top = MapDBDict.rbegin()->first;
    if (top <= 0) {
        return;
    }
    MaxId = top;
    if (!Exists(gridRoot)) {
        return;  // no board to lay the cells out on yet
    }
    // Cells of a bigger earlier map are visited to hide them.
    const int last = std::max(top, GridDict.empty() ? 0 : GridDict.rbegin()->first);

    int order = 200;
    bool hasPrevious = false;
    int px = 0;
    int py = 0;
    for (int n = 1; n <= last; ++n) {
        auto found = GridDict.find(n);
        std::shared_ptr<MapGrid> cell = found == GridDict.end() ? nullptr : found->second;
        auto row = MapDBDict.find(n);
        // After a map of 40 cells, one of 30 still visits 31 to 40 and hides them. They stay in
        // GridDict for a later bigger map.
        if (n > top || row == MapDBDict.end()) {
            if (n <= top) {
                Logger::E("[MapManager] map {0} has no cell {1}", MapId, n);
            }
            if (cell != nullptr && cell->SelfTF != nullptr) {
                cell->SelfTF->SetActive(false);
            }
            continue;
        }
        if (cell != nullptr) {
            cell->SelfTF->SetActive(true);
        } else {
            if (gridTemplate == nullptr) {
                return;  // logged when it was loaded
            }
            auto node = gridTemplate->Instantiate();
            node->SetParent(gridRoot);
            node->localPosition = {};
            node->localEulerAngles = {};
            cell = std::make_shared<MapGrid>(node);
            GridDict.emplace(n, cell);
        }

        const int x = row->second.x_coordinate();
        const int y = row->second.y_coordinate();
        if (hasPrevious) {
            // Draw order follows the path: a step to a larger x, or to a larger y in the same
            // column, goes one behind the previous cell, and the opposite step one in front. From
            // 200 at (0,0), the cells (1,0), (1,1) and (0,1) get 199, 198 and 199. Skipped numbers
            // do not count as the previous cell.
            if (x > px || (x == px && y > py)) {
                --order;
            } else if (x < px || (x == px && y < py)) {
                ++order;
            }
        }
        // Comes before SetData, which places the icons at this order plus one; a tile at 199 has
        // its icons at 200.
        cell->SetOrder(order);
        cell->SetData(n, row->second.minecraft(), row->second.event_id());
        // ShowEventTips reads the cell number back from the start of this name, so the number has
        // to lead and be followed by an underscore.
        cell->SelfTF->set_name(BoardCells::NodeName(n, x, y, MapId));
        const auto place = BoardCells::Position(x, y);
        cell->SelfTF->localPosition = {place.x, place.y, 0};
        hasPrevious = true;
        px = x;
        py = y;
    }
}

void MapManager::OnMapChange() {
    const auto& data = KorvanManager::Instance().Data;
    if (data == nullptr || data->map == nullptr) {
        return;
    }
    // Stored even when no board stands, in which case nothing is redrawn.
    MapId = data->map->map_id();
    if (!Exists(rootNode)) {
        return;
    }
    // The cells must match the new map before the role data is refreshed and before DelayProp
    // redraws the props on them.
    GatherGrid();
    Timers::Instance().Add(0.01, 1, delayProp_);
    RoleManager::Instance().RefreshData();
}

void MapManager::DelayProp(const std::any& /*x*/) {
    Timers::Instance().Remove(delayProp_);
    RefreshGridProp();
}

// Walks a copy of the numbers and looks each one up again, so the loop holds even if GridDict
// changes while a cell is being checked.
void MapManager::RefreshGridProp() {
    std::vector<int> keys;
    for (const auto& [n, cell] : GridDict) {
        keys.push_back(n);
    }
    for (int n : keys) {
        if (auto it = GridDict.find(n); it != GridDict.end()) {
            it->second->CheckProp();
        }
    }
}

// Repaints hidden cells too. An idx of -1 makes RefreshSkin ask KorvanManager for the style in
// use, which is how OnGridChange also ends a preview.
void MapManager::OnGridPreview(int idx) {
    for (const auto& [n, cell] : GridDict) {
        cell->RefreshSkin(idx);
    }
}

void MapManager::OnGridChange() {
    OnGridPreview(-1);
}

void MapManager::OnThemePreview(int idx) {
    SetBgSkin(idx);
}

void MapManager::OnThemeChange() {
    SetBgSkin(-1);
}

void MapManager::SetBgSkin(int /*idx*/) {
    if (!Exists(MapNode)) {
        return;
    }
    // One background serves every theme and every preview.
    const std::string path = FormatText("Assets/Res/Sprites/Map/Skin/{0:D2}/skin01.jpg", {1});
    if (auto bg = MapNode->FindChild("BG")) {
        if (auto sp = bg->GetComponent<SpriteRenderer>()) {
            sp->sprite = Sprite::Load(path);
        }
    }
    // These nodes stay in place but lose their sprites, so their renderers have nothing to draw
    // beside BG.
    for (const char* name : {"BGLeft", "BGRight", "MapBG"}) {
        auto node = MapNode->FindChild(name);
        if (auto sp = node ? node->GetComponent<SpriteRenderer>() : nullptr) {
            sp->sprite = nullptr;
        }
    }
}

void MapManager::OnMainState(int state) {
    RoleManager::Instance().SetActive(state != 3);
    // Both entering and leaving state 3 only redraw the board; the return skips the top bar, the
    // sound, the messages and the homecoming steps below.
    if (state == 3 || mapState == 3) {
        mapState = state;
        GatherGrid();
        SetBgSkin(-1);
        RefreshGridProp();
        return;
    }
    mapState = state;
    if (state != 0) {
        // A second trip's bar takes the first one's place; kept, the first would stay on
        // screen after the way home.
        if (otherTop != nullptr) {
            PanelManager::Instance().Remove(otherTop);
        }
        otherTop = UIOtherTop::GetView(state);
    }
    SoundManager::Instance().PlaySound(state == 0 ? 22 : 23);
    // Only states 1 and 2 send a request, once the bar is up.
    if (state == 2) {
        CommonHelper::SendData(KORVAN_CS_STEAL_PROTO{});
    } else if (state == 1) {
        CommonHelper::SendData(KORVAN_CS_ATTACK_PROTO{});
    }
    if (state == 0) {
        if (otherTop != nullptr) {
            PanelManager::Instance().Remove(otherTop);
            // Forgetting the bar keeps the next trip from removing it a second time.
            otherTop = nullptr;
        }
        TagGridEffect::Instance().ResetData();
        EventManager::Instance().TriggerEvent(EventEnum::OnOpenRun);
        // The target data is cleared last, after OnOpenRun has been raised.
        KorvanManager::Instance().SetTargetData(nullptr);
    }
}

void MapManager::OnUpdate() {
    const auto& camera = CameraManager::Instance().MainCamrea;
    if (camera == nullptr || camera->IsDestroyed()) {
        return;
    }
    using platform::scene::Input;
    const bool down = Input::GetPointerDown();
    auto& bus = EventManager::Instance();
    // Raised before the UI test, so listeners hear presses on UI as well; OnClickScreenEnd comes
    // only for presses that get past that test.
    if (down) {
        bus.TriggerEvent(EventEnum::OnClickScreen);
    }
    if (Input::IsPointerOverUI() || !GameManager::Instance().IsOpen() || !down) {
        return;
    }
    const Vector3 world = camera->ScreenToWorldPoint(Input::pointerPosition());
    // A ray with no direction probes just the pressed point.
    auto hit = Physics2D::Raycast({world.x, world.y}, {0, 0}, 100);
    if (hit) {
        auto node = hit.collider->node();
        const std::string name = node ? node->name() : std::string();
        if (name == "Safebox") {
            BuildManager::Instance().OnShowBuildUp();
        } else if (name == "Icon") {
            // The touch box sits on the Icon under a cell's EventIcon, so the cell node is two
            // levels up.
            auto parent = node->parent();
            auto cellNode = parent ? parent->parent() : nullptr;
            if (cellNode != nullptr) {
                ShowEventTips(cellNode->name());
            }
        } else if (name.starts_with("TagGrid_")) {
            // The 8 is the length of "TagGrid_"; "TagGrid_12_3" yields 12.
            if (auto n = LeadingInt(std::string_view(name).substr(8), '_')) {
                bus.TriggerEvent(EventEnum::OnSelectGrid, *n);
            } else {
                Logger::E("[MapManager] {0}: not a cell highlight", name);
            }
        }
    }
    // Sent whether or not the press hit anything, and after the hit has been handled.
    bus.TriggerEvent(EventEnum::OnClickScreenEnd);
}

void MapManager::ShowEventTips(const std::string& gridName) {
    auto n = LeadingInt(gridName, '_');
    if (!n) {
        Logger::E("[MapManager] {0}: not a cell", gridName);
        return;
    }
    const auto& props = PropManager::Instance();
    // While either flag is set, pressing an icon selects its cell, with the same event as a
    // highlight, and no bubble opens.
    if (props.IsClear || props.IsPriview) {
        EventManager::Instance().TriggerEvent(EventEnum::OnSelectGrid, *n);
        return;
    }
    auto bubble = PanelManager::Instance().ShowPanel<UIEventDesc>(
        Common::FUIEventDesc::CreateGObject(), LayerEnum::Tips, 0);
    bubble->SetData(GetGrid(*n, true));
}

// The range test matters beyond the lookup: hidden cells above MaxId are still in GridDict and
// must not be returned.
std::shared_ptr<MapGrid> MapManager::OnBoard(int n) const {
    if (n < 1 || n > MaxId) {
        return nullptr;
    }
    auto it = GridDict.find(n);
    return it == GridDict.end() ? nullptr : it->second;
}

// With mod, numbers off the board wrap around the loop: for a MaxId of 40, 41 gives 1, 80 gives
// 40, 0 gives 40 and -3 gives 37. The single addition reaches back one lap, to -39. Without mod,
// or when no cell is found, it logs and returns null, so callers have to test the result.
std::shared_ptr<MapGrid> MapManager::GetGrid(int idx, bool mod) const {
    if (auto cell = OnBoard(idx)) {
        return cell;
    }
    if (mod && MaxId > 0) {
        if (idx <= 0) {
            idx += MaxId;
        }
        idx = ((idx - 1) % MaxId) + 1;
        if (auto cell = OnBoard(idx)) {
            return cell;
        }
    }
    Logger::E("单元格数据异常!");
    return nullptr;
}

std::shared_ptr<MapGrid> MapManager::GetGridAfter(int idx, int steps) const {
    // The sum is made in 64 bits because two ints can overflow. With a MaxId of 40, one step after
    // 2147483647 becomes 8 here, which fits an int again.
    std::int64_t n = static_cast<std::int64_t>(idx) + steps;
    if (n > std::numeric_limits<int>::max()) {
        if (MaxId <= 0) {
            return GetGrid(0, true);  // an empty board holds no cell
        }
        n = (n - 1) % MaxId + 1;  // the same cell as the wrap would reach
    }
    return GetGrid(static_cast<int>(n), true);
}

// Compares the world positions of a cell and its successor, the last cell being followed by cell
// 1. The result is 1 for down left, 2 for up left, 3 for up right and 4 for down right; 0 means
// there is no diagonal step or a cell is missing.
int MapManager::GetNextFace(int curId) const {
    auto current = GetGrid(curId, true);
    auto next = GetGridAfter(curId, 1);
    if (current == nullptr || next == nullptr || current->SelfTF == nullptr ||
        next->SelfTF == nullptr) {
        return 0;
    }
    const Vector3 a = current->SelfTF->position();
    const Vector3 b = next->SelfTF->position();
    constexpr float kSame = 1e-4f;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Differences this small count as none, so the sign tests below see a real step on both axes.
    if (std::abs(dx) < kSame || std::abs(dy) < kSame) {
        return 0;
    }
    if (dx < 0) {
        return dy < 0 ? 1 : 2;
    }
    return dy > 0 ? 3 : 4;
}

// True only while the turn number is 0 and fewer than four event cells lie from cell 1 up to the
// record's cell, that cell included. Floor icon cells, event 1, are not counted: three events
// pass, a fourth does not.
bool MapManager::IsFreePP() const {
    if (GridDict.empty()) {
        return false;
    }
    const auto& data = KorvanManager::Instance().Data;
    if (data == nullptr || data->map == nullptr || data->map->map_turn_num() != 0) {
        return false;
    }
    // No cell lies beyond the board's last, so the count stops there whatever the
    // record's cell number.
    const int last = std::min(data->map->grid_id(), MaxId);
    int events = 0;
    for (int n = 1; n <= last; ++n) {
        if (auto cell = OnBoard(n); cell != nullptr && cell->EventId > 1) {
            ++events;
        }
    }
    return events < 4;
}

// Repeats the placement SetRootNode gave MapNode, so it needs the root made there.
void MapManager::ResetMapLayer() {
    CommonHelper::Normal(MapNode, rootNode);
}

}  // namespace diceboard
