#pragma once

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard::platform {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// A line as standard error shows it: the seconds since the program started, with
// three decimals, then the level and the text ("12.345 [Info] text").
std::string FormatLogLine(std::chrono::milliseconds sinceStart, LogLevel level,
                          std::string_view text);

// The engine's own log: always written, whatever the game's Logger switch says.
// Lines go to standard error unless a sink is installed; sinks and observers get
// the level and the text without the time. Safe from any thread, since the SDK's
// error-report hook may log from the thread that failed.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }

    // Replaces the sink; an empty sink restores standard error. Returns the old one.
    static Sink SetSink(Sink sink);

    // Observers see every line after the sink (the SDK bridge forwards errors).
    // They are called on the logging thread and must not log themselves.
    using ObserverId = int;
    static ObserverId AddObserver(Sink observer);
    static void RemoveObserver(ObserverId id);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Captures every line written while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

  private:
    struct State;
    std::shared_ptr<State> state_;
    Log::Sink previous_;
};

}  // namespace diceboard::platform
