#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Clock.h"

namespace diceboard::platform::app {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

// The per-frame phases of the engine, run in this order after the UI tick.
enum class FramePhase { FixedUpdate, Update, LateUpdate };

// The one main thread and its frame loop. A frame (RunFrame):
//   1. network and HTTP completions (IoContext::Main().Poll()),
//   2. completions posted before this frame (asset and scene loads),
//   3. the UI tick hook with the real frame time,
//   4. the per-frame hooks with scaled time: FixedUpdate steps, Update, LateUpdate,
//   5. the quit hooks, once, at the end of the frame in which Quit() was asked for.
// All times are read through the clock, so tests step frames on a ManualClock.
class Application {
  public:
    using HookId = std::uint64_t;

    static Application& Instance();

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Installs the clock and starts the time base again: times, frame count and
    // the fixed-step remainder go back to 0. The default is a SteadyClock.
    void SetClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }

    // ---- time --------------------------------------------------------------
    double timeScale() const { return timeScale_; }
    void set_timeScale(double scale);
    int targetFrameRate() const { return targetFrameRate_; }
    // 0 or less: no frame-rate limit in Run().
    void set_targetFrameRate(int fps) { targetFrameRate_ = fps; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    // The phone's "screen never sleeps" switch; a headless client only records it.
    bool neverSleep = false;
    void set_fixedDeltaTime(double seconds);

    // Scaled game time: since the clock was installed, and of the current frame.
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    // Frame time without the time scale.
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Read from the clock at the moment of the call.
    double realtimeSinceStartup() const;
    // Frames started since the clock was installed (1 during the first frame).
    std::int64_t frameCount() const { return frameCount_; }

    // ---- wall clock, through the same clock ---------------------------------
    // Local now in 100-ns ticks since 0001-01-01 00:00.
    std::int64_t LocalNowTicks() const;
    // UTC seconds, and milliseconds, since 1970-01-01.
    std::int64_t UtcNowSeconds() const;
    std::int64_t UtcNowMilliseconds() const;
    std::int64_t UtcOffsetSeconds() const;
    // Milliseconds of monotonic time (the system tick counter).
    std::int64_t TickCount() const;

    // ---- frames ------------------------------------------------------------
    void RunFrame();

    // The UI toolkit's tick (timers, tweens, transitions): called once a frame
    // with the real frame time in seconds. One hook; a new one replaces it.
    void SetUiTickHook(std::function<void(double)> hook) { uiTickHook_ = std::move(hook); }

    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    HookId AddPauseHook(std::function<void(bool paused)> hook);
    HookId AddFocusHook(std::function<void(bool focused)> hook);
    HookId AddQuitHook(std::function<void()> hook);
    void RemoveHook(HookId id);

    // Runs `completion` on the main thread in step 2 of the next frame (a
    // completion posted during step 2 waits for the frame after).
    void PostCompletion(std::function<void()> completion);

    void SetPaused(bool paused);
    bool isPaused() const { return paused_; }
    void SetFocused(bool focused);
    bool isFocused() const { return focused_; }

    // ---- run loop ----------------------------------------------------------
    // Runs frames until Quit(), waiting on the clock to keep the frame rate.
    void Run();
    // Asks the loop to stop after the current frame; safe from any thread.
    void Quit() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }
    bool hasQuit() const { return quitDone_; }

    // ---- identity ----------------------------------------------------------
    const std::string& identifier() const { return identifier_; }
    void set_identifier(std::string v) { identifier_ = std::move(v); }
    const std::string& version() const { return version_; }
    void set_version(std::string v) { version_ = std::move(v); }
    RuntimePlatform platform() const { return platform_; }
    void set_platform(RuntimePlatform p) { platform_ = p; }
    const std::string& deviceUniqueIdentifier() const { return deviceUniqueIdentifier_; }
    void set_deviceUniqueIdentifier(std::string v) { deviceUniqueIdentifier_ = std::move(v); }
    const std::string& deviceModel() const { return deviceModel_; }
    void set_deviceModel(std::string v) { deviceModel_ = std::move(v); }
    // Where stored settings and downloads live.
    const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
    void set_persistentDataPath(std::filesystem::path p) { persistentDataPath_ = std::move(p); }

  private:
    struct Hook {
        HookId id;
        std::function<void()> call;
        std::function<void(bool)> callFlag;
    };
    using HookList = std::vector<std::shared_ptr<Hook>>;

    HookId AddHook(HookList& list, std::function<void()> call, std::function<void(bool)> flag);
    void RunHooks(const HookList& list);
    void RunFlagHooks(const HookList& list, bool flag);
    bool IsRegistered(HookId id) const;

    std::shared_ptr<Clock> clock_;
    std::chrono::nanoseconds start_{0};
    std::chrono::nanoseconds lastFrame_{0};

    double timeScale_ = 1.0;
    int targetFrameRate_ = 60;
    double fixedDeltaTime_ = 0.02;
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double fixedRemainder_ = 0.0;
    std::int64_t frameCount_ = 0;

    std::function<void(double)> uiTickHook_;
    HookList fixedHooks_;
    HookList updateHooks_;
    HookList lateHooks_;
    HookList pauseHooks_;
    HookList focusHooks_;
    HookList quitHooks_;
    HookId nextHook_ = 1;
    std::vector<std::function<void()>> completions_;

    bool paused_ = false;
    bool focused_ = true;
    std::atomic<bool> quitRequested_{false};
    bool quitDone_ = false;

    std::string identifier_ = "diceboard";
    std::string version_ = "1.0.0";
    RuntimePlatform platform_ = RuntimePlatform::Android;
    std::string deviceUniqueIdentifier_;
    std::string deviceModel_ = "headless";
    std::filesystem::path persistentDataPath_ = ".";
};

}  // namespace diceboard::platform::app
