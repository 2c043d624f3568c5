/*
 * Drives the scene layer by a manual clock, so each hook, load and routine step falls on a known
 * frame. Recorder components write their hooks into the fixture's journal, and tests step frames,
 * then take the journal and compare it whole, which checks order as well as presence. Coroutines
 * are started on the scene manager or on a component and report through references to test locals.
 * Application and SceneManager are singletons, so the fixture resets the clock, time scale and
 * scenes before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/AsyncOperation.h"
#include "platform/app/ManualClock.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"

namespace diceboard::platform::scene {
namespace {

using app::Application;
using app::ManualClock;

// Writes every hook it receives into a shared journal, prefixed with its tag.
class Recorder : public Component {
  public:
    // The journal is borrowed, so it must outlive the component and every hook the component may
    // still receive.
    Recorder(std::string tag, std::vector<std::string>* journal)
        : tag_(std::move(tag)), journal_(journal) {}

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  private:
    void Note(const std::string& hook) { journal_->push_back(tag_ + ":" + hook); }
    std::string tag_;
    std::vector<std::string>* journal_;
};

class SceneTest : public ::testing::Test {
  protected:
    SceneTest() : clock(std::make_shared<ManualClock>()) {
        // The clock is shared between the application and the fixture, so Frames can move it by
        // hand.
        Application::Instance().SetClock(clock);
        Application::Instance().set_timeScale(1.0);
        scenes.DestroyAll();
    }
    // A destructor body runs before the members are destroyed, so hooks fired by this cleanup
    // still find the journal alive.
    ~SceneTest() override { scenes.DestroyAll(); }

    // The seconds are real time per frame. The application's time scale is applied on top, so at
    // scale 1.5 the default step counts as 0.375 scaled seconds.
    void Frames(int n, double seconds = 0.25) {
        app::StepFrames(Application::Instance(), *clock, n, seconds);
    }
    // Emptying the journal while returning it means each expectation sees only the hooks since the
    // previous call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    SceneManager& scenes = SceneManager::Instance();
    std::shared_ptr<ManualClock> clock;
    std::vector<std::string> journal;
};

TEST_F(SceneTest, ComponentHooksFollowTheFrameLoop) {
    auto node = Node::Create("n");
    node->AddComponent<Recorder>("a", &journal);
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Update", "a:LateUpdate"}));

    node->SetActive(false);
    // The journal below has no Update for this frame, because the node is inactive.
    Frames(1);
    Application::Instance().SetPaused(true);  // inactive components hear nothing
    Application::Instance().SetPaused(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));

    // Switching a node back on repeats OnEnable but neither Awake nor Start, which belong to the
    // component's first activation.
    node->SetActive(true);
    Application::Instance().SetPaused(true);
    Application::Instance().SetPaused(false);
    // The frame after Destroy brings no Update, and OnDisable comes before OnDestroy.
    node->Destroy();
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable", "a:Pause", "a:Resume", "a:OnDisable",
                                                "a:OnDestroy"}));
    EXPECT_TRUE(node->IsDestroyed());
}

TEST_F(SceneTest, InactiveParentStopsChildrenAndDisabledComponentsSkipUpdate) {
    auto parent = Node::Create("parent");
    auto child = Node::Create("child");
    child->SetParent(parent);
    auto rec = child->AddComponent<Recorder>("c", &journal);
    Frames(1);
    // Drops the start-up hooks so that the final comparison covers only what follows.
    Take();
    parent->SetActive(false);
    // activeSelf is the node's own flag and is left alone, while activeInHierarchy also takes the
    // parents into account.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    rec->set_enabled(false);  // already off through the parent: no second OnDisable
    // The component was disabled on its own meanwhile, so the parent's return brings neither
    // OnEnable nor Update.
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_EQ(parent->FindChild("child"), child);
    EXPECT_EQ(parent->FindChild("missing"), nullptr);
}

TEST_F(SceneTest, ReplacingLoadEndsTheOldSceneButKeepsPersistentNodes) {
    scenes.RegisterScene("First", [this](Scene& s) {
        s.CreateNode("plain")->AddComponent<Recorder>("plain", &journal);
        auto kept = s.CreateNode("kept");
        kept->AddComponent<Recorder>("kept", &journal);
        // Marks the node to outlive a replacing load, which ends the other nodes of its scene.
        kept->DontDestroyOnLoad();
    });
    scenes.RegisterScene("Second", [this](Scene& s) {
        s.CreateNode("other")->AddComponent<Recorder>("other", &journal);
    });
    auto first = scenes.LoadScene("First");
    ASSERT_NE(first, nullptr);
    Frames(1);
    Take();

    auto second = scenes.LoadScene("Second");
    // The old scene is torn down before the new one is built, and the kept node hears nothing of
    // the change.
    EXPECT_EQ(Take(), (std::vector<std::string>{"plain:OnDisable", "plain:OnDestroy", "other:Awake",
                                                "other:OnEnable"}));
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(scenes.GetActiveScene(), second);
    EXPECT_NE(scenes.FindNode("kept"), nullptr);
    EXPECT_EQ(scenes.FindNode("plain"), nullptr);
    // The kept node already had its Start in the frame before the second load, so only the new
    // component starts here.
    Frames(1);
    // Every new component starts before any component of that frame updates.
    EXPECT_EQ(Take(), (std::vector<std::string>{"other:Start", "kept:Update", "other:Update",
                                                "kept:LateUpdate", "other:LateUpdate"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadEndsOnlyTheAddedOne) {
    scenes.RegisterScene("Main", [](Scene& s) { s.CreateNode("board"); });
    // Node::Create names no scene, yet the node must land in the scene being built and not in the
    // active one. The FindRoot checks below tell the two apart.
    scenes.RegisterScene("Loading", [](Scene&) { Node::Create("curtain"); });
    auto main = scenes.LoadScene("Main");
    scenes.LoadScene("Loading", LoadSceneMode::Additive);
    EXPECT_EQ(scenes.GetActiveScene(), main);
    EXPECT_NE(scenes.GetSceneByName("Loading")->FindRoot("curtain"), nullptr);
    EXPECT_EQ(main->FindRoot("curtain"), nullptr);
    EXPECT_TRUE(scenes.UnloadScene("Loading"));
    // The scene is already gone, so a repeated unload reports false.
    EXPECT_FALSE(scenes.UnloadScene("Loading"));
    EXPECT_EQ(scenes.FindNode("curtain"), nullptr);
    EXPECT_NE(scenes.FindNode("board"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
    LogCapture log;
    scenes.RegisterScene("Main", [](Scene& s) { s.CreateNode("board"); });
    auto main = scenes.LoadScene("Main");
    // A failed replacing load must not tear down the current scene first, so the lookup has to
    // come before any destruction.
    EXPECT_EQ(scenes.LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(scenes.GetActiveScene(), main);
    EXPECT_NE(scenes.FindNode("board"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    scenes.RegisterScene("Login", [](Scene& s) { s.CreateNode("login"); });
    std::shared_ptr<Scene> loaded;
    // The callback writes to a local by reference, which is fine because the load finishes within
    // this test.
    auto op = scenes.LoadSceneAsync("Login", LoadSceneMode::Single,
                                    [&](const std::shared_ptr<Scene>& s) { loaded = s; });
    EXPECT_FALSE(op->IsDone());
    // Nothing is built at the time of the call. The scene appears during the next frame, together
    // with the callback and the finished operation.
    EXPECT_EQ(scenes.FindNode("login"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Login");
    EXPECT_EQ(op->scene, loaded);
    EXPECT_NE(scenes.FindNode("login"), nullptr);

    auto missing = scenes.LoadSceneAsync("Nowhere");
    Frames(1);
    EXPECT_TRUE(missing->IsDone());  // a waiting routine does not hang
    // A null scene is how a finished operation tells failure from success.
    EXPECT_EQ(missing->scene, nullptr);
}

// ---- routines ---------------------------------------------------------------

Routine Steps(std::vector<std::string>& out, bool& flag, std::shared_ptr<app::AsyncOperation> op) {
    // The coroutine keeps out and flag as references, so the caller's locals must live until it
    // ends. The operation is a by-value shared pointer and is kept alive by the coroutine itself.
    out.push_back("begin@" + std::to_string(Application::Instance().frameCount()));
    co_await WaitFrame();
    out.push_back("frame@" + std::to_string(Application::Instance().frameCount()));
    co_await WaitSeconds(1.5);  // scaled
    out.push_back("scaled@" + std::to_string(Application::Instance().frameCount()));
    co_await WaitRealSeconds(1.0);
    out.push_back("real@" + std::to_string(Application::Instance().frameCount()));
    co_await WaitUntil([&flag] { return flag; });
    out.push_back("until@" + std::to_string(Application::Instance().frameCount()));
    co_await WaitFor(op);
    out.push_back("op@" + std::to_string(Application::Instance().frameCount()));
}

TEST_F(SceneTest, RoutineWaitsForFramesScaledAndRealTimeConditionsAndOperations) {
    Application::Instance().set_timeScale(1.5);
    std::vector<std::string> out;
    bool flag = false;
    auto op = std::make_shared<app::AsyncOperation>();
    // The scale of 1.5 makes scaled and real waits take different lengths, so mixing them up would
    // shift the frame numbers below.
    scenes.StartRoutine(Steps(out, flag, op));
    EXPECT_EQ(out, (std::vector<std::string>{"begin@0"}));  // runs at once to its first wait

    Frames(1);  // frame 1 (0.25 real, 0.375 scaled)
    EXPECT_EQ(out.back(), "frame@1");
    Frames(4);  // 1.5 scaled takes 4 frames of 0.25 real
    EXPECT_EQ(out.back(), "scaled@5");
    Frames(4);  // 1.0 real: 4 more frames whatever the scale
    EXPECT_EQ(out.back(), "real@9");
    // Frames 10 to 12 poll the condition while it is false, so the routine stays where it was.
    Frames(3);
    EXPECT_EQ(out.back(), "real@9");
    flag = true;
    Frames(1);
    EXPECT_EQ(out.back(), "until@13");
    // Frames 14 and 15 pass with the operation pending. It completes between frames, and the
    // waiting routine notices on frame 16.
    Frames(2);
    op->Complete();
    Frames(1);
    EXPECT_EQ(out.back(), "op@16");
    EXPECT_EQ(scenes.routineCount(), 0u);
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child begins");
    co_await WaitFrame();
    out.push_back("child ends");
}

Routine Parent(std::vector<std::string>& out) {
    out.push_back("parent begins");
    // Awaiting another routine starts it at once, and the parent goes on in the same frame in
    // which the child ends.
    co_await Child(out);
    out.push_back("parent resumes");
    co_await WaitFrame();
    // Thrown on resumption from a frame step, so the scheduler has to catch it. The message goes
    // to the log and the routine is dropped.
    throw std::runtime_error("routine broke");
}

TEST_F(SceneTest, NestedRoutineRunsToItsEndAndAnErrorEndsTheRoutineWithALogLine) {
    LogCapture log;
    std::vector<std::string> out;
    scenes.StartRoutine(Parent(out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins"}));
    Frames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                             "parent resumes"}));
    Frames(1);
    EXPECT_TRUE(log.Contains("routine broke"));
    EXPECT_EQ(scenes.routineCount(), 0u);
}

// Adds no behaviour of its own and serves as an owner on which routines can be started.
class Owner : public Component {};

// This loop has no exit, so it ends only when it is stopped from outside. The wait comes before
// the increment, so two frames give two ticks.
Routine Ticker(int& ticks) {
    for (;;) {
        co_await WaitFrame();
        ++ticks;
    }
}

TEST_F(SceneTest, RoutineStopsWithItsOwnerComponent) {
    auto node = Node::Create("owner");
    auto owner = node->AddComponent<Owner>();
    int ticks = 0;
    owner->StartCoroutine(Ticker(ticks));
    Frames(2);
    EXPECT_EQ(ticks, 2);
    // Destroyed between frames, so the count must stay at 2 through the next two.
    node->Destroy();
    Frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(scenes.routineCount(), 0u);
}

// The node is held by value in the coroutine, which keeps the object alive while its own routine
// destroys it.
Routine DestroysOwnNode(std::shared_ptr<Node> node, int& after) {
    co_await WaitFrame();
    node->Destroy();  // stops this very routine once it suspends
    co_await WaitFrame();
    ++after;
}

TEST_F(SceneTest, RoutineThatDestroysItsOwnerEndsSafely) {
    auto node = Node::Create("self");
    auto owner = node->AddComponent<Owner>();
    int after = 0;
    owner->StartCoroutine(DestroysOwnNode(node, after));
    // The first frame reaches Destroy. The later ones would raise the counter if the routine were
    // still scheduled.
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scenes.routineCount(), 0u);
}

}  // namespace
}  // namespace diceboard::platform::scene
