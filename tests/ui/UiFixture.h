/*
 * Gives the UI tests a small package of windows, view classes to open on it, and the fixture that
 * resets the process-wide UI state around each test. A test calls Show, which makes a component
 * from the package and passes it to the window manager; the manager wakes the view, places it on a
 * layer and fires events that EventLog turns into lines of text. Modal windows get their matte
 * through the factory set in SetUp. Transitions advance only when a test calls Tick.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "ui/FUI.h"
#include "ui/IMainWindow.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"

namespace diceboard::uitest {

using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;
using platform::uikit::UIRoot;
using platform::uikit::UIRuntime;

// Windows of every shape the window manager distinguishes.
inline const char* kWindowsLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="Win">
  <component name="BlackMatte" width="720" height="1280">
    <controller name="ctrl" pageCount="2"/>
    <child name="blackPic" kind="shape" width="720" height="1280" visible="false"/>
    <transition name="showMatte" duration="0.2"/>
    <transition name="hideMatte" duration="0.2"/>
  </component>
  <component name="Plain" width="600" height="800">
    <child name="closeBtn" kind="button" component="Btn"/>
    <child name="box" kind="component" component="Box" x="50" y="60"/>
    <child name="title" kind="text"/>
  </component>
  <component name="Animated" width="600" height="800">
    <transition name="showAni" duration="0.5"/>
  </component>
  <component name="MainUI" width="720" height="1280">
    <child name="mainBottom" kind="component" component="Bottom"/>
  </component>
  <component name="Bottom" width="720" height="120">
    <controller name="ctrl" pageCount="2"/>
  </component>
  <component name="Box" width="100" height="100">
    <child name="a" kind="text"/>
    <child name="b" kind="component" component="Inner"/>
    <child name="c" kind="text" x="5" y="7"/>
  </component>
  <component name="Inner" width="10" height="10"/>
  <component name="Btn" kind="button" width="50" height="50"/>
  <component name="Big" width="700" height="1000"/>
  <component name="Tips" width="720" height="100"/>
  <component name="Guide" width="720" height="1280"/>
</package>
)";

// A window that binds nothing but its object.
class TestWindow : public FUI {
  public:
    // The base Awake runs first and NodeGO is set after it. The object may be null, in which case
    // the view is woken without one.
    void Awake(std::shared_ptr<UIObject> go) override {
        FUI::Awake(go);
        awakeCalls++;
        NodeGO = go;
    }
    int awakeCalls = 0;
};

class OtherWindow : public TestWindow {};

// A view with a nested view on its child "box", created in Awake as generated views do.
class NestedBox : public FUI {
  public:
    void Awake(std::shared_ptr<UIObject> go) override {
        FUI::Awake(go);
        NodeGO = go;
    }
};
class WindowWithBox : public TestWindow {
  public:
    void Awake(std::shared_ptr<UIObject> go) override {
        TestWindow::Awake(go);
        // Without an object there is no child to look up, and box stays null. Otherwise the nested
        // view is registered under its child's name, box.
        if (go) {
            box = FUI::Create<NestedBox>(go->asCom()->GetChild("box"));
        }
    }
    std::shared_ptr<NestedBox> box;
};

// The main window: its bottom bar's controller decides whether the main screen is in front.
class TestMain : public TestWindow, public IMainWindow {
  public:
    // Works only on a component that has a mainBottom child with a controller ctrl, as MainUI has.
    // Page 0 leaves the main screen in front.
    int MainBottomPage() const override {
        auto bottom = NodeGO->asCom()->GetChild("mainBottom")->asCom();
        return bottom->GetController("ctrl")->selectedIndex();
    }
};

// The modal matte: full-screen, counts how it was shown.
class TestMatte : public TestWindow {
  public:
    void Awake(std::shared_ptr<UIObject> go) override {
        TestWindow::Awake(go);
        // Passing false keeps the position and only takes on the root's size, which the matte then
        // follows.
        SetMaskFullScreen(false);
    }
    // Records the argument instead of playing showMatte, so a test can check both the number of
    // calls and their values.
    void ShowMatteFun(int maskLv) override { shown.push_back(maskLv); }
    std::vector<int> shown;
};

// The layer None has no container, so the matte is left for its window to place. Type 0 records it
// as BlackMatte; a modal type would ask this factory for another matte.
inline std::shared_ptr<FUI> OpenTestMatte() {
    return PanelManager::Instance().ShowPanel<TestMatte>(
        UIPackage::CreateObject("Win", "BlackMatte"), LayerEnum::None, 0);
}

// Records the window events in the order they fire.
struct EventLog : std::enable_shared_from_this<EventLog> {
    // Each line is open or close followed by the window's name, for example "close Plain". Tests
    // clear the list to look at one step alone.
    std::vector<std::string> lines;
    void OnOpen(std::string name) { lines.push_back("open " + name); }
    void OnClose(std::string name) { lines.push_back("close " + name); }
};

// A fresh toolkit with the layers built, empty registries, the test matte and an event log.
class UiTest : public ::testing::Test {
  protected:
    // The toolkit reset comes first because the package and the layers are set up on the fresh
    // one. Dispose on the event manager comes before the two listeners are added, so that they are
    // the ones left in place.
    void SetUp() override {
        UIRuntime::Reset();
        platform::scene::Screen::SetResolution(720, 1280);
        UIPackage::AddPackage(kWindowsLayout, "Assets/Res/UI/Win/Win");
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        PanelManager::Instance().SetIconAdHooks({}, {});
        FUI::children.clear();
        FUI::SetMatteFactory(&OpenTestMatte);
        EventManager::Instance().Dispose();
        log = std::make_shared<EventLog>();
        EventManager::Instance().AddEventListener<std::string>(
            EventEnum::OnOpenView,
            platform::Delegate<void(std::string)>::Of<&EventLog::OnOpen>(log));
        EventManager::Instance().AddEventListener<std::string>(
            EventEnum::OnCloseView,
            platform::Delegate<void(std::string)>::Of<&EventLog::OnClose>(log));
    }
    // The managers outlive the fixture, so the empty hooks and the null factory keep later code
    // from calling into a finished test. The resolution is set again because a test may have
    // resized the root.
    void TearDown() override {
        EventManager::Instance().Dispose();
        PanelManager::Instance().Init();
        PanelManager::Instance().SetIconAdHooks({}, {});
        FUI::children.clear();
        FUI::SetMatteFactory(nullptr);
        UIRuntime::Reset();
        platform::scene::Screen::SetResolution(720, 1280);
    }

    // Gives null for a component that the package does not have.
    static std::shared_ptr<UIObject> Make(const char* component) {
        return UIPackage::CreateObject("Win", component);
    }
    template <class T = TestWindow>
    static std::shared_ptr<T> Show(const char* component, LayerEnum layer, int panelType) {
        // The view class and the component are chosen independently, so a test can pair a name
        // with the wrong class on purpose.
        return PanelManager::Instance().ShowPanel<T>(Make(component), layer, panelType);
    }
    // Moves the toolkit's time forward at once; a transition ends when the ticks add up to its
    // duration.
    static void Tick(double seconds) { UIRuntime::Get().Update(seconds); }
    static std::shared_ptr<UIComponent> Layer(LayerEnum layer) {
        return LayerManager::Instance().GetLayer(layer);
    }
    static PanelManager& Panels() { return PanelManager::Instance(); }

    std::shared_ptr<EventLog> log;
};

}  // namespace diceboard::uitest
