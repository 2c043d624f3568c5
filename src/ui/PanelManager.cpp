/*
 * Opens and closes windows and records which are open. Open places a window on its layer, records
 * it, plays its "showAni" and reports OnOpenView; Remove drops the record, disposes the window
 * and, except for several-instance or nameless ones, reports OnCloseView. panelDict holds one
 * window per name, panelList the several instances of kind 1, and Unrecorded the extra windows
 * whose name is already taken. After both steps IsMain decides whether the icon advert has to go
 * or may come back.
 */
#include "ui/PanelManager.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIComponent.h"
#include "shell/EventManager.h"
#include "shell/TypeNames.h"
#include "ui/CommonHelperUI.h"
#include "ui/IMainWindow.h"

namespace diceboard {

using platform::Log;
using platform::uikit::Transition;
using platform::uikit::UIComponent;

namespace {

// Windows shown but not recorded, because a window of their name is (a box over a box):
// held until they close, so that their buttons' handlers keep their target.
std::vector<PanelManager::Window>& Unrecorded() {
    static std::vector<PanelManager::Window> windows;
    return windows;
}

// Closes every held window.
void CloseUnrecorded() {
    // The list is moved out first, because a window's Dispose may call back into Remove, which
    // edits the held list. Dispose is called directly, so no OnCloseView goes out.
    std::vector<PanelManager::Window> windows = std::move(Unrecorded());
    Unrecorded().clear();
    for (const auto& window : windows) {
        window->Dispose();
    }
}

}  // namespace

// Only forgets the records; no window's Dispose runs here.
void PanelManager::Init() {
    panelDict.clear();
    panelList.clear();
    panelPool.clear();
    Unrecorded().clear();
}

void PanelManager::SetIconAdHooks(std::function<void(int)> closeIconAd,
                                  std::function<void()> showMainIcon) {
    closeIconAd_ = std::move(closeIconAd);
    showMainIcon_ = std::move(showMainIcon);
}

void PanelManager::CloseIconAd() {
    if (closeIconAd_) {
        closeIconAd_(kMainIconAdSlot);
    }
}

void PanelManager::ShowMainIcon() {
    if (showMainIcon_) {
        showMainIcon_();
    }
}

// Windows are recorded under the resource name, whereas the registry in FUI uses the object's own
// name. An empty result marks a window that cannot be looked up.
std::string PanelManager::NameOf(const Window& window) {
    if (window == nullptr || window->NodeGO == nullptr) {
        return {};
    }
    return window->NodeGO->resourceName();
}

// Searches panelDict alone, so kind 1 windows and held duplicates are not found.
PanelManager::Window PanelManager::GetFUI(std::string_view name) const {
    for (const auto& [recorded, window] : panelDict) {
        if (recorded == name) {
            return window;
        }
    }
    return nullptr;
}

// Returns a copy because callers remove windows while looping, and Remove erases from panelDict.
std::vector<std::string> PanelManager::RecordedNames() const {
    std::vector<std::string> names;
    names.reserve(panelDict.size());
    for (const auto& entry : panelDict) {
        names.push_back(entry.first);
    }
    return names;
}

void PanelManager::Open(const Window& view, LayerEnum layer, int panelType) {
    // The window's own Awake has run inside Create: it is not placed or recorded yet.
    view->panelType = panelType;
    if (view->NodeGO == nullptr) {
        // Typically a component of a package that is not loaded.
        const FUI& opened = *view;
        Log::Errorf("[PanelManager] window {} has no view object; not opened",
                    ShortTypeName(typeid(opened)));
        return;
    }
    // The window kind doubles as the matte flag, so kinds 2 and up receive their matte here,
    // before ScreenCenter moves it.
    if (layer != LayerEnum::None) {
        view->SetLayer(layer, panelType);
    }
    const std::string name = NameOf(view);
    // One line a window: what a run reached can be read from its log.
    Log::Infof("[PanelManager] open {}", name);
    if (panelType == 1) {
        panelList[name].push_back(view);
    } else {
        if (panelType == 3) {
            CommonHelperUI::ScreenCenter(view);
        }
        // Keeps names in panelDict unique. Opening a second window of a recorded name leaves
        // GetFUI returning the first.
        if (GetFUI(name) == nullptr) {
            panelDict.emplace_back(name, view);
        } else {
            Unrecorded().push_back(view);
        }
    }

    std::shared_ptr<Transition> showAni;
    if (auto com = view->NodeGO->TryAs<UIComponent>()) {
        showAni = com->GetTransition("showAni");
    }
    if (showAni) {
        // The callback holds the window weakly, so a pending transition does not keep it alive. If
        // the window is gone by then, OnOpenView is not sent.
        std::weak_ptr<FUI> weak = view;
        showAni->Play(Transition::Callback::Lambda([this, weak, name] {
            if (auto window = weak.lock()) {
                Opened(window, name);
            }
        }));
    } else {
        // Without a transition the event fires at once, before Open returns.
        Opened(view, name);
    }

    // Checked after recording, so that the new window counts: a kind 2 window over the main screen
    // makes IsMain false and closes the advert.
    if (!IsMain()) {
        CloseIconAd();
    }
}

void PanelManager::Opened(const Window& view, const std::string& name) {
    // Set before the event so that handlers already see the window as finished.
    view->isFinish = true;
    EventManager::Instance().TriggerEvent(EventEnum::OnOpenView, name);
}

// Closes the panelDict window of this name. OnCloseView is sent even when none is recorded.
void PanelManager::Remove(const std::string& name) {
    if (name.empty()) {
        return;
    }
    auto it = std::find_if(panelDict.begin(), panelDict.end(),
                           [&](const auto& entry) { return entry.first == name; });
    if (it != panelDict.end()) {
        // The copy keeps the window alive once its record is erased. Erasing before Dispose means
        // a nested Remove of the same name finds nothing to dispose twice.
        Window window = it->second;
        panelDict.erase(it);
        window->Dispose();
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnCloseView, name);
    if (IsMain()) {
        ShowMainIcon();
    }
}

// Picks the record by kind: a nameless window is logged and disposed, kind 1 leaves panelList, a
// held duplicate closes alone, and the rest go by name. The first two send no OnCloseView.
void PanelManager::Remove(const Window& window) {
    if (window == nullptr) {
        return;
    }
    const std::string name = NameOf(window);
    if (name.empty()) {
        const FUI& removed = *window;
        Log::Error(ShortTypeName(typeid(removed)));
        std::string object;
        if (window->NodeGO) {
            object = std::string(platform::uikit::ObjectKindName(window->NodeGO->kind()));
        }
        Log::Errorf("<color=green> ---->23 {0} </color>", object);
        window->Dispose();
        return;
    }
    if (window->panelType == 1) {
        auto it = panelList.find(name);
        if (it == panelList.end()) {
            return;
        }
        std::erase(it->second, window);
        // An emptied list is dropped, so a name stays in panelList only while it has windows.
        if (it->second.empty()) {
            panelList.erase(it);
        }
        window->Dispose();
        return;
    }
    // A window shown over a recorded one of its name closes itself, not the other.
    auto& held = Unrecorded();
    if (auto it = std::find(held.begin(), held.end(), window); it != held.end()) {
        held.erase(it);
        window->Dispose();
        EventManager::Instance().TriggerEvent(EventEnum::OnCloseView, name);
        if (IsMain()) {
            ShowMainIcon();
        }
        return;
    }
    Remove(name);
}

// True only when "MainUI" is recorded, its bottom bar is not on page 1 and no recorded window is
// modal.
bool PanelManager::IsMain() const {
    Window main = GetFUI("MainUI");
    if (main == nullptr) {
        return false;
    }
    // The concrete class belongs to a higher layer, so only its interface is asked for; a window
    // of that name without it throws.
    auto* mainWindow = dynamic_cast<const IMainWindow*>(main.get());
    if (mainWindow == nullptr) {
        throw platform::uikit::InvalidCastError("window \"MainUI\" is not the main window");
    }
    if (mainWindow->MainBottomPage() == 1) {
        return false;
    }
    return !ModalOpen();
}

bool PanelManager::ModalOpen() const {
    return std::any_of(panelDict.begin(), panelDict.end(),
                       [](const auto& entry) { return entry.second->panelType >= 2; });
}

// Closes the recorded windows except the three named here; kind 1 windows and held duplicates stay
// open.
void PanelManager::ShowDesk() {
    for (const std::string& name : RecordedNames()) {
        if (name == "MainUI" || name == "Tips" || name == "Guide") {
            continue;
        }
        Log::Error(name);
        Remove(name);
    }
}

void PanelManager::ClearAll() {
    for (const std::string& name : RecordedNames()) {
        Remove(name);
    }
    CloseUnrecorded();
    panelList.clear();
    panelPool.clear();
    // Also drops whatever a close handler recorded while the loop above was running.
    panelDict.clear();
}

void PanelManager::Dispose() {
    for (const std::string& name : RecordedNames()) {
        Remove(name);
    }
    CloseUnrecorded();
    // Names are collected first because Remove erases a map entry once its last window closes.
    std::vector<std::string> listNames;
    for (const auto& entry : panelList) {
        listNames.push_back(entry.first);
    }
    for (const std::string& name : listNames) {
        auto it = panelList.find(name);
        // Closing an earlier window may already have removed this entry.
        if (it == panelList.end()) {
            continue;
        }
        // Remove edits the live list, so the loop walks a copy, which also keeps each window alive
        // until it is closed.
        std::vector<Window> windows = it->second;
        for (const Window& window : windows) {
            Remove(window);
        }
    }
    panelDict.clear();
    panelList.clear();
}

}  // namespace diceboard
