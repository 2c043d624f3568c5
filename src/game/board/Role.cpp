/*
 * Loads the pawn's node from its role template, places it on a cell and picks its facing image and
 * draw order. A pawn change runs RefreshData(), which rebuilds the node and then calls GoTo().
 * GoTo() sets the position and leads through ShowFace() to UpdateOrder(), so one call brings
 * position, face and order in line with the cell. The renderers cached by Init() belong to the
 * current node and are looked up again on each reload.
 */
#include "game/board/Role.h"

#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/RoleManager.h"
#include "platform/core/Delegate.h"
#include "platform/scene/NodeTemplate.h"
#include "shell/EventManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::scene::Node;
using platform::scene::NodeTemplate;
using platform::scene::SpriteRenderer;

std::shared_ptr<Role> Role::Create(int _roleId) {
    auto role = std::make_shared<Role>(_roleId);
    role->Init();
    EventManager::Instance().AddEventListener(
        EventEnum::OnRoleChange, platform::Delegate<void()>::Of<&Role::RefreshData>(role.get()));
    return role;
}

void Role::Init() {
    // The role is read again from the board state on each load, which is how a reload picks up a
    // changed role.
    roleId = KorvanManager::Instance().RoleId();
    if (RoleObj != nullptr) {
        RoleObj->Destroy();
        RoleObj = nullptr;
    }
    // The cached parts go before the template loads: if loading fails, ShowFace() finds no images
    // and UpdateOrder() returns early instead of using parts of the destroyed pawn.
    Skin = nullptr;
    shadow = nullptr;
    curShowImg = nullptr;
    faceDict.clear();
    const auto& manager = RoleManager::Instance();
    auto handle =
        NodeTemplate::Load(MapManager::TemplatePath(FormatText(manager.skinPath, {roleId})));
    if (handle == nullptr) {
        return;  // logged; no pawn to show
    }
    RoleObj = handle->Instantiate();
    CommonHelper::Normal(RoleObj, manager.RootNode);
    Skin = RoleObj->FindChild("Skin");
    for (int face = 1; face <= 4; ++face) {
        auto image = Skin ? Skin->FindChild(FormatText("{0:D2}", {face})) : nullptr;
        // A missing image is stored as null, and ShowFace() skips it.
        faceDict[face] = image ? image->GetComponent<SpriteRenderer>() : nullptr;
    }
    if (auto node = RoleObj->FindChild("shadow")) {
        shadow = node->GetComponent<SpriteRenderer>();
    }
}

void Role::RefreshData() {
    Init();
    const auto& data = KorvanManager::Instance().Data;
    if (data != nullptr && data->map != nullptr) {
        GoTo(data->map->grid_id());  // as the record has it, without the getter's fallback
    }
}

void Role::GoTo(int gridId) {
    auto& board = MapManager::Instance();
    auto cell = board.GetGrid(gridId, true);
    // Without a pawn or a cell node the move is skipped, but the face and order below are still
    // worked out.
    if (RoleObj != nullptr && cell != nullptr && cell->SelfTF != nullptr) {
        auto p = cell->SelfTF->position();
        RoleObj->set_position({p.x, p.y + 0.925f, p.z});
    }
    ShowFace(board.GetNextFace(gridId), gridId);
}

// Shows the matching image and hides the others. curShowImg changes only on a match, so a face
// outside 1 to 4 leaves it at the previous image.
void Role::ShowFace(int faceId, int gridId) {
    for (const auto& [face, image] : faceDict) {
        auto node = image ? image->node() : nullptr;
        if (node == nullptr) {
            continue;
        }
        node->SetActive(face == faceId);
        if (face == faceId) {
            curShowImg = image;
        }
    }
    // The order is set last because it applies to curShowImg, which the loop has just chosen.
    UpdateOrder(gridId);
}

void Role::UpdateOrder(int gridId) {
    if (curShowImg == nullptr) {
        return;
    }
    auto cell = MapManager::Instance().GetGrid(gridId, true);
    // With a cell order of 20 the image gets 723 and the shadow 721, so the shadow stays beneath
    // the image. Without a cell the base is 0, giving 703 and 701.
    const int order = cell ? cell->GetOrder() : 0;
    curShowImg->sortingOrder = order + 703;
    if (shadow != nullptr) {
        shadow->sortingOrder = order + 701;
    }
}

void Role::SetActive(bool isShow) {
    if (RoleObj != nullptr) {
        RoleObj->SetActive(isShow);
    }
}

void Role::Dispose() {
    if (RoleObj != nullptr) {
        RoleObj->Destroy();
        RoleObj = nullptr;
    }
}

}  // namespace diceboard
