#pragma once

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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
// Every text is made one terminal-safe line first (LogText: control bytes escaped,
// cut at kMaxLogText). Lines go to standard error unless a sink is installed; there
// a run of equal lines is written once and counted (RepeatedLines). Sinks and
// observers get every line, with the level and the text without the time. Safe from
// any thread, since the SDK's error-report hook may log from the thread that failed.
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

// What reaches a terminal of a run of equal lines (same level and text): the first at
// once; the others are counted, and the count goes out as the line's text with
// " [repeated N more times]" once a second at most and before the next other line.
// A burst of one failure (a frame after frame that does not decode) then takes a line a
// second, not a line a frame. Times are the caller's, from any fixed origin.
class RepeatedLines {
  public:
    static constexpr std::chrono::milliseconds kWindow{1000};

    // The lines to write now for this one (none, or one, or a count and this line).
    std::vector<LogLine> Take(LogLevel level, std::string text, std::chrono::milliseconds now);
    // The count still held back, as a line; none when nothing is held back.
    std::optional<LogLine> Flush();

  private:
    std::optional<LogLine> Repeats();

    LogLine last_{LogLevel::Info, {}};
    bool any_ = false;
    int repeats_ = 0;
    std::chrono::milliseconds since_{0};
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
