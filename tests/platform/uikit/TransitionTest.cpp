/*
 * Checks how a transition runs its label hooks, page changes and completion as frames pass. The
 * fixture shows the test window, takes its showAni of 0.5 s and hooks the labels at 0, 0.25 and
 * 0.5, so one list records hooks and completion in the order they ran. The tests then vary how
 * play starts and ends: repeats, delay, time range, stop, replay, leaving the stage and disposal.
 * A stop or a replay drops the pending completion unless the caller asks for it.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"

namespace diceboard::platform::uikit::testing {
namespace {

// The hooks and the completion write to the same list, so a test can check the order between them
// as well as their number.
struct Marks : std::enable_shared_from_this<Marks> {
    std::vector<std::string> seen;
    void Start() { seen.push_back("start"); }
    void Mid() { seen.push_back("mid"); }
    void End() { seen.push_back("endPos"); }
    void Done() { seen.push_back("done"); }
};

class Transitions : public UikitTest {
  protected:
    // The base SetUp must run first, because it registers the package that Show builds the window
    // from. Showing the window also starts its loopAni, which runs beside showAni in these tests
    // but has no hooks and so leaves the marks alone.
    void SetUp() override {
        UikitTest::SetUp();
        window = Show();
        show = window->GetTransition("showAni");
        marks = std::make_shared<Marks>();
        show->SetHook("start", Transition::Callback::Of<&Marks::Start>(marks.get()));
        show->SetHook("mid", Transition::Callback::Of<&Marks::Mid>(marks.get()));
        show->SetHook("endPos", Transition::Callback::Of<&Marks::End>(marks.get()));
    }
    Transition::Callback Done() { return Transition::Callback::Of<&Marks::Done>(marks.get()); }

    std::shared_ptr<UIComponent> window;
    std::shared_ptr<Transition> show;
    std::shared_ptr<Marks> marks;
};

TEST_F(Transitions, PlaysOnTheTimerTickAndCompletesAtItsEnd) {
    show->Play(Done());
    EXPECT_TRUE(show->playing());
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"start"}));  // label at 0 runs at once
    Tick(0.2);
    EXPECT_EQ(marks->seen.size(), 1u);
    Tick(0.1);  // 0.3: past "mid"
    EXPECT_EQ(marks->seen.back(), "mid");
    Tick(0.15);  // 0.45
    EXPECT_TRUE(show->playing());
    // Play passes 0.5 here, and the hook at that very end still runs before the completion.
    Tick(0.1);  // 0.55
    EXPECT_FALSE(show->playing());
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"start", "mid", "endPos", "done"}));
    Tick(1);
    EXPECT_EQ(marks->seen.size(), 4u);
}

TEST_F(Transitions, TimesAndDelay) {
    // Three passes after a delay of one second; the delay comes once, before the first pass, and
    // the completion once, after the last.
    show->Play(3, 1.0, Done());
    Tick(0.5);
    Tick(0.4);  // still inside the delay
    EXPECT_TRUE(marks->seen.empty());
    // 0.5 + 0.4 + 0.35 is 1.25, less the delay 0.25. The frame that ends the delay passes its
    // remainder on to play, and a label reached exactly counts as passed.
    Tick(0.35);  // 0.25 s into the first pass
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"start", "mid"}));
    Tick(0.25, 5);  // 1.25 s of play: three passes of 0.5 s are done
    EXPECT_FALSE(show->playing());
    int starts = static_cast<int>(std::count(marks->seen.begin(), marks->seen.end(), "start"));
    int ends = static_cast<int>(std::count(marks->seen.begin(), marks->seen.end(), "endPos"));
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(marks->seen.back(), "done");
}

TEST_F(Transitions, ATimeRangeRunsOnlyTheHooksInsideIt) {
    // One pass without delay, from 0.2 to 0.4. The label at 0 lies before the range and the one at
    // 0.5 after it, so mid at 0.25 is the only hook to run, in the first step from 0.2 to 0.3.
    show->Play(1, 0, 0.2, 0.4, Done());
    EXPECT_TRUE(marks->seen.empty());
    Tick(0.1);
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"mid"}));
    Tick(0.1);
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"mid", "done"}));
}

TEST_F(Transitions, StopEndsWithOrWithoutTheCompletion) {
    show->Play(Done());
    Tick(0.1);
    // By default a stop moves the play head to the end but runs neither the hooks it skips nor the
    // completion, so the list still holds just the start.
    show->Stop();
    EXPECT_FALSE(show->playing());
    Tick(1);
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"start"}));

    show->Play(Done());
    // The first argument moves to the end, the second asks for the completion; both take effect
    // inside the call, without a tick.
    show->Stop(true, true);
    EXPECT_EQ(marks->seen.back(), "done");
    EXPECT_DOUBLE_EQ(show->time(), 0.5);
}

TEST_F(Transitions, PlayingAgainRestartsWithoutTheOldCompletion) {
    show->Play(Done());
    Tick(0.4);
    // Starts from zero and replaces the completion given before, here with none. Had play gone on
    // from 0.4, the next tick would have ended it.
    show->Play();
    Tick(0.4);
    EXPECT_TRUE(show->playing());
    Tick(0.2);
    EXPECT_EQ(std::count(marks->seen.begin(), marks->seen.end(), "done"), 0);
}

TEST_F(Transitions, ValuesAreKeptByLabel) {
    show->SetValue("endPos", {120, 340});
    EXPECT_EQ(show->GetValue("endPos"), (std::vector<double>{120, 340}));
    LogCapture log;
    // A label the transition does not have stores nothing and is logged by name; reading it gives
    // an empty list.
    show->SetValue("nowhere", {1});
    EXPECT_TRUE(show->GetValue("nowhere").empty());
    EXPECT_TRUE(log.Contains("nowhere"));
    EXPECT_TRUE(show->HasLabel("mid"));
    EXPECT_DOUBLE_EQ(show->GetLabelTime("mid"), 0.25);
}

TEST_F(Transitions, AutoPlayStartsOnTheStageAndLeavingStopsIt) {
    auto loop = window->GetTransition("loopAni");
    EXPECT_TRUE(loop->playing());  // endless, since the window was shown
    Tick(0.6, 5);
    EXPECT_TRUE(loop->playing());
    // Playing is tied to being on the stage, so removing the window ends even the endless loop.
    window->RemoveFromParent();
    EXPECT_FALSE(loop->playing());

    // Leaving the stage also stops a played one, without its completion.
    Root()->AddChild(window);
    show->Play(Done());
    window->RemoveFromParent();
    Tick(1);
    EXPECT_EQ(std::count(marks->seen.begin(), marks->seen.end(), "done"), 0);

    // Created but not yet added to the root, so its auto-play has not begun.
    auto fresh = Create("Window");
    EXPECT_FALSE(fresh->GetTransition("loopAni")->playing());
    fresh->GetTransition("showAni")->SetAutoPlay(true, 1, 0);
    Root()->AddChild(fresh);
    EXPECT_TRUE(fresh->GetTransition("showAni")->playing());
}

TEST_F(Transitions, DisposingTheOwnerStopsItWithoutCallbacks) {
    show->Play(Done());
    Tick(0.1);
    window->Dispose();
    EXPECT_FALSE(show->playing());
    Tick(1);
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"start"}));
}

TEST_F(Transitions, AHookMayStopOrReplayItsTransition) {
    struct Replayer : std::enable_shared_from_this<Replayer> {
        std::shared_ptr<Transition> t;
        int mids = 0;
        // The first call replays the transition, the second stops it, both while the transition is
        // still working through its hooks.
        void Mid() {
            if (++mids == 1) {
                t->Play();  // restart from inside a hook
            } else {
                t->Stop(false, false);
            }
        }
    };
    auto r = std::make_shared<Replayer>();
    r->t = show;
    show->SetHook("mid", Transition::Callback::Of<&Replayer::Mid>(r.get()));
    show->Play(Done());
    // Passes mid at 0.25, whose hook starts again from zero; the same step must not go on with the
    // old run.
    Tick(0.3);
    EXPECT_EQ(r->mids, 1);
    EXPECT_TRUE(show->playing());
    // Passes mid again in the new run. The replay was given no completion, so Done stays uncalled
    // to the end.
    Tick(0.3);
    EXPECT_EQ(r->mids, 2);
    EXPECT_FALSE(show->playing());
    Tick(1);
    EXPECT_EQ(std::count(marks->seen.begin(), marks->seen.end(), "done"), 0);
}

TEST_F(Transitions, AZeroLengthTransitionCompletesAtOnce) {
    TransitionDescription d;
    d.name = "flash";
    // The description gets no duration, so Play reaches the end at once and calls the completion
    // before it returns.
    auto t = std::make_shared<Transition>(d);
    window->AddTransition(t);
    t->Play(Done());
    EXPECT_FALSE(t->playing());
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"done"}));
}

// A transition turns its component's controllers where it says, in time order, before the
// hooks of the same moment; a stop that jumps to the end leaves them where the end does.
TEST_F(Transitions, PageSetsTurnTheOwnersControllerOnTheWay) {
    // The page sets are listed out of time order, with 1 before 0.5, and two at 0.2 name a
    // controller or a page that does not exist.
    UIPackage::AddPackage(std::string_view(R"(<package name="Paged">
  <component name="Toast" width="720" height="1280">
    <controller name="ctrl"><page name="none"/><page name="shown"/><page name="late"/></controller>
    <child name="text" kind="text" shownOn="ctrl:1|2"/>
    <transition name="ani" duration="1">
      <setPage controller="ctrl" page="0" time="1"/>
      <setPage controller="ctrl" page="2" time="0.5"/>
      <label name="late" time="0.5"/>
      <setPage controller="missing" page="1" time="0.2"/>
      <setPage controller="ctrl" page="9" time="0.2"/>
    </transition>
  </component>
</package>)"));
    auto toast = UIPackage::CreateObject("Paged", "Toast")->asCom();
    Root()->AddChild(toast);
    auto ctrl = toast->GetController("ctrl");
    auto text = toast->GetChild("text");
    auto ani = toast->GetTransition("ani");
    int pageAtLabel = -1;
    ani->SetHook("late", Transition::Callback::Lambda([&] { pageAtLabel = ctrl->selectedIndex(); }));

    ctrl->set_selectedIndex(1);
    EXPECT_TRUE(text->visible());
    ani->Play(Done());
    Tick(0.3);
    EXPECT_EQ(ctrl->selectedIndex(), 1);  // a controller it has not, a page it has not: nothing
    Tick(0.3);
    EXPECT_EQ(ctrl->selectedIndex(), 2);
    // The page set and the label share the time 0.5; the hook already sees page 2, so page sets
    // come first.
    EXPECT_EQ(pageAtLabel, 2);
    Tick(0.5);
    EXPECT_EQ(ctrl->selectedIndex(), 0);
    EXPECT_FALSE(text->visible());
    EXPECT_EQ(marks->seen, (std::vector<std::string>{"done"}));

    // Stopped half-way with the play head set to the end: where the end leaves it.
    ctrl->set_selectedIndex(1);
    ani->Play();
    // At 0.1 no page set has run yet. Stopping now applies those ahead in time order, page 2 and
    // then page 0, so the controller ends on 0.
    Tick(0.1);
    ani->Stop();
    EXPECT_EQ(ctrl->selectedIndex(), 0);
    // Stopped where it is: the page sets still ahead do not run.
    ctrl->set_selectedIndex(1);
    ani->Play();
    Tick(0.1);
    ani->Stop(false, false);
    EXPECT_EQ(ctrl->selectedIndex(), 1);
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
