#pragma once

#include <memory>
#include <vector>

#include "messages/KORVAN.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UIObject.h"
#include "ui/FUI.h"
#include "views/Main/FUIThemeNode.h"

namespace diceboard {

// The skin picker of the main screen's bottom list: tab 0 the six cell styles ("Grid"),
// tab 1 the two board themes ("Theme"). A tap on a skin previews it on the board; its
// use button makes it the player's skin at once, tells the server and the board. Skin
// numbers on the wire are 1-based, list indexes 0-based.
class ThemeComponent : public Component {
  public:
    ThemeComponent();

    // The theme node it is attached to.
    std::shared_ptr<Main::FUIThemeNode> self;
    // Skin indexes in display order: the one in use first, the others in order.
    std::vector<int> idsList;
    std::shared_ptr<KORVAN_CS_CHANGE_BRICK_PROTO> gridProt;
    std::shared_ptr<KORVAN_CS_CHANGE_THEME_PROTO> themeProt;
    // The index shown first; -1 until the first refresh.
    int tagId = -1;

    void Awake() override;
    void Dispose() override;

    // Rebuilds the list. Without isClick the skin in use goes first; with it the order
    // stays (a use keeps the list where it is).
    void RefreshData(bool isClick);
    void RenderListItem(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnClickPreview(platform::uikit::EventContext& context);
    void OnClick(platform::uikit::EventContext& context);
    void OnChange();

  private:
    bool OnThemeTab() const;
};

}  // namespace diceboard
