/*
 * Keeps one tutorial overlay in line with the server's step and with the windows that open and
 * close. UpdataStep stores the step and its row, ShowGuide creates the overlay hidden, and
 * OnExecuteGuide decides whether it shows and on which layer. Window events lead to the same
 * OnExecuteGuide, after a short wait for openings. SendCall lowers isGuide, after which
 * OnExecuteGuide does nothing until the next step message. The handlers share isGuide, cfgData and
 * guideView, and each tests what it needs because the overlay arrives only when its package has
 * loaded.
 */
#include "game/activity/GuideManager.h"

#include <utility>

#include "game/MessageCast.h"
#include "game/player/PlayerManager.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIRoot.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "game/CommonHelper.h"
#include "ui/IMainWindow.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "views/Guide/FUIGuide.h"
#include "windows/features/UIGuide.h"

namespace diceboard {

namespace {

using Plain = platform::Delegate<void()>;
using WithName = platform::Delegate<void(std::string)>;
using Timers = platform::uikit::Timers;

constexpr const char* kMainWindow = "MainUI";
constexpr const char* kBoxWindow = "Box";
// The confirm box plays a longer opening than other windows.
constexpr double kBoxDelay = 0.7;
constexpr double kWindowDelay = 0.01;

bool MainOnTop() {
    return PanelManager::Instance().IsMain();
}

}  // namespace

GuideManager::GuideManager()
    : onExecuteGuide_(Plain::Lambda([this] { OnExecuteGuide(); })),
      onCheckViewOpen_(WithName::Lambda([this](std::string name) { OnCheckViewOpen(name); })),
      onCheckViewClose_(WithName::Lambda([this](std::string name) { OnCheckViewClose(name); })),
      onCheckLeftOpen_(Plain::Lambda([this] { OnCheckLeftOpen(); })),
      onCheckBottomOpen_(Plain::Lambda([this] { OnCheckBottomOpen(); })),
      refreshCondition_(Plain::Lambda([this] { RefreshCondition(); })) {}

void GuideManager::Init() {
    isGuide = false;
    proto = std::make_shared<KORVAN_CS_GUIDE_PROTO>();
    Data = std::make_shared<GuideData>();
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<KORVAN_SC_GUIDE_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> message) {
            Instance().UpdataStep(std::move(message));
        }));
    bus.AddEventListener(EventEnum::OnOpenRun, onExecuteGuide_);
    bus.AddEventListener(EventEnum::OnOpenView, onCheckViewOpen_);
    bus.AddEventListener(EventEnum::OnCloseView, onCheckViewClose_);
    bus.AddEventListener(EventEnum::OnShowLeft, onCheckLeftOpen_);
    bus.AddEventListener(EventEnum::OnShowBottom, onCheckBottomOpen_);
    bus.AddEventListener(EventEnum::OnAddPP, refreshCondition_);
}

void GuideManager::Dispose() {
    // The waits are removed before the map is cleared: the stored delegates are the handles
    // Remove() needs, and without them a pending wait would still run.
    for (const auto& [name, placement] : placements_) {
        Timers::Instance().Remove(placement);
    }
    placements_.clear();
    guideView = nullptr;
    cfgData.reset();
}

// The order matters. TriggerScore reads Data->CurStep(), so it has to run before SetStep replaces
// the step: when step 8 arrives while 7 is held, it is the 7 that can arm the rating prompt.
void GuideManager::UpdataStep(std::shared_ptr<sproto::SprotoRecord> message) {
    stepData = MessageAs<KORVAN_SC_GUIDE_PROTO>(message);
    TriggerScore();  // on the step held before this one
    isGuide = true;
    // OnGuideStep fires in here, while cfgData still holds the previous row.
    Data->SetStep(stepData->guide());
    cfgData = Data->CfgData;
    if (cfgData) {
        ShowGuide();
        return;
    }
    if (guideView != nullptr) {
        // guideView is emptied before RemoveSelf(), so code that runs during the removal already
        // finds no overlay, while the local pointer keeps it alive until the call is over.
        auto overlay = std::exchange(guideView, nullptr);
        overlay->RemoveSelf();
    }
}

// While the package is still loading, the two calls after AddPackage find no overlay and do
// nothing. A later window opening, window close or OnOpenRun then places it through
// OnExecuteGuide.
void GuideManager::ShowGuide() {
    if (guideView == nullptr) {
        UIPackageManager::Instance().AddPackage("Guide", [] {
            auto& self = Instance();
            // A second step may have asked while the package was loading.
            if (self.guideView != nullptr) {
                return;
            }
            self.guideView = PanelManager::Instance().ShowPanel<UIGuide>(
                Guide::FUIGuide::CreateGObject(), LayerEnum::Top, 1);
            if (self.guideView->NodeGO != nullptr) {
                self.guideView->NodeGO->set_visible(false);
            }
        });
    }
    SetOverlayVisible(false);
    // Otherwise the placement is left to the events, OnOpenRun among them.
    if (GameManager::Instance().IsOpen()) {
        OnExecuteGuide();
    }
}

void GuideManager::SetOverlayVisible(bool show) {
    if (guideView != nullptr) {
        guideView->SetVisible(show);
    }
}

void GuideManager::OnExecuteGuide() {
    if (!isGuide || guideView == nullptr || guideView->NodeGO == nullptr || !cfgData) {
        return;
    }
    const std::string& window = cfgData->tagName();
    bool show = false;
    // The main screen counts as up when it is on top; another window has to be open and have
    // isFinish set. A window that is not found leaves the overlay hidden.
    if (window == kMainWindow) {
        show = MainOnTop();
    } else if (auto opened = PanelManager::Instance().GetFUI(window)) {
        show = opened->isFinish;
    }
    guideView->SetVisible(show);
    auto node = guideView->NodeGO;
    // Read back from the node and not from show, so what SetVisible made of the request decides. A
    // hidden overlay is neither moved nor refreshed.
    if (!node->visible()) {
        return;
    }
    if (auto com = node->TryAs<platform::uikit::UIComponent>()) {
        if (window == kBoxWindow) {
            // The confirm box lives on the topmost layer: the overlay goes above them all.
            platform::uikit::UIRoot::Instance()->AddChild(com);
        } else {
            LayerManager::Instance().SetLayer(com, LayerEnum::Top, true);
        }
    }
    guideView->RefreshData();
}

void GuideManager::SendCall() {
    // Only a pending step is reported: a tap on the close button of a step's window
    // closes it, which completes the step, and the tap would then report it again.
    if (isGuide && cfgData) {
        // After a mainId hop this key differs from the number the server sent: step 12 shown by
        // row 10 is reported as 10.
        proto->set_guide(cfgData->key());
        CommonHelper::SendData(*proto);
    }
    // cfgData is kept, because the close and panel handlers still read the row; the lowered
    // isGuide is what stops a second report.
    isGuide = false;
    SetOverlayVisible(false);
}

void GuideManager::OnCheckViewOpen(std::string viewName) {
    Timers::Instance().Add(viewName == kBoxWindow ? kBoxDelay : kWindowDelay, 1,
                           PlacementOf(viewName));
}

// Timers finds a wait by its delegate, so Add, Exists and Remove have to be given the same stored
// one. The returned reference stays valid when other names are added, since a std::map does not
// move its elements.
const platform::Delegate<void(const std::any&)>& GuideManager::PlacementOf(
    const std::string& viewName) {
    auto it = placements_.find(viewName);
    if (it == placements_.end()) {
        it = placements_
                 .emplace(viewName, platform::Delegate<void(const std::any&)>::Lambda(
                                        [this, viewName](const std::any& /*param*/) {
                                            DelayedExecute(viewName);
                                        }))
                 .first;
    }
    return it->second;
}

// Example: a step waits for the box, due at 0.7 s, and a toast opens at 0.1 s. The toast's wait
// ends at 0.11 s, finds the box's wait still pending and returns; the box's own wait places the
// overlay at 0.7 s.
void GuideManager::DelayedExecute(const std::string& viewName) {
    // The step's own window still waits for its placement: another window's shorter wait
    // must not place the overlay before that window has settled.
    if (cfgData && cfgData->tagName() != viewName) {
        auto own = placements_.find(cfgData->tagName());
        if (own != placements_.end() && Timers::Instance().Exists(own->second)) {
            return;
        }
    }
    OnExecuteGuide();
}

// TriggerScore runs on every close, with or without a row. If SendCall then reports the step,
// isGuide is down and the OnExecuteGuide below returns at once; after other closes it judges again
// whether the step's window is up.
void GuideManager::OnCheckViewClose(std::string viewName) {
    TriggerScore();
    if (cfgData) {
        if (cfgData->tagName() != kMainWindow && cfgData->tagName() == viewName &&
            cfgData->must() == 0) {
            SendCall();
        }
        OnExecuteGuide();
    }
}

void GuideManager::OnCheckLeftOpen() {
    // Only a step on the main screen is judged again here, and it is shown or hidden without a new
    // placement or refresh.
    if (guideView != nullptr && cfgData && cfgData->tagName() == kMainWindow) {
        guideView->SetVisible(MainOnTop());
    }
}

void GuideManager::OnCheckBottomOpen() {
    if (guideView == nullptr || !cfgData || cfgData->tagName() != kMainWindow) {
        return;
    }
    bool show = MainOnTop();
    // Page 1 hides the overlay even with the main screen on top. If no main window is found, or it
    // does not implement IMainWindow, MainOnTop() alone decides.
    if (auto main = PanelManager::Instance().GetFUI(kMainWindow)) {
        if (auto* window = dynamic_cast<const IMainWindow*>(main.get())) {
            show = show && window->MainBottomPage() != 1;
        }
    }
    guideView->SetVisible(show);
}

void GuideManager::RefreshCondition() {
    if (!cfgData || guideView == nullptr || !Data->GetCondition()) {
        return;
    }
    // ShowGuide hides the overlay first, so the call that shows it has to come after.
    ShowGuide();
    SetOverlayVisible(true);
}

// The two branches exclude each other through the review flag. Step 7 has no once-only flag, so
// the wait is set again at each close that leaves the main screen on top while step 7 is held.
void GuideManager::TriggerScore() {
    const bool review = GameManager::Instance().IsReview();
    const int step = Data->CurStep();
    if (step == 7 && !review && MainOnTop()) {
        PlayerManager::Instance().set_IsScoreWait(true);
    }
    if (step == 4 && isFirstScore && review && MainOnTop()) {
        isFirstScore = false;
        PlayerManager::Instance().set_IsScoreWait(true);
    }
}

}  // namespace diceboard
