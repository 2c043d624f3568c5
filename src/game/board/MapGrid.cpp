/*
 * Draws one board cell and keeps its tile, floor icon and event icon in step with the cell's
 * numbers. SetData stores the numbers, repaints the tile through RefreshSkin and the icons through
 * ShowIcon; CheckProp later redoes just the icon step for plain cells. The tile sprite is the sole
 * store of the draw order, so SetOrder has to run before SetData for the icons to land one above
 * the new value.
 */
#include "game/board/MapGrid.h"

#include <fmt/format.h>

#include "config/BoardCells.h"
#include "game/board/KorvanManager.h"
#include "game/board/PropManager.h"
#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Sprite.h"
#include "game/GameManager.h"
#include "shell/Logger.h"

namespace diceboard {

using platform::scene::Animator;
using platform::scene::BoxCollider2D;
using platform::scene::Node;
using platform::scene::Sprite;
using platform::scene::SpriteRenderer;

namespace {

// Returns 0 both for a cell without a prop and while no prop data is loaded, so callers need one
// test.
int PropOn(int gridId) {
    const auto& data = PropManager::Instance().Data;
    return data ? data->GetGridProp(gridId) : 0;
}

}  // namespace

MapGrid::MapGrid(std::shared_ptr<Node> _tf) : SelfTF(std::move(_tf)) {
    if (SelfTF == nullptr) {
        return;
    }
    if (auto icon = SelfTF->FindChild("Icon")) {
        gridAni = icon->GetComponent<Animator>();
        gridSp = icon->GetComponent<SpriteRenderer>();
    }
    // The tile rests until RunAction, which has to undo both settings before it plays.
    if (gridAni != nullptr) {
        gridAni->set_enabled(false);
        gridAni->speed = 0;
    }
    onFloorIcon = SelfTF->FindChild("Icon/OnFloorIcon");
    eventIcon = SelfTF->FindChild("EventIcon");
    if (gridSp == nullptr || onFloorIcon == nullptr || eventIcon == nullptr) {
        Logger::E("[MapGrid] {0}: the cell template lacks Icon, Icon/OnFloorIcon or EventIcon",
                  SelfTF->name());
    }
}

std::string MapGrid::TilePath(int brickStyle, int colour) {
    return BoardCells::TilePicture(std::to_string(brickStyle), colour);
}

std::string MapGrid::PropIconPath(int propId) {
    return fmt::format("Assets/Res/AtlasRes/Map/event/{}.png", propId);
}

// Events 10 and 11 have a picture per language outside English; in English, event 10 takes the
// plain numbered file, Event10.png.
std::string MapGrid::EventIconPath(int eventId) {
    if ((eventId == 10 || eventId == 11) && GameManager::LangCode != LangEnum::EN) {
        return *BoardCells::EventPicture(eventId, GameManager::LangCode);
    }
    return fmt::format("Assets/Res/AtlasRes/Map/event/Event{}.png", eventId);
}

std::shared_ptr<SpriteRenderer> MapGrid::SpriteOf(const std::shared_ptr<Node>& node) {
    return node ? node->GetComponent<SpriteRenderer>() : nullptr;
}

void MapGrid::SetData(int gridId, int colorId, int eventId) {
    GridId = gridId;
    ColorId = colorId;
    EventId = eventId;
    RefreshSkin(-1);
    if (onFloorIcon != nullptr) {
        onFloorIcon->SetActive(EventId == 1);
        if (EventId == 1) {
            if (auto sp = SpriteOf(onFloorIcon)) {
                sp->sortingOrder = GetOrder() + 1;
            }
        }
    }
    // Event 1 alone leaves this icon hidden, as its floor icon is separate; with a prop on the
    // cell, both show.
    const int prop = PropOn(GridId);
    ShowIcon(prop != 0 || EventId > 1, prop);
}

void MapGrid::RefreshSkin(int idx) {
    const int style = idx == -1 ? KorvanManager::Instance().GetBrickId() : idx;
    const int colour = ColorId == 0 ? 1 : ColorId;
    if (gridSp != nullptr) {
        gridSp->sprite = Sprite::Load(TilePath(style, colour));
    }
}

void MapGrid::ShowIcon(bool isShow, int propId) {
    if (eventIcon == nullptr) {
        return;
    }
    eventIcon->SetActive(isShow);
    if (!isShow) {
        return;
    }
    // A prop wins over the event: event 5 with prop 3 shows the image of prop 3.
    const std::string path = propId != 0 ? PropIconPath(propId) : EventIconPath(EventId);
    auto icon = eventIcon->FindChild("Icon");
    if (auto sp = SpriteOf(icon)) {
        sp->sprite = Sprite::Load(path);
        sp->sortingOrder = GetOrder() + 1;
    }
    if (auto sp = SpriteOf(eventIcon->FindChild("Shadow"))) {
        sp->sortingOrder = GetOrder() + 1;
    }
    // The board's touch handling knows an event icon by this box; half a unit wide, so
    // the icons of neighbouring cells (0.55 apart) do not overlap.
    if (icon != nullptr && icon->GetComponent<BoxCollider2D>() == nullptr) {
        // Added once per icon; the test above keeps later refreshes from stacking boxes.
        icon->AddComponent<BoxCollider2D>(platform::scene::Vector2{0.5f, 0.5f},
                                          platform::scene::Vector2{});
    }
}

// Cells with an event return early, so a prop refresh cannot hide their icon.
void MapGrid::CheckProp() {
    if (EventId != 0) {
        return;
    }
    const int prop = PropOn(GridId);
    ShowIcon(prop != 0, prop);
}

void MapGrid::RunAction() {
    if (gridAni == nullptr) {
        return;
    }
    gridAni->set_enabled(true);
    gridAni->speed = 1;
    gridAni->Play("gridAni", 0, 0);
}

void MapGrid::SetOrder(int order) {
    if (gridSp != nullptr) {
        gridSp->sortingOrder = order;
    }
}

// Without a tile sprite the order counts as 0, which puts the icons at 1.
int MapGrid::GetOrder() const {
    return gridSp ? gridSp->sortingOrder : 0;
}

}  // namespace diceboard
