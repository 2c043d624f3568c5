/*
 * Runs the main loop and keeps the frame's time values. RunFrame measures the time since the
 * previous frame, then runs the network poll, posted completions, the UI tick, zero or more fixed
 * steps, the update hooks and the late hooks, in that order; after a quit request the quit hooks
 * follow, once. Callbacks run inside Guard, so an exception is logged and the frame goes on. No
 * locks are taken, so hooks and completions must be added from the thread that runs the frames.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <exception>

#include "platform/app/Io.h"
#include "platform/app/SteadyClock.h"
#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

// 0001-01-01 to 1970-01-01 in 100-ns ticks.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;
// A long stall (a debugger, a suspended process) must not run thousands of fixed steps.
constexpr double kMaxFixedCatchUp = 1.0 / 3.0;

double Seconds(std::chrono::nanoseconds ns) {
    return static_cast<double>(ns.count()) / 1e9;
}

template <class F>
void Guard(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Errorf("{} failed: {}", what, e.what());
    } catch (...) {
        Log::Errorf("{} failed: unknown exception", what);
    }
}

}  // namespace

Application& Application::Instance() {
    static Application* app = new Application();  // lives for the whole process
    return *app;
}

Application::Application() {
    SetClock(std::make_shared<SteadyClock>());
}

Application::~Application() = default;

// Null selects a SteadyClock. Readings of two clocks cannot be compared, so the start and last
// frame are taken from the new one and the accumulated times and frame count return to zero; the
// time scale and hooks are kept.
void Application::SetClock(std::shared_ptr<Clock> clock) {
    if (!clock) {
        clock = std::make_shared<SteadyClock>();
    }
    clock_ = std::move(clock);
    start_ = clock_->Now();
    lastFrame_ = start_;
    time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = fixedRemainder_ = 0.0;
    frameCount_ = 0;
}

// A negative scale becomes 0, which stops time_ while unscaled time goes on.
void Application::set_timeScale(double scale) {
    timeScale_ = std::max(0.0, scale);
}

void Application::set_fixedDeltaTime(double seconds) {
    // Zero must not get in: the fixed-step loop in RunFrame subtracts this value and would never
    // end.
    if (seconds > 0.0) {
        fixedDeltaTime_ = seconds;
    }
}

double Application::realtimeSinceStartup() const {
    return Seconds(clock_->Now() - start_);
}

std::int64_t Application::UtcNowMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               clock_->UtcNow().time_since_epoch())
        .count();
}

std::int64_t Application::UtcNowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock_->UtcNow().time_since_epoch())
        .count();
}

std::int64_t Application::UtcOffsetSeconds() const {
    return clock_->UtcOffset(clock_->UtcNow()).count();
}

std::int64_t Application::LocalNowTicks() const {
    Clock::WallTime utc = clock_->UtcNow();
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(utc.time_since_epoch()) +
                      std::chrono::nanoseconds(clock_->UtcOffset(utc));
    // A tick is 100 ns. One second after the Unix epoch at UTC+1 is 3601 s, so 36010000000 ticks
    // are added to the constant.
    return kTicksAtUnixEpoch + sinceEpoch.count() / 100;
}

std::int64_t Application::TickCount() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_->Now()).count();
}

void Application::RunFrame() {
    std::chrono::nanoseconds now = clock_->Now();
    // A clock that steps back gives a delta of 0, and lastFrame_ keeps the latest reading: 5 s, 4
    // s, 6 s adds 0 and then 1 s.
    unscaledDeltaTime_ = std::max(0.0, Seconds(now - lastFrame_));
    lastFrame_ = std::max(now, lastFrame_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;

    Guard("network poll", [] { IoContext::Main().Poll(); });

    std::vector<std::function<void()>> completions;
    // Swapped out first, so a completion posted by another one runs in the next frame and the
    // vector being walked does not change.
    completions.swap(completions_);
    for (auto& completion : completions) {
        Guard("completion", completion);
    }

    if (uiTickHook_) {
        auto hook = uiTickHook_;  // the hook may replace itself
        Guard("UI tick", [&] { hook(unscaledDeltaTime_); });
    }

    // The cap discards time after a stall: with a step of 0.02 s, a 1 s frame is cut to 1/3 s,
    // giving 16 steps and about 0.013 s carried over. The doubled step lets steps longer than 1/3
    // s accumulate too.
    fixedRemainder_ =
        std::min(fixedRemainder_ + deltaTime_, std::max(kMaxFixedCatchUp, 2 * fixedDeltaTime_));
    while (fixedRemainder_ >= fixedDeltaTime_) {
        fixedRemainder_ -= fixedDeltaTime_;
        RunHooks(fixedHooks_);
    }
    RunHooks(updateHooks_);
    RunHooks(lateHooks_);

    if (quitRequested_ && !quitDone_) {
        quitDone_ = true;
        RunHooks(quitHooks_);
    }
}

void Application::Run() {
    while (!quitRequested_) {
        std::chrono::nanoseconds frameStart = clock_->Now();
        RunFrame();
        if (quitRequested_) {
            break;
        }
        if (targetFrameRate_ > 0) {
            // The deadline counts from the start of the frame, so the frame's own work is part of
            // the interval: at a rate of 60 it is 16666666 ns after frameStart.
            clock_->SleepUntil(frameStart +
                               std::chrono::nanoseconds(1000000000LL / targetFrameRate_));
        }
    }
    if (!quitDone_) {
        // Quit() arrived between frames: the quit hooks still run once.
        quitDone_ = true;
        RunHooks(quitHooks_);
    }
}

// Ids come from one counter for all lists, which lets RemoveHook and IsRegistered work from an id
// alone. The callers here fill one of the two callables, and the run methods skip an empty one.
Application::HookId Application::AddHook(HookList& list, std::function<void()> call,
                                         std::function<void(bool)> flag) {
    auto hook = std::make_shared<Hook>();
    hook->id = nextHook_++;
    hook->call = std::move(call);
    hook->callFlag = std::move(flag);
    list.push_back(hook);
    return hook->id;
}

Application::HookId Application::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    switch (phase) {
        case FramePhase::FixedUpdate:
            return AddHook(fixedHooks_, std::move(hook), {});
        case FramePhase::Update:
            return AddHook(updateHooks_, std::move(hook), {});
        case FramePhase::LateUpdate:
            break;
    }
    return AddHook(lateHooks_, std::move(hook), {});
}

Application::HookId Application::AddPauseHook(std::function<void(bool)> hook) {
    return AddHook(pauseHooks_, {}, std::move(hook));
}

Application::HookId Application::AddFocusHook(std::function<void(bool)> hook) {
    return AddHook(focusHooks_, {}, std::move(hook));
}

Application::HookId Application::AddQuitHook(std::function<void()> hook) {
    return AddHook(quitHooks_, std::move(hook), {});
}

void Application::RemoveHook(HookId id) {
    for (HookList* list :
         {&fixedHooks_, &updateHooks_, &lateHooks_, &pauseHooks_, &focusHooks_, &quitHooks_}) {
        std::erase_if(*list, [id](const std::shared_ptr<Hook>& h) { return h->id == id; });
    }
}

bool Application::IsRegistered(HookId id) const {
    for (const HookList* list :
         {&fixedHooks_, &updateHooks_, &lateHooks_, &pauseHooks_, &focusHooks_, &quitHooks_}) {
        for (const auto& h : *list) {
            if (h->id == id) {
                return true;
            }
        }
    }
    return false;
}

void Application::RunHooks(const HookList& list) {
    HookList copy = list;  // hooks may add or remove hooks
    for (const auto& hook : copy) {
        // Checked against the live lists, so a hook removed earlier in this pass is skipped, while
        // one added during it waits for the next. The copy's shared pointer keeps a hook alive
        // while it removes itself.
        if (hook->call && IsRegistered(hook->id)) {
            Guard("frame hook", hook->call);
        }
    }
}

void Application::RunFlagHooks(const HookList& list, bool flag) {
    HookList copy = list;
    for (const auto& hook : copy) {
        if (hook->callFlag && IsRegistered(hook->id)) {
            Guard("application hook", [&] { hook->callFlag(flag); });
        }
    }
}

void Application::PostCompletion(std::function<void()> completion) {
    if (completion) {
        completions_.push_back(std::move(completion));
    }
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    // Stored before the hooks run, so a hook that repeats the call with the same value returns
    // early instead of recursing.
    paused_ = paused;
    RunFlagHooks(pauseHooks_, paused);
}

void Application::SetFocused(bool focused) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    RunFlagHooks(focusHooks_, focused);
}

}  // namespace diceboard::platform::app
