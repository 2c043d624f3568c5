/*
 * Shows the skins of the chosen tab in a list and handles previewing and using them. Switching
 * tabs rebuilds the order of ids through RefreshData, and the list then asks RenderListItem for
 * each row, which stores its skin id on the item and on its use button. The click handlers read
 * that id back from the sender. Ids count from 0 here, while the board record, the messages, the
 * events and the icon names count from 1.
 */
#include "windows/main/ThemeComponent.h"

#include <fmt/format.h>

#include <any>

#include "game/board/KorvanManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::UIComponent;
using platform::uikit::UIList;
using platform::uikit::UIObject;

namespace {

// These counts bound the ids: 0 to 5 on the grid tab and 0 to 1 on the theme tab. Each id needs
// its icon in the "Icon" package.
constexpr int kGridSkins = 6;
constexpr int kThemeSkins = 2;

// The board record, or none before the first map message.
std::shared_ptr<KORVAN_SC_MAP_PROTO> Map() {
    const auto& data = KorvanManager::Instance().Data;
    return data ? data->map : nullptr;
}

// The skin id carried by an item or a use button; -1 without one.
int IdOf(const std::shared_ptr<UIObject>& object) {
    if (object == nullptr) {
        return -1;
    }
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing. It matches int exactly, so the id has to be stored as an int.
    const int* id = std::any_cast<int>(&object->data);
    return id ? *id : -1;
}

}  // namespace

ThemeComponent::ThemeComponent()
    : gridProt(std::make_shared<KORVAN_CS_CHANGE_BRICK_PROTO>()),
      themeProt(std::make_shared<KORVAN_CS_CHANGE_THEME_PROTO>()) {}

// Tab 1 holds the themes. Any other index, or a missing part, counts as the grid tab.
bool ThemeComponent::OnThemeTab() const {
    return self && self->thenmeBtns && self->thenmeBtns->ctrl &&
           self->thenmeBtns->ctrl->selectedIndex() == 1;
}

void ThemeComponent::Awake() {
    self = GetOwner<Main::FUIThemeNode>();
    if (self == nullptr || self->listNode == nullptr || self->thenmeBtns == nullptr) {
        platform::Log::Error("[ThemeComponent] attached to a view without its theme list");
        return;
    }
    // The renderer has to be set before RefreshData gives the list its item count.
    self->listNode->itemRenderer = UIList::ItemRenderer::Of<&ThemeComponent::RenderListItem>(this);
    self->thenmeBtns->ctrl->onChanged.Add(
        EventListener::Callback0::Of<&ThemeComponent::OnChange>(this));
    self->thenmeBtns->ctrl->set_selectedIndex(0);
    idsList.clear();
    // Called directly so that the list is filled even if setting the index raised no change.
    RefreshData(false);
}

void ThemeComponent::Dispose() {
    if (self && self->thenmeBtns && self->thenmeBtns->ctrl) {
        self->thenmeBtns->ctrl->onChanged.Remove(
            EventListener::Callback0::Of<&ThemeComponent::OnChange>(this));
    }
}

void ThemeComponent::OnChange() {
    RefreshData(false);
}

// With isClick false, the skin in use is looked up and moved to the front: brick id 3 gives tagId
// 2 and the order 2, 0, 1, 3, 4, 5. With isClick true, the old tagId stays, so the rows keep their
// places after a use click and just the mark moves.
void ThemeComponent::RefreshData(bool isClick) {
    if (self == nullptr || self->listNode == nullptr) {
        return;
    }
    idsList.clear();
    const bool themeTab = OnThemeTab();
    const int count = themeTab ? kThemeSkins : kGridSkins;
    if (!isClick) {
        auto map = Map();
        int inUse = 0;
        if (map != nullptr) {
            inUse = themeTab ? map->theme_id() : map->brick_id();
        }
        // Without a board record this gives -1, which matches no id, so the plain order is kept.
        tagId = inUse - 1;
    }
    for (int i = 0; i < count; ++i) {
        if (i == tagId) {
            idsList.insert(idsList.begin(), i);
        } else {
            idsList.push_back(i);
        }
    }
    self->listNode->set_numItems(static_cast<int>(idsList.size()));
}

void ThemeComponent::RenderListItem(int index, std::shared_ptr<UIObject> item) {
    if (index < 0 || index >= static_cast<int>(idsList.size()) || item == nullptr) {
        return;
    }
    auto com = item->TryAs<UIComponent>();
    if (com == nullptr) {
        return;
    }
    const int id = idsList[static_cast<std::size_t>(index)];
    const bool themeTab = OnThemeTab();
    if (auto child = com->GetChild("iconLoader")) {
        if (auto loader = child->asLoader()) {
            loader->set_url(
                fmt::format("ui://Icon/{0}_{1:02}", themeTab ? "Theme" : "Grid", id + 1));
        }
    }
    item->data = id;
    item->onClick.Add(EventListener::Callback::Of<&ThemeComponent::OnClickPreview>(this));
    if (auto button = com->GetController("button")) {
        button->set_selectedIndex(3);
    }
    if (auto child = com->GetChild("useBtn")) {
        child->data = id;
        child->onClick.Add(EventListener::Callback::Of<&ThemeComponent::OnClick>(this));
        if (auto useCom = child->asCom()) {
            if (auto ctrl = useCom->GetController("ctrl")) {
                auto map = Map();
                int inUse = map ? (themeTab ? map->theme_id() : map->brick_id()) : 0;
                // Page 2 marks the skin in use. Without a board record the value compared is 0,
                // which no id + 1 can equal, so nothing is marked.
                ctrl->set_selectedIndex(id + 1 == inUse ? 2 : 0);
            }
        }
    }
}

void ThemeComponent::OnClickPreview(EventContext& context) {
    const int id = IdOf(context.sender);
    if (id < 0) {
        return;
    }
    if (OnThemeTab()) {
        EventManager::Instance().TriggerEvent(EventEnum::OnThemePreview, id + 1);
    } else {
        EventManager::Instance().TriggerEvent(EventEnum::OnGridPreview, id + 1);
    }
}

void ThemeComponent::OnClick(EventContext& context) {
    // The use button lies inside the item, whose own click starts a preview; without this the
    // click would go on to the item as well.
    context.StopPropagation();
    const int id = IdOf(context.sender);
    auto map = Map();
    if (id < 0) {
        return;
    }
    if (OnThemeTab()) {
        if (map != nullptr) {
            // The record is changed at once, without waiting for an answer, because the event's
            // listeners and the refresh below may read it. Without a record, the request and the
            // event still go out.
            map->set_theme_id(id + 1);
        }
        themeProt->set_theme_id(id + 1);
        CommonHelper::SendData(*themeProt);
        EventManager::Instance().TriggerEvent(EventEnum::OnThemeChange);
    } else {
        if (map != nullptr) {
            map->set_brick_id(id + 1);
        }
        gridProt->set_brick_id(id + 1);
        CommonHelper::SendData(*gridProt);
        EventManager::Instance().TriggerEvent(EventEnum::OnGridChange);
    }
    // Comes last so that the rows are drawn from the id just stored.
    RefreshData(true);
}

}  // namespace diceboard
