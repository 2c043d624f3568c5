#pragma once

#include <memory>
#include <string>

#include "platform/scene/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteRenderer.h"

namespace diceboard {

// One board cell on its node (an instance of the cell template "Map/Grid"): the tile with
// its frame animation, the floor icon of event 1, and the event or prop icon above the
// tile. The tile's draw order is the cell's; the icons draw one above it.
class MapGrid {
  public:
    // Takes the node's parts: "Icon" (tile sprite and animation, switched off at speed
    // 0), "Icon/OnFloorIcon" and "EventIcon".
    explicit MapGrid(std::shared_ptr<platform::scene::Node> _tf);

    std::shared_ptr<platform::scene::Animator> gridAni;
    // The cell number along the loop, from 1.
    int GridId = 0;
    // The tile colour; 0 is drawn as colour 1.
    int ColorId = 0;
    // 0 a plain cell, 1 a floor icon, 2 and above an event icon.
    int EventId = 0;
    std::shared_ptr<platform::scene::Node> SelfTF;
    std::shared_ptr<platform::scene::Node> onFloorIcon;
    std::shared_ptr<platform::scene::Node> eventIcon;
    std::shared_ptr<platform::scene::SpriteRenderer> gridSp;

    // Stores the numbers and redraws the tile and icons.
    void SetData(int gridId, int colorId, int eventId);
    // The tile of a brick style; -1 is the map record's style.
    void RefreshSkin(int idx);
    // Shows or hides the event icon; a prop id picks the prop's image.
    void ShowIcon(bool isShow, int propId);
    // A plain cell shows the icon of the prop lying on it, or none; other cells keep theirs.
    void CheckProp();
    // Plays the tile's animation from its start.
    void RunAction();
    void SetOrder(int order);
    int GetOrder() const;

    // The image paths.
    static std::string TilePath(int brickStyle, int colour);
    static std::string PropIconPath(int propId);
    static std::string EventIconPath(int eventId);

  private:
    static std::shared_ptr<platform::scene::SpriteRenderer> SpriteOf(
        const std::shared_ptr<platform::scene::Node>& node);
};

}  // namespace diceboard
