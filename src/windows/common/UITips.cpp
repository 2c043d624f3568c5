/*
 * Plays toasts one after another in a single shared window. Texts wait in tipsData; ShowTips takes
 * the first, selects its style and plays its transition, whose completion calls ShowTips again
 * until none is left. Awake fills styleList and aniList in step, with style n at index n - 1 in
 * both. Dispose gives up the shared window, so the next Instance call opens a new one.
 */
#include "windows/common/UITips.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"

namespace diceboard {

using platform::Log;
using platform::uikit::Transition;

namespace {

// Length in UTF-16 code units, the unit the one-character rule counts in.
std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the character. One of 4 bytes takes 2 units, so a lone
        // emoji of that kind counts as 2 and not as 1. A stray continuation byte counts as 1, so
        // the loop still moves forward.
        std::size_t bytes = lead < 0x80    ? 1
                            : lead >= 0xF0 ? 4
                            : lead >= 0xE0 ? 3
                            : lead >= 0xC0 ? 2
                                           : 1;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

constexpr int kStyleCount = 1;

}  // namespace

std::shared_ptr<UITips> UITips::Instance() {
    if (instance_ == nullptr) {
        auto tips = PanelManager::Instance().ShowPanel<UITips>(Common::FUITips::CreateGObject(),
                                                               LayerEnum::TopSlefDispose, 0);
        // Not kept in instance_, so the next call tries to open the window again.
        if (tips->NodeGO == nullptr) {
            Log::Error("[UITips] no toast window: the Common package is not loaded");
            return tips;
        }
        instance_ = tips;
    }
    return instance_;
}

void UITips::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUITips::Awake(std::move(go));
    tipsData.clear();
    styleList.clear();
    aniList.clear();
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    for (int style = 1; style <= kStyleCount; ++style) {
        // Nulls are pushed as well, so both lists keep the same length and order; ShowTips checks
        // for them.
        styleList.push_back(FindStyle(fmt::format("style{:02}", style)));
        aniList.push_back(self->GetTransition(fmt::format("aniEff{:02}", style)));
    }
    if (ctrl) {
        ctrl->set_selectedIndex(0);
    }
}

std::shared_ptr<Common::FUINormalTips> UITips::FindStyle(const std::string& name) const {
    auto child = self->GetChild(name);
    if (child == nullptr) {
        return nullptr;
    }
    auto it = FUI::children.find(name);
    if (it != FUI::children.end()) {
        auto registered = std::dynamic_pointer_cast<Common::FUINormalTips>(it->second);
        // The name alone is not enough: the registered view must wrap this window's own child.
        if (registered && registered->NodeGO == child) {
            return registered;
        }
    }
    // The registry keeps the first view of a name since the last release, which may be
    // another window's; then this window's own bound style serves.
    if (style01 && style01->NodeGO == child) {
        return style01;
    }
    return nullptr;
}

void UITips::Dispose() {
    Common::FUITips::Dispose();
    curAni.reset();
    styleList.clear();
    aniList.clear();
    // A window that is not the shared one leaves instance_ alone. The reset comes last because it
    // may release the last owner of this object.
    if (instance_.get() == this) {
        instance_.reset();
    }
}

void UITips::ClickTips(int key) {
    // Keeps fast taps from piling up. The toast being played is no longer in tipsData, so one more
    // can wait behind it: three quick taps give two toasts.
    if (tipsData.empty()) {
        AddTipsData(CommonHelper::GetTips(key), 1);
    }
}

void UITips::ClickTips(const std::string& text, int style) {
    if (tipsData.empty()) {
        AddTipsData(text, style);
    }
}

void UITips::AddTipsData(const std::string& text, int style) {
    // Drops one-character texts: "A" is ignored, "OK" is queued.
    if (text == "null" || Utf16Length(text) == 1) {
        return;
    }
    tipsData.emplace_back(style, text);
    ShowTips();
}

void UITips::AddTipsData(int key) {
    AddTipsData(CommonHelper::GetTips(key), 1);
}

void UITips::Withdraw(const std::string& text) {
    std::erase_if(tipsData, [&](const auto& tip) { return tip.second == text; });
    if (curAni == nullptr || !curAni->playing() || ctrl == nullptr) {
        return;
    }
    // The selected page is the style number, so it is checked before it becomes an index.
    const int style = ctrl->selectedIndex();
    if (style < 1 || static_cast<std::size_t>(style) > styleList.size()) {
        return;
    }
    const auto& shown = styleList[static_cast<std::size_t>(style) - 1];
    if (shown && shown->descText && shown->descText->text() == text) {
        curAni->Stop();  // to its end, without its completion: the next one plays here
        ShowTips();
    }
}

void UITips::ShowCost(int type, int cost) {
    const std::string name = CommonHelper::GetTips(type == 1 ? 112 : 113);
    AddTipsData(fmt::format("{0}-{1}", name, cost), 1);
}

void UITips::ShowTips() {
    if ((curAni && curAni->playing()) || tipsData.empty()) {
        return;
    }
    // The entry is copied out, so style and text stay valid after the erase.
    auto [style, text] = tipsData.front();
    tipsData.erase(tipsData.begin());
    const auto index = static_cast<std::size_t>(style - 1);
    if (style < 1 || index >= styleList.size() || styleList[index] == nullptr ||
        aniList[index] == nullptr) {
        Log::Errorf("[UITips] no toast style {}; toast \"{}\" dropped", style, text);
        curAni.reset();
        // The bad entry is already off the queue, so these calls end at a usable style or an empty
        // queue.
        ShowTips();
        return;
    }
    if (ctrl) {
        ctrl->set_selectedIndex(style);
    }
    if (auto& desc = styleList[index]->descText) {
        desc->set_text(text);
    }
    curAni = aniList[index];
    curAni->Play(Transition::Callback::Of<&UITips::ShowTips>(this));
}

}  // namespace diceboard
