/*
 * Gives the toolkit tests a common package, a fixture that resets the runtime around every test,
 * and helpers to create components, put them on the stage and let frames pass. The package is XML
 * text registered from memory, so tests refer to its components, labels and times by name, and
 * changing a number there changes what they expect. Some names repeat on purpose of lookup: Window
 * has two children called title, and Brand exists once plain and once for the branch safe.
 * Components must be created after SetUp, because it clears the runtime before it registers the
 * package.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"

namespace diceboard::platform::uikit::testing {

// A small package with one of each kind, nested components, a list item and a branch.
inline const char* kTestPackage = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="Test">
  <component name="Window" width="600" height="800">
    <controller name="ctrl"><page name="a"/><page name="b"/><page name="c"/></controller>
    <controller name="tab" pageCount="2"/>
    <child name="bg" kind="shape" width="600" height="800" color="#202020"/>
    <child name="title" kind="text" text="Hello" x="10" y="20" width="200" height="40"/>
    <child name="closeBtn" kind="button" component="CloseBtn" x="540" y="10"/>
    <child name="title" kind="richtext" text="second title"/>
    <child name="okBtn" kind="button" component="CheckBtn" controller="tab" page="1"/>
    <child name="bar" kind="progress" component="Bar" value="30"/>
    <child name="icon" kind="loader" url="ui://Test/pic_01"/>
    <child name="ani" kind="animloader" url="godAni" animation="spin" loop="true"/>
    <child name="list" kind="list" item="Item" width="300" height="250" lineGap="10"/>
    <child name="input" kind="input" prompt="type here"/>
    <child name="combo" kind="combobox" component="Combo"/>
    <child name="panel" kind="component" component="Panel" x="100" y="200"/>
    <transition name="showAni" duration="0.5">
      <label name="start" time="0"/>
      <label name="mid" time="0.25"/>
      <label name="endPos" time="0.5"/>
    </transition>
    <transition name="loopAni" duration="1" autoPlay="true" autoPlayTimes="-1"/>
  </component>
  <component name="Panel" width="200" height="100">
    <child name="inner" kind="button" component="CloseBtn"/>
  </component>
  <component name="CloseBtn" kind="button" width="50" height="50" title="X">
    <controller name="button"><page name="up"/><page name="down"/></controller>
    <child name="n0" kind="image" url="pic_01"/>
    <child name="title" kind="text"/>
  </component>
  <component name="CheckBtn" kind="button" mode="check" width="80" height="40">
    <controller name="button"><page name="up"/><page name="down"/></controller>
  </component>
  <component name="Bar" kind="progress" width="200" height="20" titleType="valueAndMax">
    <child name="bar" kind="image" width="200" height="20"/>
    <child name="title" kind="text"/>
  </component>
  <component name="Combo" kind="combobox" width="200" height="40" items="One|Two|Three" values="1|2|3">
    <child name="title" kind="text"/>
  </component>
  <component name="Item" width="300" height="40">
    <controller name="ctrl" pageCount="2"/>
    <child name="label" kind="text"/>
  </component>
  <component name="Row" width="90" height="90"/>
  <component name="Brand">
    <child name="label" kind="text" text="default"/>
  </component>
  <component name="Brand" branch="safe">
    <child name="label" kind="text" text="safe"/>
  </component>
  <image name="pic_01" width="96" height="96" file="atlas0.png"/>
  <sound name="dice" file="dice.wav"/>
  <skeleton name="godAni" file="god_SkeletonData.asset">
    <animation name="spin" duration="1">
      <event name="best" time="0"/>
      <event name="a123" time="0.5"/>
    </animation>
    <animation name="Open" duration="0.4"><event name="boom1" time="0.2"/></animation>
  </skeleton>
</package>
)";

// Every test starts from a fresh toolkit with the test package registered.
class UikitTest : public ::testing::Test {
  protected:
    // A fixture that overrides this must call it before creating anything, as the package is not
    // registered until then. The reset comes before the registration, since the other way round
    // would clear the package just added.
    void SetUp() override {
        UIRuntime::Reset();
        package = UIPackage::AddPackage(kTestPackage, "Assets/Res/UI/Test/Test");
    }
    // Resets again so that fixtures not derived from this one do not inherit the stage, timers or
    // tweens of the last test.
    void TearDown() override { UIRuntime::Reset(); }

    static UIRuntime& Runtime() { return UIRuntime::Get(); }
    static std::shared_ptr<UIRoot> Root() { return UIRuntime::Get().root(); }
    // Runs the given number of updates, each of the full length: Tick(0.1, 9) is nine frames and
    // 0.9 s in total, while Tick(0.9) is one long frame. The difference matters wherever something
    // is due several times within a frame.
    static void Tick(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            UIRuntime::Get().Update(seconds);
        }
    }
    // Returns null when the package yields no object of that name. The result is not on the stage,
    // so its auto-play transitions stay still until a test adds it to the root.
    static std::shared_ptr<UIComponent> Create(const char* component) {
        auto obj = UIPackage::CreateObject("Test", component);
        return obj ? obj->asCom() : nullptr;
    }
    // A window on the stage.
    static std::shared_ptr<UIComponent> Show(const char* component = "Window") {
        auto com = Create(component);
        // Being added to the root is what puts the component on the stage, and for the default
        // Window it starts loopAni.
        Root()->AddChild(com);
        return com;
    }

    std::shared_ptr<UIPackage> package;
};

// Counts calls; owned by a shared_ptr so that delegates can target it.
struct Counter : std::enable_shared_from_this<Counter> {
    int calls = 0;
    // The methods below leave this list alone; a test that needs an order has to write to it
    // itself.
    std::vector<std::string> log;
    void Hit() { ++calls; }
    // The three methods differ in the arguments their delegates pass but raise the same counter,
    // so calls alone does not tell which of them ran.
    void HitContext(EventContext&) { ++calls; }
    void OnTimer(const std::any&) { ++calls; }
};

}  // namespace diceboard::platform::uikit::testing
