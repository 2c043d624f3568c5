#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/InputScript.h"
#include "app/WindowDump.h"
#include "platform/app/LineInput.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UITextInput.h"
#include "ui/FUI.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"

namespace diceboard::app {
namespace {

using platform::uikit::UIObject;
using platform::uikit::UIRuntime;

const char* kLayout = R"(<package name="Script">
  <component name="Form" width="720" height="1280">
    <controller name="ctrl" pageCount="2"/>
    <child name="okBtn" kind="button" component="Btn"/>
    <child name="name" kind="input"/>
    <child name="label" kind="text" text="Hello"/>
    <child name="secret" kind="text" text="hidden" visible="false"/>
  </component>
  <component name="Btn" kind="button" width="50" height="50"/>
</package>)";

class Form : public FUI {
  public:
    void Awake(std::shared_ptr<UIObject> go) override {
        NodeGO = go;
        go->asCom()->GetChild("okBtn")->onClick.Add(
            platform::uikit::EventListener::Callback0::Of<&Form::OnOk>(this));
    }
    void OnOk() { ++taps; }
    int taps = 0;
};

class InputScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UIRuntime::Reset();
        platform::scene::Screen::SetResolution(720, 1280);
        platform::uikit::UIPackage::AddPackage(kLayout, "Assets/Res/UI/Script/Script");
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        form = PanelManager::Instance().ShowPanel<Form>(
            platform::uikit::UIPackage::CreateObject("Script", "Form"), LayerEnum::Panel, 0);
    }
    void TearDown() override {
        PanelManager::Instance().Init();
        UIRuntime::Reset();
    }

    InputScript Script() {
        return InputScript([this](const std::string& text) { printed += text; },
                           [this] { ++quits; });
    }

    std::shared_ptr<Form> form;
    std::string printed;
    int quits = 0;
};

TEST_F(InputScriptTest, TapsTypesAndWaitsInRealTime) {
    InputScript script = Script();
    for (const char* line : {"tap Form,okBtn", "wait 1.5", "# a comment", "", "tap Form,okBtn",
                             "type Form,name Ana Lima"}) {
        script.Feed(line);
    }
    script.Update(10.0);
    EXPECT_EQ(form->taps, 1);  // the second tap waits 1.5 s
    script.Update(11.4);
    EXPECT_EQ(form->taps, 1);
    script.Update(11.5);
    EXPECT_EQ(form->taps, 2);
    auto input = form->NodeGO->asCom()->GetChild("name")->TryAs<platform::uikit::UITextInput>();
    EXPECT_EQ(input->text(), "Ana Lima");
    EXPECT_TRUE(script.Idle());
}

TEST_F(InputScriptTest, TapsHonourTheInputLock) {
    platform::LogCapture log;
    InputScript script = Script();
    platform::uikit::UIRoot::Instance()->set_touchable(false);
    script.Feed("tap Form,okBtn");
    script.Update(0);
    EXPECT_EQ(form->taps, 0);
    EXPECT_TRUE(log.Contains("[Input] tap refused at Form,okBtn"));
    platform::uikit::UIRoot::Instance()->set_touchable(true);
}

TEST_F(InputScriptTest, BadLinesAreLoggedAndTheScriptGoesOn) {
    platform::LogCapture log;
    InputScript script = Script();
    for (const char* line : {"jump", "wait soon", "wait -1", "tap Form,nothing",
                             "type Form,label x", "tap Form,okBtn"}) {
        script.Feed(line);
    }
    script.Update(0);
    EXPECT_TRUE(log.Contains("[Input] unknown command: jump"));
    EXPECT_TRUE(log.Contains("[Input] bad wait: wait soon"));
    EXPECT_TRUE(log.Contains("[Input] bad wait: wait -1"));
    EXPECT_TRUE(log.Contains("[Input] tap: nothing at Form,nothing"));
    EXPECT_TRUE(log.Contains("[Input] type: no text input at Form,label"));
    EXPECT_EQ(form->taps, 1);
}

TEST_F(InputScriptTest, DumpShowsVisibleObjectsAndQuitEndsTheScript) {
    InputScript script = Script();
    script.Feed("dump");
    script.Feed("quit");
    script.Feed("tap Form,okBtn");  // after quit: dropped
    script.Update(0);
    EXPECT_NE(printed.find("Panel component"), std::string::npos) << printed;
    EXPECT_NE(printed.find("okBtn button [Script/Btn]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("label text \"Hello\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("{ctrl=0}"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("secret"), std::string::npos) << printed;
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(form->taps, 0);
}

TEST(LineInput, DeliversTheLinesOfAFileThenEnds) {
    auto path = std::filesystem::temp_directory_path() / "diceboard_line_input_test.txt";
    {
        std::ofstream out(path);
        out << "wait 1\r\ntap A,b\n\nquit";
    }
    platform::app::LineInput input(path.string());
    std::vector<std::string> lines;
    for (int spins = 0; spins < 1000000 && !input.AtEnd(); ++spins) {
        if (auto line = input.Next()) {
            lines.push_back(*line);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"wait 1", "tap A,b", "", "quit"}));
    std::filesystem::remove(path);
}

TEST(LineInput, MissingFileEndsAtOnceWithAReason) {
    platform::app::LineInput input("/nonexistent/diceboard/input.txt");
    EXPECT_TRUE(input.AtEnd());
    EXPECT_FALSE(input.Next().has_value());
    EXPECT_NE(input.error().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace diceboard::app
