/*
 * Steps the Application's frame loop on a hand-driven clock and checks what runs in a frame, in
 * which order and with which times. Frame moves the clock and runs one frame, so these tests do
 * not depend on real time and can compare exact figures. Hooks added by a test write into order or
 * a counter, which is compared after stepping. SteadyClock and AsyncOperation are tested on their
 * own at the end.
 */
#include <gtest/gtest.h>

#include <boost/asio/post.hpp>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/AsyncOperation.h"
#include "platform/app/IoAsio.h"
#include "platform/app/ManualClock.h"
#include "platform/app/SteadyClock.h"
#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    // The clock goes in before any frame is run, since setting it restarts the frame count and the
    // time. Application and fixture share it, so a test can move it between frames.
    ApplicationTest() : clock(std::make_shared<ManualClock>()) { app.SetClock(clock); }

    void Frame(double seconds) { StepFrames(app, *clock, 1, seconds); }

    Application app;
    std::shared_ptr<ManualClock> clock;
    std::vector<std::string> order;
};

TEST_F(ApplicationTest, FrameRunsNetworkCompletionsUiTickThenScaledPhasesInOrder) {
    app.set_timeScale(1.5);
    double uiDelta = -1;
    double updateDelta = -1;
    app.SetUiTickHook([&](double dt) {
        order.push_back("ui");
        uiDelta = dt;
    });
    // The hooks are added in the reverse of the order they must run in, and the network handler is
    // posted last of all, so the expected order can only come from the phases.
    app.AddFrameHook(FramePhase::LateUpdate, [&] { order.push_back("late"); });
    app.AddFrameHook(FramePhase::Update, [&] {
        order.push_back("update");
        updateDelta = app.deltaTime();
    });
    app.AddFrameHook(FramePhase::FixedUpdate, [&] { order.push_back("fixed"); });
    app.PostCompletion([&] { order.push_back("completion"); });
    boost::asio::post(AsioContext(), [&] { order.push_back("io"); });

    Frame(0.02);  // scaled 0.03: one fixed step of 0.02

    EXPECT_EQ(order,
              (std::vector<std::string>{"io", "completion", "ui", "fixed", "update", "late"}));
    // The UI tick gets the real 0.02 seconds, while the update hook sees them scaled: 0.02 * 1.5 =
    // 0.03.
    EXPECT_DOUBLE_EQ(uiDelta, 0.02);
    EXPECT_DOUBLE_EQ(updateDelta, 0.03);
}

TEST_F(ApplicationTest, ScaledAndRealTimeAdvanceSeparately) {
    app.set_timeScale(1.5);
    // Four frames of 0.25 make 1.0 second of real time and 1.5 of scaled time; the last frame
    // alone is 0.25 * 1.5 = 0.375.
    StepFrames(app, *clock, 4, 0.25);
    EXPECT_EQ(app.frameCount(), 4);
    EXPECT_DOUBLE_EQ(app.unscaledTime(), 1.0);
    EXPECT_DOUBLE_EQ(app.time(), 1.5);
    EXPECT_DOUBLE_EQ(app.deltaTime(), 0.375);
    EXPECT_DOUBLE_EQ(app.unscaledDeltaTime(), 0.25);
    clock->AdvanceSeconds(0.5);  // between frames: only the clock reading moves
    EXPECT_DOUBLE_EQ(app.realtimeSinceStartup(), 1.5);
    EXPECT_DOUBLE_EQ(app.time(), 1.5);
}

TEST_F(ApplicationTest, FixedStepsFollowScaledTimeAndCarryTheRemainder) {
    int steps = 0;
    app.AddFrameHook(FramePhase::FixedUpdate, [&] { ++steps; });
    // Steps and frame times are binary fractions, so the carried 0.125 and the new 0.125 make
    // exactly 0.25. With 0.02 the rounding could decide whether a step is taken.
    app.set_fixedDeltaTime(0.25);
    Frame(0.375);  // 1 step, 0.125 left
    EXPECT_EQ(steps, 1);
    Frame(0.125);  // 0.25: 1 more
    EXPECT_EQ(steps, 2);
    app.set_timeScale(0);  // a stopped game takes no fixed steps
    Frame(1.0);
    EXPECT_EQ(steps, 2);
}

TEST_F(ApplicationTest, LongStallRunsABoundedNumberOfFixedSteps) {
    int steps = 0;
    app.AddFrameHook(FramePhase::FixedUpdate, [&] { ++steps; });
    // Without a bound this frame would take 10 / 0.02 = 500 steps. A third of a second holds 16.67
    // of them, hence at most 17 below.
    Frame(10.0);  // a suspended process or a debugger stop
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 17);                     // a third of a second of 0.02-second steps
    EXPECT_DOUBLE_EQ(app.deltaTime(), 10.0);  // the frame time itself is not cut
}

TEST_F(ApplicationTest, CompletionPostedDuringDeliveryWaitsForTheNextFrame) {
    // If the second completion ran in the same frame, one that keeps posting itself would never
    // let the frame end.
    app.PostCompletion([&] {
        order.push_back("first");
        app.PostCompletion([&] { order.push_back("second"); });
    });
    Frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    Frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ApplicationTest, HookRemovedDuringDispatchDoesNotRunAndFailuresAreLogged) {
    LogCapture log;
    // Captured by reference and filled in after the first hook is added; by the time the frame
    // runs it holds the id of "b".
    Application::HookId second = 0;
    app.AddFrameHook(FramePhase::Update, [&] {
        order.push_back("a");
        app.RemoveHook(second);
        // Thrown after the removal, so one frame shows both rules: the removed "b" is skipped, and
        // the failure of "a" does not keep "c" from running.
        throw std::runtime_error("boom");
    });
    second = app.AddFrameHook(FramePhase::Update, [&] { order.push_back("b"); });
    app.AddFrameHook(FramePhase::Update, [&] { order.push_back("c"); });
    Frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(ApplicationTest, PauseAndFocusHooksFireOnChangesOnly) {
    std::vector<std::string> seen;
    app.AddPauseHook([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    app.AddFocusHook([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    // The application starts unpaused and focused, so the first call of each kind is a change. The
    // repeated SetPaused(true) is not and leaves no entry.
    app.SetPaused(true);
    app.SetPaused(true);
    app.SetFocused(false);
    app.SetPaused(false);
    app.SetFocused(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
}

TEST_F(ApplicationTest, QuitHooksRunOnceAtTheEndOfTheFrame) {
    int quits = 0;
    app.AddQuitHook([&] {
        ++quits;
        order.push_back("quit");
    });
    app.AddFrameHook(FramePhase::LateUpdate, [&] { order.push_back("late"); });
    // Quit only asks for the end: the frame that follows still runs its phases and calls the quit
    // hooks last. A further frame runs its phases again but not the quit hooks.
    app.Quit();
    Frame(0.01);
    Frame(0.01);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "quit", "late"}));
    EXPECT_TRUE(app.hasQuit());
}

TEST_F(ApplicationTest, RunKeepsTheFrameRateOnTheClockUntilQuit) {
    // Four frames a second means a frame every 0.25 seconds. The first starts at once, so the
    // third starts at 0.5.
    app.set_targetFrameRate(4);
    std::vector<double> starts;
    app.AddFrameHook(FramePhase::Update, [&] {
        starts.push_back(app.realtimeSinceStartup());
        // The count already includes the running frame, so this is true in the third update.
        if (app.frameCount() == 3) {
            app.Quit();
        }
    });
    int quits = 0;
    app.AddQuitHook([&] { ++quits; });
    app.Run();  // the manual clock's sleep moves it to each frame's deadline
    EXPECT_EQ(starts, (std::vector<double>{0.0, 0.25, 0.5}));
    EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationTest, WallClockHelpersReadTheInstalledClock) {
    // 2024-01-01T00:00:00Z, one hour ahead of UTC.
    clock->SetUtcNow(std::chrono::sys_seconds(std::chrono::seconds(1704067200)));
    clock->SetUtcOffset(std::chrono::hours(1));
    EXPECT_EQ(app.UtcNowSeconds(), 1704067200);
    EXPECT_EQ(app.UtcNowMilliseconds(), 1704067200000);
    EXPECT_EQ(app.UtcOffsetSeconds(), 3600);
    // Ticks of 100 ns since 0001-01-01: 621355968000000000 at the Unix epoch.
    EXPECT_EQ(app.LocalNowTicks(), 621355968000000000LL + (1704067200LL + 3600) * 10000000LL);

    // Only the difference is compared, because the starting value of the tick count is of no
    // importance. It counts milliseconds: 1.5 seconds make 1500.
    std::int64_t ticks = app.TickCount();
    clock->AdvanceSeconds(1.5);
    EXPECT_EQ(app.TickCount() - ticks, 1500);
    // Advancing the manual clock moves its wall time along with its steady time.
    EXPECT_EQ(app.UtcNowMilliseconds(), 1704067201500);
}

TEST_F(ApplicationTest, SettingTheClockRestartsTheTimeBase) {
    StepFrames(app, *clock, 3, 0.5);
    auto other = std::make_shared<ManualClock>();
    // The new clock already reads 100 seconds when it is installed. That reading has to become the
    // new zero, or the first frame would seem to last as long.
    other->AdvanceSeconds(100);
    app.SetClock(other);
    EXPECT_EQ(app.frameCount(), 0);
    EXPECT_DOUBLE_EQ(app.time(), 0.0);
    StepFrames(app, *other, 1, 0.5);
    EXPECT_DOUBLE_EQ(app.deltaTime(), 0.5);  // not 100.5
}

TEST(SteadyClockTest, ReadsTheSystemClocksAndDoesNotWaitForThePast) {
    SteadyClock clock;
    auto a = clock.Now();
    clock.SleepUntil(a - std::chrono::seconds(1));  // returns at once
    EXPECT_GE(clock.Now(), a);
    auto wall = std::chrono::system_clock::now();
    // The two readings are taken one after the other, so a margin is left between them.
    EXPECT_LT(std::chrono::abs(clock.UtcNow() - wall), std::chrono::seconds(5));
    std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&t, &local);
    // The field tm_gmtoff holds the seconds east of UTC at that moment, daylight saving included,
    // so the test holds in whatever time zone it runs.
    EXPECT_EQ(clock.UtcOffset(wall).count(), local.tm_gmtoff);
}

TEST(AsyncOperationTest, CompletionCallbacksRunOnceAndLateOnesAtOnce) {
    AsyncOperation op;
    int calls = 0;
    op.OnCompleted([&] { ++calls; });
    EXPECT_FALSE(op.IsDone());
    op.SetProgress(0.5);
    EXPECT_DOUBLE_EQ(op.progress(), 0.5);
    op.Complete();
    // The second call must not run the callback again. Completing also lifts the progress from 0.5
    // to 1.0 by itself.
    op.Complete();
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(op.progress(), 1.0);
    op.OnCompleted([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace diceboard::platform::app
