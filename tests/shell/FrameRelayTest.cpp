/*
 * Checks two ways in which frame work reaches game code: the relay component that passes engine
 * callbacks on to static notifications, and the scheduler that runs callbacks after a number of
 * frames. Tests advance time with Frames and then compare what subscribers or targets recorded.
 * Notifications and scheduler are shared by the whole process, so the relay's fixture clears its
 * subscribers at the end, and most scheduler tests end by checking that nothing is left waiting.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "shell/DelayCallManager.h"
#include "shell/GameLoop.h"
#include "shell/GameLoopMono.h"
#include "shell/Logger.h"

namespace diceboard {
namespace {

using platform::Delegate;
using platform::LogCapture;

// A subscriber of the relay's notifications, e.g. the board's touch handling.
class Subscriber : public std::enable_shared_from_this<Subscriber> {
  public:
    Subscriber(std::string tag, std::vector<std::string>* log) : tag(std::move(tag)), log(log) {}
    // Logs first and throws afterwards while failures are left, so a test sees the call even when
    // it fails.
    void OnUpdate() {
        log->push_back(tag);
        if (failures > 0) {
            --failures;
            throw std::runtime_error(tag + " broke");
        }
    }
    void OnNote() { log->push_back(tag + ":note"); }
    void OnFlag(bool f) { log->push_back(tag + (f ? ":on" : ":off")); }
    auto Update() { return Delegate<void()>::Of<&Subscriber::OnUpdate>(this); }
    auto Note() { return Delegate<void()>::Of<&Subscriber::OnNote>(this); }
    auto Flag() { return Delegate<void(bool)>::Of<&Subscriber::OnFlag>(this); }

    std::string tag;
    std::vector<std::string>* log;
    int failures = 0;
};

class GameLoopTest : public ShellFixture {
  protected:
    // The notifications are static and outlive the test; without clearing them, subscribers would
    // carry over into the next one. The two that pass a bool have another type and cannot join the
    // loop.
    ~GameLoopTest() override {
        for (auto* n : {&GameLoop::onStart, &GameLoop::onEnable, &GameLoop::onDisable,
                        &GameLoop::onUpdate, &GameLoop::onFixedUpdate, &GameLoop::onLateUpdate,
                        &GameLoop::onDestroy, &GameLoop::onApplicationQuit}) {
            n->Clear();
        }
        GameLoop::onApplicationFocus.Clear();
        GameLoop::onApplicationPause.Clear();
        Logger::Loggable = true;
    }
    std::vector<std::string> log;
};

TEST_F(GameLoopTest, FailingSubscriberSkipsTheRestForThatFrameOnly) {
    auto first = std::make_shared<Subscriber>("first", &log);
    auto second = std::make_shared<Subscriber>("second", &log);
    first->failures = 1;
    GameLoop::onUpdate.Add(first->Update());
    GameLoop::onUpdate.Add(second->Update());
    platform::scene::Node::Create("GameManager")->AddComponent<GameLoopMono>();

    LogCapture capture;
    Frames(1);
    // In the first frame the exception ends the round before "second" is reached. In the next
    // frame both run, because the failing subscriber was not removed.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(capture.Contains("first broke"));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "second"}));
}

TEST_F(GameLoopTest, RelayFiresEveryEngineCallback) {
    auto s = std::make_shared<Subscriber>("s", &log);
    // Subscribed before the component is added, since enabling happens inside AddComponent and
    // would otherwise be missed.
    GameLoop::onEnable.Add(s->Note());
    auto node = platform::scene::Node::Create("GameManager");
    node->AddComponent<GameLoopMono>();
    EXPECT_EQ(log, (std::vector<std::string>{"s:note"}));  // enabled when attached
    log.clear();

    for (auto* n : {&GameLoop::onStart, &GameLoop::onFixedUpdate, &GameLoop::onLateUpdate,
                    &GameLoop::onApplicationQuit, &GameLoop::onDisable, &GameLoop::onDestroy}) {
        n->Add(s->Note());
    }
    GameLoop::onApplicationFocus.Add(s->Flag());
    GameLoop::onApplicationPause.Add(s->Flag());

    app().set_fixedDeltaTime(0.25);
    Frames(2);  // Start once; one fixed step and one late update per frame
    // One start, two fixed steps and two late updates make 5 notes.
    EXPECT_EQ(log, (std::vector<std::string>{"s:note", "s:note", "s:note", "s:note", "s:note"}));
    log.clear();
    app().SetPaused(true);
    app().SetFocused(false);
    app().SetFocused(true);
    app().SetPaused(false);
    // Pause and focus share one handler, so the flags appear purely in call order: paused, focus
    // lost, focus regained, resumed.
    EXPECT_EQ(log, (std::vector<std::string>{"s:on", "s:off", "s:on", "s:off"}));
    log.clear();
    node->Destroy();
    // Both notes arrive during Destroy itself, with no further frame run.
    EXPECT_EQ(log, (std::vector<std::string>{"s:note", "s:note"}));  // disable, destroy
}

TEST_F(GameLoopTest, SubscriberRemovedItselfIsNotCalledAgain) {
    auto s = std::make_shared<Subscriber>("s", &log);
    GameLoop::onUpdate.Add(s->Update());
    platform::scene::Node::Create("relay")->AddComponent<GameLoopMono>();
    Frames(1);
    GameLoop::onUpdate.Remove(s->Update());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s"}));
}

// ---- delayed calls ----------------------------------------------------------

class Target : public std::enable_shared_from_this<Target> {
  public:
    void OnCall(std::any arg) { calls.push_back(std::any_cast<int>(arg)); }
    // Records before it counts, so the third call already sees a size of 3 and returns Exit.
    Repeat OnRepeat(std::any arg) {
        calls.push_back(std::any_cast<int>(arg));
        return calls.size() >= 3 ? Repeat::Exit : Repeat::Continue;
    }
    void OnThrow(std::any) { throw std::runtime_error("delayed call broke"); }
    DelayCallback Call() { return DelayCallback::Of<&Target::OnCall>(this); }
    DelayCallbackRepeat RepeatCall() { return DelayCallbackRepeat::Of<&Target::OnRepeat>(this); }
    std::vector<int> calls;
};

class DelayCallTest : public ShellFixture {
  protected:
    DelayCallManager& delays = DelayCallManager::Instance();
    std::shared_ptr<Target> target = std::make_shared<Target>();
};

TEST_F(DelayCallTest, ZeroFramesRunsOnTheNextFrameLikeOne) {
    auto other = std::make_shared<Target>();
    delays.AddDelay(target->Call(), 10, 0, false, false, false);
    delays.AddDelay(other->Call(), 20, 1, false, false, false);
    // A delay of 0 does not run the callback inside AddDelay; it waits for the next frame.
    EXPECT_TRUE(target->calls.empty());
    Frames(1);
    EXPECT_EQ(target->calls, (std::vector<int>{10}));
    EXPECT_EQ(other->calls, (std::vector<int>{20}));
    Frames(3);
    EXPECT_EQ(target->calls.size(), 1u);
    EXPECT_TRUE(delays.handlers().empty());
    EXPECT_FALSE(delays.enabled());  // no per-frame work while nothing waits
}

TEST_F(DelayCallTest, RepeatingCallRunsEveryThirdFrameUntilExit) {
    delays.AddDelayRepeat(target->RepeatCall(), 7, 3, false, false, false);
    // Collects the frame numbers in which the number of calls grew, to check when the calls happen
    // and not just how many there are.
    std::vector<std::int64_t> frames;
    std::size_t seen = 0;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        if (target->calls.size() != seen) {
            seen = target->calls.size();
            frames.push_back(app().frameCount());
        }
    }
    // Twelve frames would leave room for a fourth call at frame 12. It does not come, because the
    // third one returned Exit.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 6, 9}));
    EXPECT_TRUE(delays.handlers().empty());
}

TEST_F(DelayCallTest, SimpleDelayCallTwiceKeepsOneCallWithFirstArgumentAndSecondDelay) {
    SimpleDelayCall::AddDelay(target->Call(), 1, 5);
    Frames(1);
    // After one frame the first request has 4 frames left. This one sets the delay to 2 and keeps
    // argument 1, so the call comes in frame 3 with 1.
    SimpleDelayCall::AddDelay(target->Call(), 2, 2);
    Frames(1);
    EXPECT_TRUE(target->calls.empty());
    Frames(1);
    EXPECT_EQ(target->calls, (std::vector<int>{1}));
    // Runs past frame 5, where the first request was due, to show that no second call is waiting.
    Frames(5);
    EXPECT_EQ(target->calls, (std::vector<int>{1}));
}

TEST_F(DelayCallTest, CallOnceWithoutResetKeepsTheRemainingFramesAndTakesTheNewArgument) {
    delays.AddDelay(target->Call(), 1, 4, true, true, false);
    Frames(2);  // 2 frames left
    // The 10 frames are ignored and the 2 remaining ones stand, but argument 2 replaces 1. The
    // call therefore comes in the fourth frame with 2.
    delays.AddDelay(target->Call(), 2, 10, true, true, false);
    Frames(1);
    EXPECT_TRUE(target->calls.empty());
    Frames(1);
    EXPECT_EQ(target->calls, (std::vector<int>{2}));
}

TEST_F(DelayCallTest, ErrorsAndRemovalsEndTheCall) {
    LogCapture log;
    delays.AddDelay(DelayCallback(), 0, 1, false, false, false);
    EXPECT_TRUE(log.Contains("You can not add a null Delay Callback , check your args!"));
    EXPECT_TRUE(delays.handlers().empty());

    delays.AddDelay(DelayCallback::Of<&Target::OnThrow>(target.get()), 0, 1, false, false, false);
    delays.AddDelay(target->Call(), 3, 1, false, false, false);
    delays.RemoveDelay(target->Call());
    {
        // The target dies at the closing brace while its call is still waiting. The entry must be
        // dropped in the next frame, as the empty list at the end confirms.
        auto gone = std::make_shared<Target>();
        delays.AddDelay(gone->Call(), 4, 1, false, false, false);
    }
    Frames(1);
    EXPECT_TRUE(log.Contains("CallBack Exception : delayed call broke"));
    EXPECT_TRUE(target->calls.empty());
    EXPECT_TRUE(delays.handlers().empty());
}

TEST_F(DelayCallTest, SchedulerSurvivesSceneLoadsAndIsEmptiedOnQuit) {
    // The scene builder adds nothing, so a scheduler node found after loading was carried over
    // from before.
    platform::scene::SceneManager::Instance().RegisterScene("Next", [](auto&) {});
    delays.AddDelay(target->Call(), 5, 2, false, false, false);
    platform::scene::SceneManager::Instance().LoadScene("Next");
    EXPECT_EQ(&DelayCallManager::Instance(), &delays);
    EXPECT_NE(platform::scene::SceneManager::Instance().FindNode("DelayCallManager"), nullptr);
    Frames(2);
    EXPECT_EQ(target->calls, (std::vector<int>{5}));

    delays.AddDelay(target->Call(), 6, 5, false, false, false);
    app().Quit();
    // The call still has 5 frames to wait and one frame runs, so the list is emptied by quitting
    // and not because the call fell due.
    Frames(1);
    EXPECT_TRUE(delays.handlers().empty());
}

}  // namespace
}  // namespace diceboard
