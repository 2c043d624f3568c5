/*
 * Exercises the ways input reaches objects: simulated taps, events dispatched by name, typing,
 * combo box choices and stage keys. Recorders turn what they hear into strings, so the order of
 * events and the path of bubbling can be compared as one vector. Click applies the checks a touch
 * has to pass, whereas DispatchEvent goes straight to the named listeners. For the text input,
 * check button and combo box, changes made by the user raise events while setters called from code
 * stay silent.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComboBox.h"
#include "platform/uikit/UITextInput.h"

namespace diceboard::platform::uikit::testing {
namespace {

// Records every event it hears as "<type>@<sender name>".
struct Recorder : std::enable_shared_from_this<Recorder> {
    std::vector<std::string> events;
    bool stop = false;
    void On(EventContext& ctx) {
        // The sender is the object whose listener is running, not the one that was tapped. A click
        // bubbling up from closeBtn is therefore recorded as "onClick@Window" at the window.
        events.push_back(ctx.type + "@" + (ctx.sender ? ctx.sender->name : "?"));
        // The event is recorded before it is stopped, so the stopping listener still shows up in
        // the list.
        if (stop) {
            ctx.StopPropagation();
        }
    }
    // Builds a new callback on each call. Callbacks for the same method and object count as equal,
    // which is what lets Remove(rec->Cb()) undo an earlier Add(rec->Cb()).
    EventListener::Callback Cb() { return EventListener::Callback::Of<&Recorder::On>(this); }
};

// The members are public because the lambdas in the refusal test reach them through an Input
// reference, which protected access would not allow from a derived test class.
class Input : public UikitTest {
  public:
    void SetUp() override {
        // The base has to be set up before Show can put a window on the stage. Some tests call
        // SetUp again to get a new window and an empty recorder.
        UikitTest::SetUp();
        window = Show();
        // A component created on its own has an empty name, and the recorded strings would then
        // end in a bare "@".
        window->name = "Window";
        close = window->GetChild("closeBtn");
        rec = std::make_shared<Recorder>();
    }
    // Covers the three events of a tap, so one accepted tap adds three entries for the object.
    void ListenAll(const std::shared_ptr<UIObject>& o) {
        o->onTouchBegin.Add(rec->Cb());
        o->onTouchEnd.Add(rec->Cb());
        o->onClick.Add(rec->Cb());
    }
    std::shared_ptr<UIComponent> window;
    std::shared_ptr<UIObject> close;
    std::shared_ptr<Recorder> rec;
};

TEST_F(Input, ATapRunsBeginEndAndClickBubblingToTheRoot) {
    ListenAll(close);
    window->onClick.Add(rec->Cb());
    Root()->onClick.Add(rec->Cb());  // a stage-wide click listener
    EXPECT_TRUE(Runtime().Click(close));
    // The window and the root listen for clicks only, so the touch events appear once and the
    // click appears three times, from the inside out.
    EXPECT_EQ(rec->events,
              (std::vector<std::string>{"onTouchBegin@closeBtn", "onTouchEnd@closeBtn",
                                        "onClick@closeBtn", "onClick@Window", "onClick@Root"}));

    rec->events.clear();
    rec->stop = true;
    Runtime().Click(close);
    // Stopping the touch events only ends their own bubbling, since the click is still raised.
    // Being the last entry shows that neither the window nor the root heard it.
    EXPECT_EQ(rec->events.back(), "onClick@closeBtn");
}

TEST_F(Input, TapsAreRefusedWhereARealTouchWouldNotArrive) {
    struct Case {
        const char* what;
        std::function<void(Input&)> arrange;
    };
    const Case cases[] = {
        {"hidden", [](Input& t) { t.close->set_visible(false); }},
        {"hidden parent", [](Input& t) { t.window->set_visible(false); }},
        {"not touchable", [](Input& t) { t.close->set_touchable(false); }},
        {"parent not touchable", [](Input& t) { t.window->set_touchable(false); }},
        {"grayed", [](Input& t) { t.close->set_grayed(true); }},
        {"disabled", [](Input& t) { t.close->set_enabled(false); }},
        {"input locked at the root", [](Input&) { Root()->set_touchable(false); }},
        {"off the stage", [](Input& t) { t.window->RemoveFromParent(); }},
        {"disposed", [](Input& t) { t.close->Dispose(); }},
    };
    for (const Case& c : cases) {
        // Starts the case with a newly shown window, so what an earlier case did to its window or
        // button does not carry over. close and rec are replaced as well, which is why the
        // listeners are added again after it.
        SetUp();
        ListenAll(close);
        c.arrange(*this);
        EXPECT_FALSE(Runtime().Click(close)) << c.what;
        // A refused tap leaves no trace at all: not even onTouchBegin may run.
        EXPECT_TRUE(rec->events.empty()) << c.what;
    }
    // And once the lock is lifted the tap arrives.
    Root()->set_touchable(true);
    SetUp();
    ListenAll(close);
    EXPECT_TRUE(Runtime().Click(close));
    EXPECT_EQ(rec->events.size(), 3u);
}

// The window is disposed while the touch ends, before the click is due. Click still returns true
// because the touch did arrive, but the click listener must not run on the disposed button.
TEST_F(Input, AClickThatClosesItsWindowEndsThere) {
    struct Closer : std::enable_shared_from_this<Closer> {
        std::shared_ptr<UIComponent> window;
        void Close() { window->Dispose(); }
    };
    auto closer = std::make_shared<Closer>();
    closer->window = window;
    close->onTouchEnd.Add(EventListener::Callback0::Of<&Closer::Close>(closer.get()));
    close->onClick.Add(rec->Cb());
    EXPECT_TRUE(Runtime().Click(close));
    EXPECT_TRUE(rec->events.empty());
    EXPECT_TRUE(close->isDisposed());
}

TEST_F(Input, DispatchByNameRunsTheNamedListenersOnly) {
    ListenAll(close);
    close->onChanged.Add(rec->Cb());
    EXPECT_TRUE(close->DispatchEvent("onClick"));
    EXPECT_TRUE(close->DispatchEvent("onTouchEnd"));
    EXPECT_TRUE(close->DispatchEvent("onChanged"));
    // Three dispatches give three entries, so dispatching "onClick" does not bring the touch
    // events of a real tap with it.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"onClick@closeBtn", "onTouchEnd@closeBtn",
                                                     "onChanged@closeBtn"}));
    LogCapture log;
    // An unknown event name and a known event without listeners both return false.
    EXPECT_FALSE(close->DispatchEvent("onWhatever"));
    EXPECT_FALSE(window->DispatchEvent("onClick"));  // nobody listens
    // A dispatch skips the input checks: the tutorial passes taps through locked screens.
    Root()->set_touchable(false);
    EXPECT_TRUE(close->DispatchEvent("onClick"));
    // A dispatched click does what a tap's click does to a button tied to a page.
    auto ok = window->GetChild("okBtn");
    // With a listener attached, the true result shows that the dispatch was heard, and the tab
    // index shows that the button's own click handling ran as well.
    ok->onClick.Add(rec->Cb());
    EXPECT_TRUE(ok->DispatchEvent("onClick"));
    EXPECT_EQ(window->GetController("tab")->selectedIndex(), 1);
}

TEST_F(Input, SetReplacesAndRemoveTakesExactlyWhatWasAdded) {
    auto other = std::make_shared<Recorder>();
    close->onClick.Add(rec->Cb());
    close->onClick.Add(rec->Cb());  // once only
    close->onClick.Add(other->Cb());
    close->DispatchEvent("onClick");
    EXPECT_EQ(rec->events.size(), 1u);
    EXPECT_EQ(other->events.size(), 1u);
    // One Remove is enough after the double Add, as the callback was stored once. From here rec
    // stays at 1 while other goes to 2.
    close->onClick.Remove(rec->Cb());
    close->DispatchEvent("onClick");
    EXPECT_EQ(rec->events.size(), 1u);
    // Set drops the existing listeners first, so rec goes from 1 to 2 and other stays at 2.
    close->onClick.Set(rec->Cb());
    close->DispatchEvent("onClick");
    EXPECT_EQ(rec->events.size(), 2u);
    EXPECT_EQ(other->events.size(), 2u);
}

TEST_F(Input, CheckButtonsToggleAndRaiseOnChanged) {
    auto check = Create("CheckBtn")->asButton();
    check->name = "check";
    window->AddChild(check);
    check->onChanged.Add(rec->Cb());
    Runtime().Click(check);
    EXPECT_TRUE(check->selected());
    Runtime().Click(check);
    EXPECT_FALSE(check->selected());
    // Two taps give two events, one for switching on and one for switching off.
    EXPECT_EQ(rec->events.size(), 2u);
    check->set_selected(true);  // from code: no event
    EXPECT_EQ(rec->events.size(), 2u);
}

TEST_F(Input, TextInputFocusTypingAndSubmit) {
    auto input = window->GetChild("input")->asTextInput();
    EXPECT_EQ(input->promptText, "type here");
    auto events = std::make_shared<Recorder>();
    for (const char* e : {"onFocusIn", "onFocusOut", "onChanged", "onSubmit"}) {
        // One recorder hears all four events, so their relative order can be checked in a single
        // list at the end.
        input->FindListener(e)->Add(events->Cb());
    }
    EXPECT_TRUE(Runtime().Click(input));
    EXPECT_TRUE(input->focused());
    input->set_text("from code");  // raises nothing
    input->maxLength = 4;
    // Typing replaces the earlier "from code" and is cut to maxLength, so "abcdef" becomes "abcd".
    // The whole string raises a single onChanged, not one per character.
    input->SimulateTyping("abcdef");
    EXPECT_EQ(input->text(), "abcd");
    input->SimulateSubmit();
    Runtime().Click(close);  // a tap elsewhere takes the focus away
    EXPECT_FALSE(input->focused());
    EXPECT_EQ(events->events, (std::vector<std::string>{"onFocusIn@input", "onChanged@input",
                                                        "onSubmit@input", "onFocusOut@input"}));
    // Focus is held by the runtime, so disposing the focused input must clear it there too, or the
    // runtime would keep pointing at a dead object.
    input->RequestFocus();
    input->Dispose();
    EXPECT_EQ(Runtime().focus(), nullptr);
}

TEST_F(Input, ComboBoxChoiceRaisesOnChangedButCodeDoesNot) {
    auto combo = window->GetChild("combo")->asComboBox();
    EXPECT_EQ(combo->selectedIndex(), 0);
    EXPECT_EQ(combo->title(), "One");
    combo->onChanged.Add(rec->Cb());
    // Indexes count from 0, so index 2 is the third item, with value "3" and text "Three". The
    // title changes at once although no event is raised.
    combo->set_selectedIndex(2);
    EXPECT_EQ(combo->value(), "3");
    EXPECT_EQ(combo->GetChild("title")->asTextField()->text(), "Three");
    EXPECT_TRUE(rec->events.empty());
    // ChooseItem stands for the user's choice and takes the same kind of index, but unlike the
    // setter it raises onChanged.
    combo->ChooseItem(1);
    EXPECT_EQ(combo->value(), "2");
    EXPECT_EQ(rec->events.size(), 1u);
    // Selecting by value looks up the matching item, so "1" leads back to index 0. Index 3 below
    // is one past the last item and leaves that selection alone.
    combo->set_value("1");
    EXPECT_EQ(combo->selectedIndex(), 0);
    LogCapture log;
    combo->set_selectedIndex(3);
    EXPECT_EQ(combo->selectedIndex(), 0);
}

TEST_F(Input, KeyListenersHearTheStageKeys) {
    struct Keys : std::enable_shared_from_this<Keys> {
        std::vector<int> codes;
        void On(EventContext& ctx) { codes.push_back(ctx.keyCode); }
    };
    auto keys = std::make_shared<Keys>();
    auto cb = EventListener::Callback::Of<&Keys::On>(keys.get());
    Runtime().onKeyDown.Add(cb);
    Runtime().KeyDown(KeyCode::Escape);
    Runtime().onKeyDown.Remove(cb);
    Runtime().KeyDown(KeyCode::Escape);
    // Escape was pressed twice but is recorded once, since the second press came after the
    // listener was removed.
    EXPECT_EQ(keys->codes, (std::vector<int>{KeyCode::Escape}));
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
