#pragma once

#include <memory>
#include <string>

#include "game/board/Role.h"
#include "platform/scene/Node.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// The pawn's layer and the player's pawn.
class RoleManager : public SingletonTemplate<RoleManager>, public I_Manager {
  public:
    RoleManager() = default;

    // The pawn template, formatted with the two-digit role id.
    std::string skinPath = "Role/Role{0:D2}";
    // "RoleLayer", the pawn's parent; none until SetRootNode.
    std::shared_ptr<platform::scene::Node> RootNode;
    // Made on the first map update after SetRootNode.
    std::shared_ptr<Role> selfRole;

    // Listens for map updates.
    void Init() override;
    // Forgets the pawn; its node goes with the scene.
    void Dispose() override { selfRole = nullptr; }

    // Makes the pawn's layer under `owner` and puts the pawn on its cell.
    void SetRootNode(const std::shared_ptr<platform::scene::Node>& owner);
    // With a layer and a board record: makes the pawn when there is none and puts it on
    // the record's cell.
    void OnKORVAN_MAP_UPDATA();
    // OnRoleChange (the cells are laid out again and the pawn reloads), then the pawn
    // onto its cell.
    void RefreshData();
    void SetActive(bool isShow);
};

}  // namespace diceboard
