/*
 * Shows how many free grants and exchanges are left beside the player's gold, and starts the
 * rewarded video for a free grant. Clicking the button changes no count here: the window waits for
 * one of two events and closes on either, through the same method as the close button. While it's
 * open it is held by a list shared by all windows of this type, which it enters in Awake and
 * leaves in Dispose. Closing also resets the mask of the level-up window registered with the
 * BuildManager.
 */
#include "windows/board/UIBuildGetGold.h"

#include <utility>
#include <vector>

#include "game/ads/VideoManager.h"
#include "game/board/BuildManager.h"
#include "game/player/PlayerManager.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "views/MaskComponent.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;
using Listener0 = platform::Delegate<void()>;

namespace {

// Every offer opens a window of its own and the window manager records only the first
// of a name, so the open ones are held here until they close.
std::vector<std::shared_ptr<FUI>>& Open() {
    // A function-local static is built on first use and lasts until the program ends, so a window
    // left in the list would never be freed.
    static std::vector<std::shared_ptr<FUI>> open;
    return open;
}

}  // namespace

void UIBuildGetGold::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIBuildGetGold::Awake(std::move(go));
    data = BuildManager::Instance().Data;
    if (NodeGO == nullptr) {
        return;
    }
    // Added only after the view has been checked, so a window without one isn't held.
    Open().push_back(shared_from_this());
    closeBtn->self->onClick.Add(Click::Of<&UIBuildGetGold::OnClose>(this));
    freeBtn->self->onClick.Add(Click::Of<&UIBuildGetGold::OnFreeClick>(this));
    RefreshData();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnBuildGetRedCall,
                         Listener0::Of<&UIBuildGetGold::OnClose>(this));
    bus.AddEventListener(EventEnum::OnBuildFreeGoldCall,
                         Listener0::Of<&UIBuildGetGold::OnClose>(this));
}

void UIBuildGetGold::Dispose() {
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnBuildGetRedCall,
                            Listener0::Of<&UIBuildGetGold::OnClose>(this));
    bus.RemoveEventListener(EventEnum::OnBuildFreeGoldCall,
                            Listener0::Of<&UIBuildGetGold::OnClose>(this));
    Main::FUIBuildGetGold::Dispose();
    auto& open = Open();
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->get() == this) {
            // Erasing the entry could release the last reference and destroy this window inside
            // the vector's own code. Moving it out first delays that until the block is left, and
            // after that no member is touched.
            auto keep = std::move(*it);
            open.erase(it);
            // The erase has invalidated `it`, so the loop must not go on.
            break;
        }
    }
}

// Redraws from the stored gold record. Without a record it returns and the texts keep what they
// showed before.
void UIBuildGetGold::RefreshData() {
    if (data == nullptr || data->GetGoldInfo == nullptr) {
        return;
    }
    const auto& info = *data->GetGoldInfo;
    getGoldText01->set_text(CommonHelper::GoldText(info.free_gold()));
    mark01->numText->set_text(std::to_string(info.free_times()));
    mark02->numText->set_text(std::to_string(info.change_times()));
    hasGoldText->set_text(std::to_string(PlayerManager::Instance().Data->gold));
}

void UIBuildGetGold::OnFreeClick() {
    // No record and no free grants left are treated alike: a tip appears and no video starts.
    if (data == nullptr || data->GetGoldInfo == nullptr || data->GetGoldInfo->free_times() <= 0) {
        UITips::Instance()->ClickTips(12);
        return;
    }
    // The server grants the gold from the video's report.
    VideoManager::Instance().ShowAD(11, nullptr);
}

void UIBuildGetGold::OnClose() {
    // UIBuildUpdate registers itself here while it's open. Its mask is put back to page 0 before
    // the test below, so this happens even if this window's own view has already gone.
    if (auto under = BuildManager::Instance().openGoldUI) {
        auto matte = std::dynamic_pointer_cast<MaskComponent>(under->maskNode);
        if (matte != nullptr && matte->ctrl != nullptr) {
            matte->ctrl->set_selectedIndex(0);
        }
    }
    // The button and both events lead here, so a call can arrive after the view was disposed; it
    // must not close the window again.
    if (NodeGO == nullptr || NodeGO->isDisposed()) {
        return;
    }
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
