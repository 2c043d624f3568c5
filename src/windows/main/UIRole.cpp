/*
 * Lets the player look at the roles and switch pawn. Awake fixes the row order in roleList for the
 * life of the window, shows row 0 in detail and fills the list; each item's head and use button
 * carry an index into that order. Using a role updates KorvanManager, sends the request and
 * redraws without waiting for an answer. Item pages come from the current role id and the roster's
 * status, both read afresh at each draw.
 */
#include "windows/main/UIRole.h"

#include <fmt/format.h>

#include <any>

#include "config/DBManager.h"
#include "config/TableLookup.h"
#include "game/board/KorvanManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::UIObject;

namespace {

std::string Icon(const char* kind, int id) {
    return fmt::format("ui://Icon/{0}_{1:02}", kind, id);
}

// The row index an item's head or use button carries; -1 without one.
int RowOf(const std::shared_ptr<UIObject>& object) {
    if (object == nullptr) {
        return -1;
    }
    // The pointer form of any_cast gives null for empty or non-int data instead of throwing.
    const int* index = std::any_cast<int>(&object->data);
    return index ? *index : -1;
}

// Points into the shared player data and owns nothing, so use it at once and do not keep it. Null
// means no roster has arrived, which callers treat apart from an empty one or as zero entries.
const std::vector<KORVAN_SC_LIST_ACTOR>* Roster() {
    const auto& data = KorvanManager::Instance().Data;
    if (data == nullptr || data->ActorList == nullptr) {
        return nullptr;
    }
    return &data->ActorList->list();
}

void SetSkill(Main::FUISkillItem* skill, int iconId, const std::string& name,
              const std::string& desc) {
    // A layout may lack a skill box; that skill is then simply not shown.
    if (skill == nullptr) {
        return;
    }
    skill->skillIcon->set_url(Icon("Skill", iconId));
    skill->skillName->set_text(name);
    skill->skillDesc->set_text(desc);
}

}  // namespace

void UIRole::Awake(std::shared_ptr<UIObject> go) {
    Main::FUIRoleUI::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    if (roleTop) {
        CommonHelper::SafeTopY(roleTop->self);
    }
    // Must be filled before set_ShowIdx and RefreshData below, which both check against its size.
    roleList = TableLookup::RoleChoiceOrder(DBManager::Instance().GetRoleDB(),
                                            KorvanManager::Instance().RoleId());
    roleProto = std::make_shared<KORVAN_CS_CHANGE_ACTOR_PROTO>();
    if (roleTop) {
        roleTop->backBtn->self->onClick.Add(
            EventListener::Callback0::Of<&UIRole::OnClickExit>(this));
        roleTop->list->itemRenderer =
            platform::uikit::UIList::ItemRenderer::Of<&UIRole::ItemRenderer>(this);
    }
    set_ShowIdx(0);
    RefreshData();
}

// A bad index is logged and leaves both showIdx and the detail view as they were. This is also
// what happens at opening if the role table is empty.
void UIRole::set_ShowIdx(int value) {
    if (value < 0 || value >= static_cast<int>(roleList.size())) {
        platform::Log::Error(fmt::format("[UIRole] no role row {0}", value));
        return;
    }
    showIdx = value;
    const RoleDB& row = roleList[static_cast<std::size_t>(value)];
    nameText->set_text(row.name());
    roleBody->set_url(Icon("body", row.id()));
    SetSkill(skill01.get(), row.skill_1_id(), row.skill_name_1(), row.skill_1_describe());
    SetSkill(skill02.get(), row.skill_2_id(), row.skill_name_2(), row.skill_2_describe());
}

void UIRole::RefreshData() {
    const auto* roster = Roster();
    int count = roster ? static_cast<int>(roster->size()) : 0;
    // The count is capped because the renderer indexes roleList: a roster of 8 against 6 rows
    // draws 6 items. No roster at all draws none.
    if (count > static_cast<int>(roleList.size())) {
        // The roster should never name more pawns than the table has rows.
        platform::Log::Error(
            fmt::format("[UIRole] roster of {0} for {1} role rows", count, roleList.size()));
        count = static_cast<int>(roleList.size());
    }
    if (roleTop && roleTop->list) {
        roleTop->list->set_numItems(count);
    }
}

void UIRole::ItemRenderer(int index, std::shared_ptr<UIObject> item) {
    if (index < 0 || index >= static_cast<int>(roleList.size()) || item == nullptr) {
        return;
    }
    auto com = item->TryAs<platform::uikit::UIComponent>();
    if (com == nullptr) {
        return;
    }
    const RoleDB& row = roleList[static_cast<std::size_t>(index)];
    auto head = com->GetChild("head");
    if (head != nullptr) {
        if (auto loader = head->asLoader()) {
            loader->set_url(Icon("head", row.id()));
        }
    }
    // Page 0 is the pawn in use, 1 a role that can be chosen, 2 a locked one. The current role
    // wins over its roster status; a role absent from the roster keeps page 1, and status 1 gives
    // page 2.
    int page = 1;
    if (row.id() == KorvanManager::Instance().RoleId()) {
        page = 0;
    } else if (const auto* roster = Roster()) {
        for (const auto& entry : *roster) {
            if (entry.id() == row.id()) {
                page = entry.status() == 1 ? 2 : 1;
                break;
            }
        }
    }
    if (auto ctrl = com->GetController("ctrl")) {
        ctrl->set_selectedIndex(page);
    }
    auto use = com->GetChild("useBtn");
    const auto show = EventListener::Callback::Of<&UIRole::ShowRoleInfo>(this);
    const auto choose = EventListener::Callback::Of<&UIRole::OnClickUse>(this);
    // Items come back from the list's pool: one that turns locked drops its handlers.
    for (const auto& [object, handler] : {std::pair{head, show}, std::pair{use, choose}}) {
        if (object == nullptr) {
            continue;
        }
        // Removing first keeps a redrawn item at one handler, however often it is rendered. A
        // locked item gets neither handler nor new index, so its old index cannot be tapped.
        object->onClick.Remove(handler);
        if (page != 2) {
            object->data = index;
            object->onClick.Add(handler);
        }
    }
}

// The sender's index is checked only for being present; set_ShowIdx rejects one past the end.
void UIRole::ShowRoleInfo(EventContext& context) {
    const int index = RowOf(context.sender);
    if (index >= 0) {
        set_ShowIdx(index);
    }
}

// The detail view follows the choice, then the new id is stored before RefreshData, because the
// renderer compares rows with RoleId to pick the item in use. roleList is not reordered, so the
// chosen role stays at its place in the list and the indexes held by items remain valid.
void UIRole::OnClickUse(EventContext& context) {
    const int index = RowOf(context.sender);
    if (index < 0 || index >= static_cast<int>(roleList.size())) {
        return;
    }
    ShowRoleInfo(context);
    auto& korvan = KorvanManager::Instance();
    korvan.set_RoleId(roleList[static_cast<std::size_t>(index)].id());
    // The id is read back from the manager, so the request carries what the manager now holds; the
    // one message object is overwritten for each switch.
    roleProto->set_actor_id(korvan.RoleId());
    CommonHelper::SendData(*roleProto);
    RefreshData();
}

void UIRole::OnClickExit() {
    RemoveSelf();
}

}  // namespace diceboard
