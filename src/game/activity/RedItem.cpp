/*
 * Puts a badge on a button and keeps the badge's visibility and the button's tap listener in step
 * with one count. Create builds the hidden badge, AddNum applies each new count, and a tap goes
 * through OnClick back to RedPointManager, which counts the kind again and calls AddNum once more.
 * The listener is bound to the raw item pointer, so it must leave the button before the item dies.
 */
#include "game/activity/RedItem.h"

#include "game/activity/RedPointManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIPackage.h"

namespace diceboard {

using platform::uikit::EventListener;

std::shared_ptr<RedItem> RedItem::Create(const std::shared_ptr<platform::uikit::UIObject>& root,
                                         RedType key, RedType parentKey) {
    std::shared_ptr<RedItem> item(new RedItem());
    item->key = key;
    item->parentKey = parentKey;
    item->redRoot = root ? root->TryAs<platform::uikit::UIComponent>() : nullptr;
    if (item->redRoot == nullptr) {
        platform::Log::Errorf("[RedPoint] the button of red dot {0} is not a component",
                              static_cast<int>(key));
    } else {
        item->redNode = platform::uikit::UIPackage::CreateObject("Cash", "Reddot");
        if (item->redNode != nullptr) {
            item->redRoot->AddChild(item->redNode);
            item->redNode->SetXY(item->redRoot->width() - item->redNode->width(), 0);
            item->redNode->set_visible(false);
        }
    }
    item->num = 0;
    item->onClick_ = EventListener::Callback0::Of<&RedItem::OnClick>(item.get());
    return item;
}

RedItem::~RedItem() {
    if (redRoot != nullptr) {
        redRoot->onClick.Remove(onClick_);
    }
}

void RedItem::AddNum(int n) {
    if (redRoot != nullptr) {
        // Removing first keeps a single hook: counts of 1 and then 2 would otherwise leave two
        // listeners on the button.
        redRoot->onClick.Remove(onClick_);
    }
    num = n;
    if (redNode != nullptr) {
        auto button = redRoot->TryAs<platform::uikit::UIButton>();
        // A selected button hides the badge even at a count of 1, yet the tap listener below is
        // still added.
        redNode->set_visible(n > 0 && !(button && button->selected()));
        redNode->set_enabled(n > 0);
    }
    if (n > 0 && redRoot != nullptr) {
        // Beside the button's own handlers.
        redRoot->onClick.Add(onClick_);
    }
    // A kind that named itself as parent would recount itself without end.
    if (parentKey != RedType::None && parentKey != key) {
        RedPointManager::Instance().CountNum(parentKey);
    }
}

void RedItem::OnClick() {
    auto& manager = RedPointManager::Instance();
    // The flag must fall before the recount, because NumCall answers 1 for as long as it is set.
    manager.firstDict[key] = false;
    manager.CountNum(key);
}

void RedItem::SetOff(double offX, double offY) {
    if (redNode != nullptr) {
        redNode->SetXY(redNode->x() + offX, redNode->y() + offY);
    }
}

}  // namespace diceboard
