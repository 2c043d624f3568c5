/*
 * Tests the text commands that drive the user interface from a script, the escaping of text for a
 * terminal, and the reader that supplies the script's lines. The script tests build a small window
 * from a layout written here, feed lines, and then call Update with chosen times, so that waits
 * are checked without real delay. Results are seen through tap counters, the collected dump text,
 * the quit counter and the captured log. The reader tests use real files and poll, because a line
 * may not be ready when it is asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/ScreenObject.h"
#include "platform/core/TerminalText.h"
#include "app/WindowDump.h"
#include "platform/app/LineInput.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UITextInput.h"
#include "shell/MessageBox.h"
#include "ui/FUI.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"

namespace diceboard::app {
namespace {

using platform::TerminalText;
using platform::uikit::UIObject;
using platform::uikit::UIRuntime;

// The geometry matters to the covering tests. okBtn has no position and so lies at the window's
// corner, 50 by 50; Toast lets touches through except at its Badge, which sits at 400,400; Matte
// fills the whole screen.
const char* kLayout = R"(<package name="Script">
  <component name="Form" width="720" height="1280">
    <controller name="ctrl" pageCount="2"/>
    <child name="okBtn" kind="button" component="Btn"/>
    <child name="name" kind="input"/>
    <child name="label" kind="text" text="Hello"/>
    <child name="secret" kind="text" text="hidden" visible="false"/>
  </component>
  <component name="Btn" kind="button" width="50" height="50"/>
  <component name="Popup" width="300" height="200"/>
  <component name="Toast" width="720" height="1280" opaque="false">
    <child name="text" kind="text" text="Saved" width="720" height="100"/>
    <child name="badge" kind="component" component="Badge" x="400" y="400"/>
  </component>
  <component name="Badge" width="60" height="60"/>
  <component name="Card" width="100" height="100"/>
  <component name="Matte" width="720" height="1280"/>
</package>)";

// A view that only keeps its object.
class Plain : public FUI {
  public:
    void Awake(std::shared_ptr<UIObject> go) override { NodeGO = go; }
};

// Given to the FUI as its matte factory by the covering test, whose modal case needs something to
// lie behind the window and over the button.
std::shared_ptr<FUI> MakeMatte() {
    auto matte = std::make_shared<Plain>();
    matte->Awake(platform::uikit::UIPackage::CreateObject("Script", "Matte"));
    return matte;
}

// Counts the clicks that really reach okBtn, which is how the tests tell a delivered tap from a
// refused one.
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
    // The runtime is reset first and the package added before the form is created, since
    // CreateObject looks up its component there. The screen is as large as the form, 720 by 1280.
    void SetUp() override {
        UIRuntime::Reset();
        platform::scene::Screen::SetResolution(720, 1280);
        platform::uikit::UIPackage::AddPackage(kLayout, "Assets/Res/UI/Script/Script");
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        form = PanelManager::Instance().ShowPanel<Form>(
            platform::uikit::UIPackage::CreateObject("Script", "Form"), LayerEnum::Panel, 0);
    }
    // Boxes, scenes and panels are shared by the whole process, so they are cleared here before
    // the runtime is reset; otherwise the next test would start with this one's windows.
    void TearDown() override {
        MessageBox::CloseAll();
        MessageBox::Dispose();
        platform::scene::SceneManager::Instance().DestroyAll();
        PanelManager::Instance().Init();
        UIRuntime::Reset();
    }

    // The script's output and its quit request land in the fixture's members. Several scripts made
    // in one test therefore share the same text and the same counter.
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
    // The comment and the empty line must pass without effect, and the typed text keeps its inner
    // space.
    for (const char* line : {"tap Form,okBtn", "wait 1.5", "# a comment", "", "tap Form,okBtn",
                             "type Form,name Ana Lima"}) {
        script.Feed(line);
    }
    // The wait counts from this update: 10.0 + 1.5 = 11.5, so 11.4 is still too early and 11.5 is
    // just enough.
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
    // Switches off touch for the whole interface, as a lock would. The script must respect it and
    // log the refusal rather than click the button directly.
    platform::uikit::UIRoot::Instance()->set_touchable(false);
    script.Feed("tap Form,okBtn");
    script.Update(0);
    EXPECT_EQ(form->taps, 0);
    EXPECT_TRUE(log.Contains("[Input] tap refused at Form,okBtn"));
    platform::uikit::UIRoot::Instance()->set_touchable(true);
}

TEST_F(InputScriptTest, ATapOnSomethingCoveredIsRefusedNamingTheWindowOnTop) {
    // The button sits at the top left corner of its window on the Panel layer.
    FUI::SetMatteFactory(&MakeMatte);
    struct Case {
        const char* name;
        const char* component;
        LayerEnum layer;
        int panelType;
        platform::uikit::Vector2 at;  // where a plain window stands
        bool hidden;
        const char* cover;  // nullptr: the tap goes through
    };
    // Popup is 300 by 200, so at 10,10 it still overlaps the 50 by 50 button, while at 300,600 it
    // is clear of it. Toast moved by -400 brings its Badge from 400,400 to 0,0, right over the
    // button. The other cases vary the layer and the visibility instead of the place.
    const Case cases[] = {
        {"a window over the button", "Popup", LayerEnum::Tips, 0, {0, 0}, false, "Popup"},
        {"a window beside it", "Popup", LayerEnum::Tips, 0, {300, 600}, false, nullptr},
        {"a window above in the same layer", "Popup", LayerEnum::Panel, 0, {10, 10}, false,
         "Popup"},
        {"a window below the button's own", "Popup", LayerEnum::BackGround, 0, {0, 0}, false,
         nullptr},
        {"a hidden window", "Popup", LayerEnum::Top, 0, {0, 0}, true, nullptr},
        {"a window whose empty area lets touches through", "Toast", LayerEnum::Top, 0, {0, 0},
         false, nullptr},
        {"its opaque part over the button", "Toast", LayerEnum::Top, 0, {-400, -400}, false,
         "Toast"},
        {"a modal window's matte, the window itself far off", "Card", LayerEnum::Tips, 3, {}, false,
         "Card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        // Each window is shown through the class Plain, yet the refusal must name the component,
        // such as Popup.
        auto window = PanelManager::Instance().ShowPanel<Plain>(
            platform::uikit::UIPackage::CreateObject("Script", c.component), c.layer, c.panelType);
        // A window of another panel type keeps the place it was given when shown; the test moves
        // only the plain ones.
        if (c.panelType == 0) {
            window->NodeGO->SetXY(c.at.x, c.at.y);
        }
        window->NodeGO->set_visible(!c.hidden);
        // The form is shared by all the cases, so its counter grows and each case compares with
        // the count just before its own tap.
        const int before = form->taps;
        InputScript script = Script();
        script.Feed("tap Form,okBtn");
        script.Update(0);
        if (c.cover == nullptr) {
            EXPECT_EQ(form->taps, before + 1);
            EXPECT_FALSE(log.Contains("refused"));
        } else {
            EXPECT_EQ(form->taps, before);
            EXPECT_TRUE(log.Contains(std::string("[Input] tap refused at Form,okBtn (covered by ") +
                                     c.cover + ")"));
        }
        // Without this the cover would stay on the stage and spoil the cases after it.
        PanelManager::Instance().Remove(window);
    }
    // With the covers gone the button takes the tap again.
    const int before = form->taps;
    InputScript script = Script();
    script.Feed("tap Form,okBtn");
    script.Update(0);
    EXPECT_EQ(form->taps, before + 1);
    // The factory is set on the class, not on a window, so it would still be in force in later
    // tests.
    FUI::SetMatteFactory(nullptr);
}

// Two windows of one name (a box over a box): the window manager records the first, but
// a path names the one a finger meets, the topmost shown one.
TEST_F(InputScriptTest, APathNamesTheTopmostShownWindowOfItsName) {
    platform::LogCapture log;
    auto top = PanelManager::Instance().ShowPanel<Form>(
        platform::uikit::UIPackage::CreateObject("Script", "Form"), LayerEnum::Top, 0);
    ASSERT_EQ(PanelManager::Instance().GetFUI("Form"), form);  // only the first is recorded
    // Each call makes a new script, so the path is looked up afresh and no earlier command or time
    // carries over.
    auto tap = [this] {
        InputScript script = Script();
        script.Feed("tap Form,okBtn");
        script.Update(0);
    };
    tap();
    EXPECT_EQ(top->taps, 1);
    EXPECT_EQ(form->taps, 0);
    EXPECT_FALSE(log.Contains("refused"));
    EXPECT_EQ(ScreenObject::Find("Form,label").ui,
              top->NodeGO->asCom()->GetChild("label"));

    // Hidden, the top one is not what a finger meets: the one below is.
    top->NodeGO->set_visible(false);
    tap();
    EXPECT_EQ(form->taps, 1);
    EXPECT_EQ(top->taps, 1);

    // Gone from the stage, the recorded one is found as before, shown or not.
    top->NodeGO->RemoveFromParent();
    form->NodeGO->set_visible(false);
    EXPECT_EQ(ScreenObject::Find("Form").ui, form->NodeGO);
    EXPECT_FALSE(ScreenObject::Find("Form").Visible());
}

TEST_F(InputScriptTest, BadLinesAreLoggedAndTheScriptGoesOn) {
    platform::LogCapture log;
    InputScript script = Script();
    // One line for each kind of mistake: an unknown command, a wait that is no number or is
    // negative, a missing object, and an object that takes no text. The valid tap at the end
    // proves that none of them stops the script.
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
    // One update runs the dump and the quit. The dump shows the layer above the window and the
    // controller's page in braces, and leaves out the hidden text.
    script.Update(0);
    EXPECT_NE(printed.find("Panel component"), std::string::npos) << printed;
    EXPECT_NE(printed.find("okBtn button [Script/Btn]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("label text \"Hello\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("{ctrl=0}"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("secret"), std::string::npos) << printed;
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(form->taps, 0);
}

TEST_F(InputScriptTest, TheEngineBoxIsDumpedAndItsButtonsTappedByPath) {
    platform::LogCapture log;
    std::vector<bool> answers;
    // The answer passed to the callback tells the buttons apart: true for the first, false for the
    // second.
    MessageBox::Show(
        "Title", "Retry?", [&](bool ok) { answers.push_back(ok); }, "Retry", "Quit");
    InputScript script = Script();
    script.Feed("dump");
    script.Feed("tap MessageBox,Buttons,Ok");
    script.Update(0);
    EXPECT_NE(printed.find("okBtn button [Script/Btn]"), std::string::npos) << printed;
    // Each level of the dump is indented by two more spaces, and the names along the way form the
    // tap path, as in MessageBox,Buttons,Ok.
    EXPECT_NE(printed.find("MessageBox node\n"
                           "  Title text \"Title\"\n"
                           "  Content node\n"
                           "    Text text \"Retry?\"\n"
                           "  Buttons node\n"
                           "    Ok button\n"
                           "      Text text \"Retry\"\n"
                           "    No button\n"
                           "      Text text \"Quit\"\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Closed, the box is off the dump and its buttons refuse a tap.
    printed.clear();
    script.Feed("dump");
    // Three outcomes are kept apart: the button of a closed box is still found but refuses, an
    // unknown name finds nothing, and the title is found but is nothing one can tap.
    script.Feed("tap MessageBox,Buttons,No");
    script.Feed("tap MessageBox,Buttons,Nothing");
    script.Feed("tap MessageBox,Title");
    script.Update(1);
    EXPECT_EQ(printed.find("MessageBox"), std::string::npos) << printed;
    EXPECT_TRUE(log.Contains("[Input] tap refused at MessageBox,Buttons,No"));
    EXPECT_TRUE(log.Contains("[Input] tap: nothing at MessageBox,Buttons,Nothing"));
    EXPECT_TRUE(log.Contains("[Input] tap refused at MessageBox,Title (neither a button nor an enabled 2D collider)"));
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Shown again (the reused box), the second button answers.
    MessageBox::Show(
        "Title", "Again?", [&](bool ok) { answers.push_back(ok); }, "Retry", "Quit");
    // The vector still holds the first answer, so the new false must come second.
    script.Feed("tap MessageBox,Buttons,No");
    script.Update(2);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(InputScriptTest, WaitForGoesOnInTheFrameTheObjectShows) {
    platform::LogCapture log;
    InputScript script = Script();
    form->NodeGO->asCom()->GetChild("okBtn")->set_visible(false);
    // The first wait has its own limit of 5 s and the second uses the default. The tap and the
    // dump behind them show when each wait has ended.
    for (const char* line :
         {"waitfor Form,okBtn 5", "tap Form,okBtn", "waitfor MessageBox,Buttons,Ok", "dump"}) {
        script.Feed(line);
    }
    // The limit starts here and would run out at 15.0. At 14.9 the button is still hidden and the
    // script keeps waiting.
    script.Update(10.0);
    script.Update(14.9);
    EXPECT_FALSE(script.Idle());
    EXPECT_EQ(form->taps, 0);
    form->NodeGO->asCom()->GetChild("okBtn")->set_visible(true);
    script.Update(14.95);
    EXPECT_EQ(form->taps, 1);     // the tap ran in the same update
    EXPECT_FALSE(script.Idle());  // now waiting for the box, default limit 30 s
    MessageBox::Show("t", "c", {}, "a", "b");
    script.Update(15.0);
    EXPECT_TRUE(script.Idle());
    EXPECT_NE(printed.find("Ok button"), std::string::npos) << printed;
    // A wait that succeeds logs nothing.
    EXPECT_FALSE(log.Contains("waitfor"));
}

TEST_F(InputScriptTest, WaitForFailsPastItsLimitNamingThePathAndTheScriptGoesOn) {
    platform::LogCapture log;
    InputScript script = Script();
    form->NodeGO->set_visible(false);  // a hidden parent hides the button
    for (const char* line :
         {"waitfor Form,okBtn 2.5", "waitfor Nothing,here", "dump", "waitfor Form,okBtn 0"}) {
        script.Feed(line);
    }
    // The first wait starts now and fails at 100.0 + 2.5 = 102.5. The second starts in that same
    // update, so its default limit ends at 102.5 + 30 = 132.5.
    script.Update(100.0);
    script.Update(102.4);
    EXPECT_FALSE(log.Contains("[Input] waitfor"));
    script.Update(102.5);
    EXPECT_TRUE(log.Contains("[Input] waitfor: nothing shown at Form,okBtn after 2.5 s"));
    script.Update(132.4);
    // The dump stands behind the second wait, so nothing may be printed yet.
    EXPECT_TRUE(printed.empty());
    // The second wait fails, and the rest runs in the same update: the dump prints, and the last
    // wait, with a limit of 0, fails without needing another frame.
    script.Update(132.5);
    EXPECT_TRUE(log.Contains("[Input] waitfor: nothing shown at Nothing,here after 30 s"));
    EXPECT_NE(printed.find("Root component"), std::string::npos) << printed;
    EXPECT_TRUE(log.Contains("[Input] waitfor: nothing shown at Form,okBtn after 0 s"));
    EXPECT_TRUE(script.Idle());
}

TEST_F(InputScriptTest, TheEndOfTheInputQuitsOnceEverythingHasRun) {
    InputScript script = Script();
    script.Update(10.0);
    // Fed after the update at 10.0, the wait counts from that time and ends at 12.0. Counted from
    // the next update, at 11.9, it would end only at 13.9.
    script.Feed("wait 2");
    script.Feed("tap Form,okBtn");
    script.EndOfInput();
    script.Update(11.9);
    EXPECT_EQ(quits, 0);
    script.Update(12.0);
    EXPECT_EQ(form->taps, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(script.ended());
    script.Feed("tap Form,okBtn");  // after the end: dropped
    // A second end of input must not quit again, so the counter stays at 1.
    script.EndOfInput();
    script.Update(13.0);
    EXPECT_EQ(form->taps, 1);
    EXPECT_EQ(quits, 1);

    // With nothing queued the end of input quits at once, without an update. The counter is the
    // fixture's, so it goes from 1 to 2.
    InputScript empty = Script();
    empty.EndOfInput();
    EXPECT_EQ(quits, 2);
}

TEST(InputScriptSeconds, OnlyFiniteDecimalsFromZeroTo3600) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Accepted are digits with at most one point and at least one digit, up to 3600 inclusive.
    // Signs, exponents, hexadecimal, names such as inf, blanks and a decimal comma are refused,
    // even for values that lie in the range, such as -0 or 1e2.
    const Case cases[] = {
        {"0", 0.0},
        {"2", 2.0},
        {"0.5", 0.5},
        {".25", 0.25},
        {"1.", 1.0},
        {"3600", 3600.0},
        {"0003600.000", 3600.0},
        {"3600.001", std::nullopt},
        {"3601", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"-0", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"1e2", std::nullopt},
        {"1E2", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputScript::ParseSeconds(c.text), c.seconds) << '"' << c.text << '"';
    }
    // A huge run of digits is refused without being converted; leading zeros are fine.
    EXPECT_EQ(InputScript::ParseSeconds(std::string(60000, '9')), std::nullopt);
    EXPECT_EQ(InputScript::ParseSeconds(std::string(60000, '0') + "12.5"), 12.5);
}

TEST_F(InputScriptTest, RefusedLinesNameThemselvesTerminalSafe) {
    platform::LogCapture log;
    InputScript script = Script();
    script.Feed("wait inf");
    // The second argument is the number of the line in its source; the calls without it leave it
    // to the default.
    script.Feed("wait 1e2", 2);
    script.Feed("waitfor", 3);
    script.Feed("waitfor Form,okBtn 0x10", 4);
    script.Feed("waitfor Form,okBtn 1 2", 5);
    // Reports a line that the reader refused, by its number and the limit. The call does not stop
    // the script itself, as the lines fed after it are still handled.
    script.FeedTooLong(6, 65536);
    script.Feed("jump\x1b[2J\x07", 7);
    script.Feed("tap Form,\x1b]0;title\x07", 8);
    script.Update(0);
    EXPECT_TRUE(log.Contains("[Input] bad wait: wait inf"));
    EXPECT_TRUE(log.Contains("[Input] bad wait: wait 1e2"));
    EXPECT_TRUE(log.Contains("[Input] bad waitfor: waitfor ("));
    EXPECT_TRUE(log.Contains("[Input] bad waitfor: waitfor Form,okBtn 0x10"));
    EXPECT_TRUE(log.Contains("[Input] bad waitfor: waitfor Form,okBtn 1 2"));
    EXPECT_TRUE(log.Contains(
        "[Input] line 6 is longer than 65536 bytes; it and the rest of the input are not read"));
    EXPECT_TRUE(log.Contains("[Input] unknown command: jump\\x1b[2J\\x07"));
    EXPECT_TRUE(log.Contains("[Input] tap: nothing at Form,\\x1b]0;title\\x07"));
    for (const auto& line : log.Lines()) {
        for (char c : line.text) {
            // The cast is needed where char is signed: bytes from 0x80 up would be negative and
            // count as below 0x20.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line.text;
        }
    }
    EXPECT_TRUE(script.Idle());  // no refused wait holds the script
}

TEST_F(InputScriptTest, AByteOrderMarkStartingTheFileIsSkipped) {
    platform::LogCapture log;
    InputScript script = Script();
    // The mark is dropped because the line number is 1. A first line holding nothing else then
    // counts as empty, and the comment behind a mark is still a comment.
    script.Feed("\xef\xbb\xbftap Form,okBtn", 1);
    script.Update(0);
    EXPECT_EQ(form->taps, 1);
    script.Feed("\xef\xbb\xbf", 1);  // a file of the mark alone
    script.Feed("\xef\xbb\xbf# a comment", 1);
    script.Update(0);
    EXPECT_FALSE(log.Contains("[Input]"));
    // Anywhere else it is no command.
    script.Feed("\xef\xbb\xbftap Form,okBtn", 2);
    script.Update(0);
    EXPECT_EQ(form->taps, 1);
    EXPECT_TRUE(log.Contains("[Input] unknown command"));
}

TEST_F(InputScriptTest, TypedControlBytesAreDumpedEscaped) {
    InputScript script = Script();
    // The text goes into the input field with its control bytes; the dump has to escape them on
    // the way out.
    script.Feed("type Form,name a\x1b[31mb\x7f");
    script.Feed("dump");
    script.Update(0);
    EXPECT_NE(printed.find("name input \"a\\x1b[31mb\\x7f\""), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x1b'), std::string::npos);
}

TEST(TerminalText, EscapesControlsAndMalformedUtf8AndKeepsText) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Backslashes are doubled so that typed text looking like an escape differs from an escaped
    // byte. The NUL is appended as a separate string, since a literal would end there, and two
    // literals are split before "1m" because a hex escape would take the 1 as another digit.
    const Case cases[] = {
        {"plain text, 1.5 s", "plain text, 1.5 s"},
        {"提示 José", "提示 José"},
        {"tab\tnl\ncr\rnul" + std::string(1, '\0'), "tab\\x09nl\\x0acr\\x0dnul\\x00"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"\xc2\x9b"
         "1m",
         "\\xc2\\x9b1m"},          // U+009B, the one-byte CSI
        {"\xc2\xa0", "\xc2\xa0"},  // U+00A0 is text
        {"\x9b"
         "1m",
         "\\x9b1m"},                                   // a lone continuation byte
        {"\xe4\xbd", "\\xe4\\xbd"},                    // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xf0\x9f\x8e\xb2", "\xf0\x9f\x8e\xb2"},      // a die
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalText(c.in), c.out) << c.in;
    }
}

class LineInputTest : public ::testing::Test {
  protected:
    // Only the name is made up here; no file exists until Write creates it, which the test for a
    // missing file relies on. Process id and test name keep the paths apart.
    LineInputTest() {
        path = std::filesystem::temp_directory_path() /
               ("diceboard-line-input-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    ~LineInputTest() override { std::filesystem::remove_all(path); }

    // Binary mode keeps "\r\n" and lone "\n" exactly as given. The stream closes on return, so the
    // content is written out before a reader opens the file.
    void Write(const std::string& text) const {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::vector<platform::app::InputLine> ReadAll(platform::app::LineInput& input) {
        std::vector<platform::app::InputLine> lines;
        // Next returns nothing while no line is ready, which is not the end, so the loop polls
        // until AtEnd. The bound on the turns makes a reader that never ends fail the test instead
        // of hanging it.
        for (long spins = 0; spins < 100000000 && !input.AtEnd(); ++spins) {
            if (auto line = input.Next()) {
                lines.push_back(std::move(*line));
            }
        }
        return lines;
    }

    std::filesystem::path path;
};

TEST_F(LineInputTest, DeliversNumberedLinesThenEnds) {
    // Mixes both kinds of line end, an empty line and a last line without an end. The empty line
    // is delivered too and takes number 3, so the numbers match the file.
    Write("wait 1\r\ntap A,b\n\nquit");
    platform::app::LineInput input(path.string());
    std::vector<std::string> texts;
    std::vector<std::size_t> numbers;
    for (const auto& line : ReadAll(input)) {
        EXPECT_FALSE(line.tooLong);
        texts.push_back(line.text);
        numbers.push_back(line.number);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"wait 1", "tap A,b", "", "quit"}));
    EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3, 4}));
}

TEST_F(LineInputTest, LinesUpToTheLimitArriveWhole) {
    const std::size_t limit = platform::app::LineInput::kMaxLine;
    // The second line has limit + 1 bytes before its "\n"; it must still pass, because the "\r"
    // belongs to the line end and not to the text.
    Write(std::string(limit, 'a') + "\n" +    // at the limit
          std::string(limit, 'b') + "\r\n" +  // at the limit, with its "\r"
          "dump\n");
    platform::app::LineInput input(path.string());
    auto lines = ReadAll(input);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, std::string(limit, 'a'));
    EXPECT_EQ(lines[1].text, std::string(limit, 'b'));
    EXPECT_EQ(lines[2].text, "dump");
    for (const auto& line : lines) {
        EXPECT_FALSE(line.tooLong);
    }
}

// A line past the limit is refused by its number and ends the input: nothing after it
// is read, so a source that never ends a line cannot keep the reader busy.
TEST_F(LineInputTest, ALineOverTheLimitIsRefusedByNumberAndEndsTheInput) {
    const std::size_t limit = platform::app::LineInput::kMaxLine;
    const std::string over[] = {
        std::string(limit + 1, 'c') + "\n",  // one over
        std::string(limit + 1, 'c'),         // one over, without a line end
        std::string(3 * limit, 'd') + "\n",  // many reads long
        std::string(limit + 5, 'e'),         // over, without a line end
    };
    for (const std::string& line : over) {
        SCOPED_TRACE(line.size());
        // For the inputs without a line end, the text added here joins the long line; for the
        // others it is a line of its own. Either way it must not arrive: the result is "dump" and
        // one refused entry with number 2 and no text.
        Write("dump\n" + line + "tap After,long\n");
        platform::app::LineInput input(path.string());
        auto lines = ReadAll(input);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "dump");
        EXPECT_TRUE(lines[1].tooLong);
        EXPECT_TRUE(lines[1].text.empty());
        EXPECT_EQ(lines[1].number, 2u);
        EXPECT_TRUE(input.AtEnd());
    }
}

TEST_F(LineInputTest, ASourceWithoutLineEndsEndsAtTheLimit) {
    // This device supplies zero bytes without end and never a line end, so the reader can finish
    // only by giving up at the limit.
    platform::app::LineInput input("/dev/zero");
    auto lines = ReadAll(input);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_EQ(lines[0].number, 1u);
    EXPECT_TRUE(input.AtEnd());
}

TEST_F(LineInputTest, ReadsAheadOnlyAFewLines) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "dump\n";
    }
    Write(text);
    platform::app::LineInput input(path.string());
    const std::size_t ahead = platform::app::LineInput::kReadAhead;
    // Waits until the reader has filled its queue, again with a bound so that a stalled reader
    // cannot hang the test.
    for (long spins = 0; spins < 100000000 && input.waiting() < ahead; ++spins) {
    }
    // Untaken lines hold the reader: the count stays put, far from the end of the file.
    for (int spins = 0; spins < 100000; ++spins) {
        ASSERT_EQ(input.waiting(), ahead);
    }
    EXPECT_FALSE(input.AtEnd());
    // Taking lines lets the reader go on, and the count shows that none was lost while it was
    // held.
    EXPECT_EQ(ReadAll(input).size(), 100000u);
}

TEST_F(LineInputTest, AMissingFileOrADirectoryIsRefusedWithTheReason) {
    {
        // Nothing was written, so the path does not exist. The reader is at its end from the
        // start, and error() holds the reason.
        platform::app::LineInput input(path.string());
        EXPECT_TRUE(input.AtEnd());
        EXPECT_FALSE(input.Next().has_value());
        EXPECT_EQ(input.error(), "cannot read " + path.string() + ": No such file or directory");
    }
    // Turns the same path into a directory, which gets a reason of its own. The fixture's
    // remove_all clears it as it would a file.
    std::filesystem::create_directories(path);
    platform::app::LineInput input(path.string());
    EXPECT_TRUE(input.AtEnd());
    EXPECT_EQ(input.error(), "cannot read " + path.string() + ": it is a directory");
}

}  // namespace
}  // namespace diceboard::app
