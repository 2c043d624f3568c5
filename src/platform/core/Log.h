#pragma once

#include <fmt/format.h>

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/LogFolding.h"

namespace diceboard::platform {

// A line as standard error shows it: the seconds since the program started, with
// three decimals, then the level and the text ("12.345 [Info] text").
std::string FormatLogLine(std::chrono::milliseconds sinceStart, LogLevel level,
                          std::string_view text);

// The place of a call, taken where the call is written: a default argument made by
// current() is the caller's file and line. (The clang of the fuzz build has no
// source_location of its library, so the compilers' own built-ins serve both.)
struct LogWhere {
    static constexpr LogWhere current(const char* file = __builtin_FILE(),
                                      unsigned line = __builtin_LINE()) noexcept {
        return LogWhere{file, line};
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

    const char* file_ = "";
    unsigned line_ = 0;
};

// A format string together with the place of the call that gives it: the source of
// the line, as the log limits each source's rate.
template <class... Args>
struct LogFormat {
    template <class S>
        requires std::convertible_to<const S&, std::string_view>
    consteval LogFormat(const S& text, LogWhere where = LogWhere::current())
        : format(text), where(where) {}

    fmt::format_string<Args...> format;
    LogWhere where;
};
template <class... Args>
using LogFormatOf = LogFormat<std::type_identity_t<Args>...>;

// The engine's own log: always written, whatever the game's Logger switch says.
// Every text is made one terminal-safe line first (LogText: control bytes escaped,
// cut at kMaxLogText). Lines go to standard error unless a sink is installed; there
// a run of equal lines is written once and counted (RepeatedLines), and each source
// (the place of the call) writes no more than its share a second (SourceRate): a
// peer that makes the client fail on every frame cannot fill the disk. What is held
// back is written at every way out of the process that can still write (exit,
// std::terminate, a fatal signal). Sinks and observers get every line, with the level
// and the text without the time. Safe from any thread, since the SDK's error-report
// hook may log from the thread that failed.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using Where = LogWhere;

    static void Write(LogLevel level, std::string_view text, Where where = Where::current());
    static void Info(std::string_view text, Where where = Where::current()) {
        Write(LogLevel::Info, text, where);
    }
    static void Warning(std::string_view text, Where where = Where::current()) {
        Write(LogLevel::Warning, text, where);
    }
    static void Error(std::string_view text, Where where = Where::current()) {
        Write(LogLevel::Error, text, where);
    }

    template <class... Args>
    static void Infof(LogFormatOf<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f.format, std::forward<Args>(args)...), f.where);
    }
    template <class... Args>
    static void Warningf(LogFormatOf<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f.format, std::forward<Args>(args)...), f.where);
    }
    template <class... Args>
    static void Errorf(LogFormatOf<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f.format, std::forward<Args>(args)...), f.where);
    }

    // Replaces the sink; an empty sink restores standard error. Returns the old one.
    static Sink SetSink(Sink sink);

    // Observers see every line after the sink (the SDK bridge forwards errors).
    // They are called on the logging thread and must not log themselves.
    using ObserverId = int;
    static ObserverId AddObserver(Sink observer);
    static void RemoveObserver(ObserverId id);

    // A line as an observer was given it, to answer later with Echo().
    struct Observed {
        LogLine line;
        LogSource source;
    };
    // While observers run on this thread, the line they are given; none otherwise.
    static std::optional<Observed> Observing();
    // A line that echoes an observed one (the SDK stand-in's report of an error): folded
    // with it on the terminal, so that a run of one error stays one run, and counted
    // against the same source.
    static void Echo(const Observed& of, LogLevel level, std::string_view text);

    // The time the terminal's lines carry and its windows count by (tests step it); an
    // empty clock restores the steady clock since the program started.
    using Clock = std::function<std::chrono::milliseconds()>;
    static void SetClock(Clock clock);

    // What is held back from the terminal, written now.
    static void Flush();

    // The lines the terminal writes go to `output` instead of standard error, even
    // while a sink is installed; an empty one restores standard error. For tests.
    static Sink SetTerminalOutput(Sink output);
};

// Captures every line written while it lives, and what the terminal would have
// written of them; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // The terminal's lines: runs folded, sources limited.
    std::vector<LogLine> Written() const;
    // True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

  private:
    struct State;
    std::shared_ptr<State> state_;
    Log::Sink previous_;
    Log::Sink previousTerminal_;
};

}  // namespace diceboard::platform
