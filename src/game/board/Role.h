#pragma once

#include <map>
#include <memory>

#include "platform/scene/Node.h"
#include "platform/scene/SpriteRenderer.h"

namespace diceboard {

// The player's pawn on the board: an instance of the pawn template of its role, with four
// facing images under "Skin" and a shadow. It stands on a cell, faces along the loop and
// draws in front of the cell it stands on.
class Role : public std::enable_shared_from_this<Role> {
  public:
    // Loads the pawn of the role and starts listening for pawn changes (OnRoleChange).
    static std::shared_ptr<Role> Create(int _roleId);

    explicit Role(int _roleId) : roleId(_roleId) {}
    Role(const Role&) = delete;
    Role& operator=(const Role&) = delete;

    std::shared_ptr<platform::scene::Node> RoleObj;
    std::shared_ptr<platform::scene::SpriteRenderer> shadow;
    std::shared_ptr<platform::scene::Node> Skin;
    int roleId = 0;
    std::shared_ptr<platform::scene::SpriteRenderer> curShowImg;
    // Faces 1 (down-left) to 4 (down-right).
    std::map<int, std::shared_ptr<platform::scene::SpriteRenderer>> faceDict;

    // (Re)loads the pawn of the board state's role.
    void Init();
    // Init(), then onto the map record's cell.
    void RefreshData();
    // Onto a cell (wrapping around the board), facing the next one.
    void GoTo(int gridId);
    // Shows the face and draws against the cell.
    void ShowFace(int faceId, int gridId);
    // The face image 703 and the shadow 701 above the cell's draw order.
    void UpdateOrder(int gridId);
    void SetActive(bool isShow);
    void Dispose();
};

}  // namespace diceboard
