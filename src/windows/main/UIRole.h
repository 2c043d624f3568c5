#pragma once

#include <memory>
#include <vector>

#include "config/Tables.h"
#include "messages/KORVAN.h"
#include "platform/uikit/EventContext.h"
#include "views/Main/FUIRoleUI.h"

namespace diceboard {

// The pawn picker: the roles of the role table with the current pawn first, the chosen
// role's body, name and two skills, and the switch of the player's pawn. It draws at
// opening and after each switch; it does not follow the roster's later messages.
class UIRole : public Main::FUIRoleUI {
  public:
    // The role rows, the current pawn's first, the others in table order.
    std::vector<RoleDB> roleList;
    // The one pawn-choice request, reused.
    std::shared_ptr<KORVAN_CS_CHANGE_ACTOR_PROTO> roleProto;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    // The index into roleList of the role shown in detail; setting it shows that row.
    int ShowIdx() const { return showIdx; }
    void set_ShowIdx(int value);

    // As many items as the roster has entries.
    void RefreshData();
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void ShowRoleInfo(platform::uikit::EventContext& context);
    void OnClickUse(platform::uikit::EventContext& context);
    void OnClickExit();

  private:
    int showIdx = 0;
};

}  // namespace diceboard
