/*
 * Shows a title and a text until the player taps. Show opens the box and fills it through SetData,
 * and the tap runs the callback and then closes the box.
 */
#include "windows/common/UIExplain.h"

#include "platform/core/Delegate.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

std::shared_ptr<UIExplain> UIExplain::Show(const std::string& title, const std::string& content,
                                           Action callback) {
    auto explain = PanelManager::Instance().ShowPanel<UIExplain>(
        Common::FUIExplain::CreateGObject(), LayerEnum::Tips, 3);
    explain->SetData(title, content, std::move(callback));
    return explain;
}

void UIExplain::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUIExplain::Awake(std::move(go));
    if (self) {
        // Taps on the children bubble up to the window's own object.
        self->onClick.Add(Click::Of<&UIExplain::OnClickClose>(this));
    }
}

void UIExplain::SetData(const std::string& title, const std::string& content, Action callback) {
    // Stored before the view is checked, so a tap still runs it when there is no viewNode to fill.
    this->callback = std::move(callback);
    if (viewNode == nullptr) {
        return;
    }
    if (viewNode->titleText) {
        viewNode->titleText->set_text(title);
    }
    if (viewNode->descText) {
        viewNode->descText->set_text(content);
    }
}

void UIExplain::OnClickClose() {
    // The callback may drop the window's other owners; this one lasts until CloseWindow has
    // returned.
    auto keep = shared_from_this();
    if (callback) {
        callback();
    }
    CloseWindow(keep);
}

}  // namespace diceboard
