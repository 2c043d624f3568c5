// The map curtain, the scene load behind it and the waiting curtain on the shipped
// MapPassing package: "Close" (0.8 s, event "best" at its end), "Open" (0.8 s, event
// "a123" at its end). With frames of 0.1 s an animation's end falls in its ninth frame
// (eight tenths add up to a hair below 0.8), and "Open" starts counting in the frame
// after "best".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/skeleton/SkeletonData.h"
#include "windows/passing/TransitionCtrl.h"
#include "windows/passing/UIMapPassing.h"
#include "windows/passing/UIWaitPassing.h"

namespace diceboard::windows::testing {
namespace {

using platform::scene::SceneManager;

// Run rounds seconds / frame to whole frames, so at this tick 0.7 is seven frames and 0.2 is two.
// The tests add such pieces up to nine, the frame in which an animation's end event fires.
constexpr double kTick = 0.1;  // frames of a tenth of a second keep the counts exact

// A curtain whose effCom is null yields a marker text, so a failed comparison prints it instead of
// crashing on a null pointer.
std::string Playing(const std::shared_ptr<MapPassing::FUIPassing>& pass) {
    return pass->effCom ? pass->effCom->animationName() : std::string("(released)");
}

class UIMapPassingTest : public WindowsTest {};

struct GotoCase {
    const char* name;
    bool withCallback;
};

// The whole life of one curtain takes 18 frames: nine of "Close" up to "best", then nine of "Open"
// up to "a123". Both loop passes share one fixture, so the second also shows that the first left
// no lock and no panel behind.
TEST_F(UIMapPassingTest, GotoLocksInputRunsTheWorkAtBestAndClosesItselfAtA123) {
    for (const GotoCase& c : {GotoCase{"with callback", true}, GotoCase{"without", false}}) {
        // The log lives as long as the fixture. Without the clear, the second pass would find two
        // names where it expects one.
        closed->names.clear();
        int calls = 0;
        std::string playingAtWork;
        // Declared ahead of the work because the lambda captures it by reference. It is still null
        // while Goto runs and is filled by the time "best" calls the work, eight frames or more
        // later.
        std::shared_ptr<UIMapPassing> pass;
        UIMapPassing::Action work;
        if (c.withCallback) {
            work = [&] {
                ++calls;
                playingAtWork = Playing(pass);
            };
        }
        pass = UIMapPassing::Goto(work);
        ASSERT_NE(pass->NodeGO, nullptr) << c.name;
        auto object = pass->NodeGO;
        EXPECT_EQ(pass->layer, LayerEnum::TopSlefDispose);
        EXPECT_EQ(object->width(), 720);
        EXPECT_FALSE(InputOpen()) << c.name;
        EXPECT_EQ(Playing(pass), "Close");

        // Seven frames, two short of "best", so the work must not have run yet.
        Run(0.7, kTick);
        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_EQ(Playing(pass), "Close");
        Run(0.2, kTick);  // "best"
        EXPECT_EQ(calls, c.withCallback ? 1 : 0) << c.name;
        if (c.withCallback) {
            // The name was recorded inside the work, so it proves the order within that one frame:
            // the switch to "Open" first, the callback second.
            EXPECT_EQ(playingAtWork, "Open") << "the curtain starts to open before the work";
        }
        EXPECT_EQ(Playing(pass), "Open") << c.name;
        EXPECT_FALSE(InputOpen()) << c.name;
        EXPECT_FALSE(object->isDisposed());

        // "Open" counts from frame 10, so these seven frames end at frame 16 and the next two
        // reach "a123" in frame 18. The input stays locked up to that frame, not just until
        // "best".
        Run(0.7, kTick);
        EXPECT_FALSE(object->isDisposed()) << c.name;
        EXPECT_FALSE(InputOpen()) << c.name;
        Run(0.2, kTick);  // "a123"
        EXPECT_TRUE(object->isDisposed()) << c.name;
        EXPECT_TRUE(InputOpen()) << c.name;
        EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr);
        EXPECT_EQ(closed->names, std::vector<std::string>{"Passing"}) << c.name;
        // Ten frames after the close, to catch a work that would run a second time.
        Run(1, kTick);
        EXPECT_EQ(calls, c.withCallback ? 1 : 0) << c.name;
    }
}

// Handlers have to tell events apart by name, not take the first one that arrives. Each animation
// here has an extra event ahead of its real one.
TEST_F(UIMapPassingTest, OtherAnimationEventsChangeNothing) {
    int calls = 0;
    auto pass = UIMapPassing::Goto([&] { ++calls; });
    // Both lengths stay at 0.8 s, so the nine-frame counts still hold: 3 + 6 frames to "best",
    // then 3 + 6 to "a123".
    auto data = std::make_shared<platform::skeleton::SkeletonData>();
    data->AddAnimation({"Close", 0.8, {{"shake", 0.2}, {"best", 0.8}}});
    data->AddAnimation({"Open", 0.8, {{"flash", 0.1}, {"a123", 0.8}}});
    pass->effCom->SetSkeleton(data);  // restarts "Close"
    auto object = pass->NodeGO;

    Run(0.3, kTick);  // past "shake"
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Playing(pass), "Close");
    EXPECT_FALSE(InputOpen());
    Run(0.6, kTick);  // "best"
    EXPECT_EQ(calls, 1);
    Run(0.3, kTick);  // past "flash"
    EXPECT_FALSE(object->isDisposed());
    EXPECT_FALSE(InputOpen());
    Run(0.6, kTick);  // "a123"
    EXPECT_TRUE(object->isDisposed());
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(calls, 1);
}

// Built through ShowPanel instead of Goto, so nothing has been set up to happen at "best". The
// input lock comes with showing the panel, since it already holds before any animation is started.
TEST_F(UIMapPassingTest, ACurtainWithoutBestWaitDoesNothingAtBest) {
    auto pass = PanelManager::Instance().ShowPanel<UIMapPassing>(
        MapPassing::FUIPassing::CreateGObject(), LayerEnum::Top, 0);
    EXPECT_FALSE(InputOpen());
    pass->effCom->set_animationName("Close");
    pass->effCom->set_playing(true);
    // Twenty frames, well past the ninth, where "best" fires without switching to "Open".
    Run(2, kTick);
    EXPECT_EQ(Playing(pass), "Close");
    EXPECT_FALSE(pass->NodeGO->isDisposed());
    // Opened by hand (as the attack window does), it leaves at "a123".
    pass->BestPlay();
    // BestPlay was called between frames, so the nine frames of "Open" all fall into this run.
    Run(0.9, kTick);
    EXPECT_TRUE(pass->NodeGO->isDisposed());
    EXPECT_TRUE(InputOpen());
}

// Both curtains carry the panel name "Passing", so a close that went by name alone could take the
// wrong one. The second starts four frames later: the first ends in frame 18 (4 + 14), the second
// in frame 22 (18 + 4).
TEST_F(UIMapPassingTest, EachOfTwoOverlappingCurtainsClosesItself) {
    auto first = UIMapPassing::Goto(nullptr);
    Run(0.4, kTick);
    auto second = UIMapPassing::Goto(nullptr);
    auto firstObject = first->NodeGO, secondObject = second->NodeGO;
    Run(1.4, kTick);  // the first reaches "a123"
    EXPECT_TRUE(firstObject->isDisposed());
    EXPECT_FALSE(secondObject->isDisposed());
    Run(0.4, kTick);  // the second reaches "a123"
    EXPECT_TRUE(secondObject->isDisposed());
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(closed->names, (std::vector<std::string>{"Passing", "Passing"}));
}

// Removal after three frames comes before either event, so the unlock has to be part of closing
// and cannot depend on "a123".
TEST_F(UIMapPassingTest, ACurtainClosedBeforeItsEndReleasesTheInput) {
    auto pass = UIMapPassing::Goto(nullptr);
    Run(0.3, kTick);
    EXPECT_FALSE(InputOpen());
    PanelManager::Instance().Remove("Passing");
    EXPECT_TRUE(InputOpen());
}

// The lifetime is measured from showing to closing. After 17 frames the curtain still stands; the
// 18th closes it, which gives 1.8 s, reported as text.
TEST_F(UIMapPassingTest, AnalyticsReportTheOpeningAndTheLifetime) {
    platform::LogCapture log;
    UIMapPassing::Goto(nullptr);
    EXPECT_TRUE(log.Contains("Event:  UIMapPassingOpen"));
    Run(1.7, kTick);
    EXPECT_FALSE(log.Contains("Event: UIMapPassingClose"));
    Frame(kTick);
    EXPECT_TRUE(log.Contains("Event: UIMapPassingClose"));
    Frame(kTick);  // the service writes what waited for its start
    auto close = EventRecords("UIMapPassingClose");
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0]["params"]["time"], "1.8");
    EXPECT_EQ(EventRecords("UIMapPassingOpen").size(), 1u);
}

// With no animation there is no event to wait for, so each callback runs inside its Goto call, in
// the usual order. Nothing may lock the input here, because no curtain would ever close and unlock
// it.
TEST_F(UIMapPassingTest, WithoutTheMapPassingPackageTheWorkRunsAtOnceAndInputStaysOpen) {
    platform::uikit::UIPackage::RemovePackage("MapPassing");
    std::vector<std::string> done;
    platform::LogCapture log;
    auto pass = UIMapPassing::Goto([&] { done.push_back("map"); });
    // The check answers false for good, yet "complete" still runs: without a curtain the condition
    // is not waited for.
    UIWaitPassing::Goto([] { return false; }, [&] { done.push_back("best"); },
                        [&] { done.push_back("complete"); });
    EXPECT_EQ(pass->NodeGO, nullptr);
    EXPECT_EQ(done, (std::vector<std::string>{"map", "best", "complete"}));
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(log.Count("the MapPassing package is not loaded"), 2);
    EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr);
}

// Two registered scenes, with "Login" loaded first, let a test tell a finished load from one that
// has not happened.
class TransitionCtrlTest : public WindowsTest {
  protected:
    void SetUp() override {
        // The base goes first because it calls DestroyAll on the scene manager; in the other order
        // that would hit the scene loaded below.
        WindowsTest::SetUp();
        auto& scenes = SceneManager::Instance();
        scenes.RegisterScene("Login", [](platform::scene::Scene& s) { s.CreateNode("login"); });
        scenes.RegisterScene("Main", [](platform::scene::Scene& s) { s.CreateNode("board"); });
        scenes.LoadScene("Login");
    }
    // Without an active scene the result is an empty name, which matches none of the expected
    // ones.
    static std::string Active() {
        auto scene = SceneManager::Instance().GetActiveScene();
        return scene ? scene->name() : "";
    }
};

// Unlike a plain map curtain, this one must not open at "best". It stays on "Close" until the new
// scene is active, so the player never sees the old scene again.
TEST_F(TransitionCtrlTest, TheSceneLoadsAtBestAndTheCurtainOpensOnceItIsUp) {
    std::vector<std::string> loaded;
    std::string playingAtLoad;
    auto& ctrl = TransitionCtrl::Instance();
    ctrl.LoadScene("Main", [&](const std::shared_ptr<platform::scene::Scene>& scene) {
        loaded.push_back(scene ? scene->name() : "(none)");
        // Read through the instance, because the local pass is declared only after this call.
        playingAtLoad = Playing(TransitionCtrl::Instance().pass);
    });
    auto pass = ctrl.pass;
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(ctrl.path, "Main");
    EXPECT_FALSE(InputOpen());

    Run(0.9, kTick);  // "best": the load is asked for
    EXPECT_EQ(Active(), "Login");
    EXPECT_EQ(Playing(pass), "Close");
    // The three frames leave room for the load to finish, as it does not complete in the frame
    // that asks for it.
    Run(0.3, kTick);  // the scene is up
    EXPECT_EQ(Active(), "Main");
    EXPECT_EQ(loaded, std::vector<std::string>{"Main"});
    EXPECT_EQ(playingAtLoad, "Close") << "the curtain stays shut until the scene is up";
    // The controller's own node has to survive the scene change, since it still has the curtain to
    // open.
    EXPECT_NE(SceneManager::Instance().FindNode("TransitionCtrl"), nullptr);
    EXPECT_EQ(Playing(pass), "Open");

    // "Open" began by frame 12 at the latest and needs nine frames, so ten are enough.
    Run(1.0, kTick);
    EXPECT_TRUE(pass->NodeGO->isDisposed());
    EXPECT_TRUE(InputOpen());
}

// Starts from "Main" so that going to "Login" is a real change of scene. A null callback must not
// stop the step that opens the curtain.
TEST_F(TransitionCtrlTest, TheLoginSceneWithoutACallbackStillOpensTheCurtain) {
    SceneManager::Instance().LoadScene("Main");
    TransitionCtrl::Instance().LoadScene("Login", nullptr);
    auto pass = TransitionCtrl::Instance().pass;
    Run(1.2, kTick);
    EXPECT_EQ(Active(), "Login");
    EXPECT_EQ(Playing(pass), "Open");
    Run(1.0, kTick);
    EXPECT_TRUE(pass->NodeGO->isDisposed());
    EXPECT_TRUE(InputOpen());
}

TEST_F(TransitionCtrlTest, WithoutTheMapPassingPackageTheSceneStillLoads) {
    platform::uikit::UIPackage::RemovePackage("MapPassing");
    std::vector<std::string> loaded;
    TransitionCtrl::Instance().LoadScene("Main",
                                         [&](const std::shared_ptr<platform::scene::Scene>& scene) {
                                             loaded.push_back(scene->name());
                                         });
    Run(0.3, kTick);
    EXPECT_EQ(Active(), "Main");
    EXPECT_EQ(loaded, std::vector<std::string>{"Main"});
    EXPECT_TRUE(InputOpen());
}

// A load that fails skips the callback but still has to open the curtain, or the input would stay
// locked. The 22 frames cover nine to close and nine to open, with four to spare.
TEST_F(TransitionCtrlTest, AnUnknownSceneLeavesTheSceneAndStillOpensTheCurtain) {
    int calls = 0;
    platform::LogCapture log;
    TransitionCtrl::Instance().LoadScene("Nowhere", [&](const auto&) { ++calls; });
    auto pass = TransitionCtrl::Instance().pass;
    Run(2.2, kTick);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Active(), "Login");
    EXPECT_TRUE(pass->NodeGO->isDisposed());
    EXPECT_TRUE(InputOpen());
}

class UIWaitPassingTest : public WindowsTest {
  protected:
    // Both callbacks write to one list, so a test can check their order as well as their number.
    std::shared_ptr<UIWaitPassing> Open(UIWaitPassing::Check check) {
        return UIWaitPassing::Goto(
            std::move(check), [this] { events.push_back("best"); },
            [this] { events.push_back("complete"); });
    }
    std::vector<std::string> events;
};

struct ReadyCase {
    const char* name;
    bool withCheck;
};

// The curtain opens once two things hold: the condition was met (isContinue) and "Close" has ended
// (isCloseComplete). Here the first holds from frame 1 and the second from frame 9. A null check
// counts as met.
TEST_F(UIWaitPassingTest, AConditionTrueAtOpeningOpensRightAfterBest) {
    for (const ReadyCase& c : {ReadyCase{"check true", true}, ReadyCase{"no check", false}}) {
        events.clear();
        // The lambda is wrapped in Check because the conditional operator finds no common type for
        // a bare lambda and nullptr.
        auto pass = Open(c.withCheck ? UIWaitPassing::Check([] { return true; }) : nullptr);
        auto object = pass->NodeGO;
        EXPECT_EQ(pass->layer, LayerEnum::TopSlefDispose) << c.name;
        EXPECT_FALSE(InputOpen()) << c.name;
        EXPECT_EQ(Playing(pass), "Close") << c.name;
        Frame(kTick);
        EXPECT_TRUE(pass->isContinue) << c.name;

        Run(0.8, kTick);  // "best"
        EXPECT_EQ(events, std::vector<std::string>{"best"}) << c.name;
        EXPECT_TRUE(pass->isCloseComplete) << c.name;
        EXPECT_EQ(Playing(pass), "Open") << c.name;

        Run(0.7, kTick);
        EXPECT_FALSE(object->isDisposed()) << c.name;
        EXPECT_FALSE(InputOpen()) << c.name;
        // "complete" belongs to "a123", the end of the opening, and not to the moment the
        // condition turns true.
        Run(0.2, kTick);  // "a123"
        EXPECT_EQ(events, (std::vector<std::string>{"best", "complete"})) << c.name;
        EXPECT_TRUE(object->isDisposed()) << c.name;
        EXPECT_TRUE(InputOpen()) << c.name;
        EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr);
    }
}

// The reverse order: "Close" ends in frame 9 while the condition is still false, so the curtain
// waits shut with the input locked.
TEST_F(UIWaitPassingTest, AConditionTrueLateKeepsTheCurtainShutUntilTheFrameAfter) {
    bool ready = false;
    int asked = 0;
    auto pass = Open([&] {
        ++asked;
        return ready;
    });
    auto object = pass->NodeGO;
    Run(3, kTick);  // long past "best"
    EXPECT_EQ(events, std::vector<std::string>{"best"});
    EXPECT_EQ(Playing(pass), "Close");
    EXPECT_FALSE(pass->isContinue);
    EXPECT_FALSE(InputOpen());
    EXPECT_EQ(asked, 30) << "asked once a frame";

    ready = true;
    // Changing the flag does nothing by itself; the curtain notices when it asks again in frame
    // 31.
    EXPECT_EQ(Playing(pass), "Close");
    Frame(kTick);
    EXPECT_EQ(Playing(pass), "Open");
    EXPECT_TRUE(pass->isContinue);
    Run(1, kTick);
    EXPECT_EQ(asked, 31) << "no longer asked once true";
    EXPECT_TRUE(object->isDisposed());
    EXPECT_EQ(events, (std::vector<std::string>{"best", "complete"}));
    EXPECT_TRUE(InputOpen());
}

// Removal during the wait has to end the asking too, or the check would go on being called for a
// curtain that is gone.
TEST_F(UIWaitPassingTest, RemovedWhileWaitingItStopsAskingAndReleasesTheInput) {
    int asked = 0;
    platform::LogCapture log;
    auto pass = Open([&] {
        ++asked;
        return false;
    });
    Run(1, kTick);
    EXPECT_FALSE(InputOpen());
    PanelManager::Instance().Remove("Passing");
    EXPECT_TRUE(InputOpen());
    const int before = asked;
    Run(1, kTick);
    EXPECT_EQ(asked, before);
    EXPECT_EQ(events, std::vector<std::string>{"best"});  // no completion for a removed curtain
    EXPECT_EQ(log.Count("Event: UIMapPassingClose"), 1);
}

// The waiting curtain reports under the same event name as the map curtain. The extra frame lets
// the record reach the file before it is read.
TEST_F(UIWaitPassingTest, AnalyticsReportTheLifetimeWithOneDecimal) {
    auto pass = Open([] { return true; });
    Run(1.8, kTick);
    ASSERT_TRUE(pass->NodeGO->isDisposed());
    Frame(kTick);
    auto close = EventRecords("UIMapPassingClose");
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0]["params"]["time"], "1.8");
}

}  // namespace
}  // namespace diceboard::windows::testing
