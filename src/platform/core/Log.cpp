/*
 * Each line is first made terminal-safe, then goes under one mutex to the sink, the terminal and
 * the observers, in that order. All shared state sits in a single LogState, built during start-up
 * and kept until the process ends. The mutex is not recursive and is held while sinks and
 * observers run, so they must not call back into the functions that lock it. LogCapture installs
 * itself as both sink and terminal output, and puts back what it found when destroyed.
 */
#include "platform/core/Log.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/FoldedTerminal.h"
#include "platform/core/TerminalText.h"

namespace diceboard::platform {
namespace {

std::chrono::milliseconds SteadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    Log::Sink terminalOutput;
    std::map<Log::ObserverId, Log::Sink> observers;
    Log::ObserverId nextObserver = 1;
    std::chrono::milliseconds start = SteadyNow();
    Log::Clock clock;
    // Standard error; its line times count from `start`, read when the line is made.
    FoldedTerminal terminal{STDERR_FILENO,
                            [](const LogLine& line, std::chrono::milliseconds now) {
                                return FormatLogLine(now, line.level, line.text);
                            },
                            true};

    // A set clock's value is used as it is; `start` is subtracted only from the steady clock.
    std::chrono::milliseconds Now() const { return clock ? clock() : SteadyNow() - start; }
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may outlive statics
    return *state;
}

// Made while the program starts, so line times count from then, not from the first line.
[[maybe_unused]] const LogState& kStarted = State();

// Points at a local of the Write or Echo now running on this thread, so it is valid only during
// the observer calls. Observing() therefore hands out a copy.
thread_local const Log::Observed* observing = nullptr;

LogSource SourceOf(const LogWhere& where) {
    return {where.file_name(), where.line()};
}

// Whether the terminal's lines are written (or captured) under the current sink.
bool TerminalWrites(const LogState& state) {
    // With no sink the terminal writes. A sink alone silences it, but a sink together with a
    // terminal output leaves both receiving lines.
    return !state.sink || state.terminalOutput;
}

void CallObservers(LogState& state, const Log::Observed& line) {
    const Log::Observed* outer = observing;
    observing = &line;
    for (auto& [id, observer] : state.observers) {
        observer(line.line.level, line.line.text);
    }
    observing = outer;
}

}  // namespace

std::string FormatLogLine(std::chrono::milliseconds sinceStart, LogLevel level,
                          std::string_view text) {
    auto ms = sinceStart.count();
    // The padding keeps the decimals right: 12034 ms gives "12.034", not "12.34".
    return fmt::format("{}.{:03} [{}] {}", ms / 1000, ms % 1000, LogLevelName(level), text);
}

void Log::Write(LogLevel level, std::string_view raw, Where where) {
    // Built before the lock is taken, so that preparing the text does not hold up other threads.
    const Observed line{{level, LogText(raw)}, SourceOf(where)};
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, line.line.text);
    }
    if (TerminalWrites(state)) {
        // The time is read under the lock, so the terminal gets times in the same order as its
        // lines.
        state.terminal.Write(level, line.line.text, line.source, state.Now());
    }
    if (!state.observers.empty()) {
        CallObservers(state, line);
    }
}

// Needs no lock, as the pointer belongs to this thread. It could not take one: during observer
// calls this thread already holds the mutex.
std::optional<Log::Observed> Log::Observing() {
    if (observing == nullptr) {
        return std::nullopt;
    }
    return *observing;
}

void Log::Echo(const Observed& of, LogLevel level, std::string_view raw) {
    // The echo carries the source of the line it answers. With the place of the echoing call
    // instead, echoes of unrelated lines would all share one rate limit.
    const Observed line{{level, LogText(raw)}, of.source};
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, line.line.text);
    }
    if (TerminalWrites(state)) {
        state.terminal.Echo(of.line, of.source, level, line.line.text, state.Now());
    }
    if (!state.observers.empty()) {
        CallObservers(state, line);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

Log::ObserverId Log::AddObserver(Sink observer) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids are handed out in rising order and the map is sorted by id, so observers are called in
    // the order they were added.
    ObserverId id = state.nextObserver++;
    state.observers.emplace(id, std::move(observer));
    return id;
}

void Log::RemoveObserver(ObserverId id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.observers.erase(id);
}

void Log::SetClock(Clock clock) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.clock = std::move(clock);
}

void Log::Flush() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.terminal.Flush(state.Now());
}

Log::Sink Log::SetTerminalOutput(Sink output) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    FoldedTerminal::Output to;
    // An empty sink must become an empty Output. Wrapped in the lambda it would count as set, and
    // calling it would throw.
    if (output) {
        to = [output](const LogLine& line) { output(line.level, line.text); };
    }
    // This first flushes held counts to the old output. The Output it returns is dropped, since
    // callers get back the Sink kept in terminalOutput.
    state.terminal.SetOutput(std::move(to), state.Now());
    Sink previous = std::move(state.terminalOutput);
    state.terminalOutput = std::move(output);
    return previous;
}

// Shared with the two installed functions, so it lives as long as a copy of either does. `lines`
// is filled by the sink, `written` by the terminal output.
struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    std::vector<LogLine> written;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    previous_ = Log::SetSink([state = state_](LogLevel level, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back({level, std::string(text)});
    });
    previousTerminal_ =
        Log::SetTerminalOutput([state = state_](LogLevel level, std::string_view text) {
            std::lock_guard lock(state->mutex);
            state->written.push_back({level, std::string(text)});
        });
}

// Counts still held are flushed into this capture before its output is replaced. Nested captures
// must end in the reverse order of their making, since each puts back what it found.
LogCapture::~LogCapture() {
    Log::SetTerminalOutput(std::move(previousTerminal_));
    Log::SetSink(std::move(previous_));
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<LogLine> LogCapture::Written() const {
    std::lock_guard lock(state_->mutex);
    return state_->written;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
// matches every line.
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (const LogLine& line : state_->lines) {
        if (line.text.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace diceboard::platform
