#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/TerminalText.h"

namespace diceboard::platform {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::map<Log::ObserverId, Log::Sink> observers;
    Log::ObserverId nextObserver = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    RepeatedLines repeats;  // of standard error
};

void WriteStandardError(const LogState& state, const LogLine& line) {
    auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - state.start);
    std::string out = FormatLogLine(since, line.level, line.text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

LogState& State() {
    static LogState* state = [] {
        auto* made = new LogState();  // never destroyed: logging may outlive statics
        // A count still held back at the end is written then.
        std::atexit([] {
            LogState& s = State();
            std::lock_guard lock(s.mutex);
            if (auto held = s.repeats.Flush()) {
                WriteStandardError(s, *held);
            }
        });
        return made;
    }();
    return *state;
}

// Made while the program starts, so line times count from then, not from the first line.
[[maybe_unused]] const LogState& kStarted = State();

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "?";
}

std::string FormatLogLine(std::chrono::milliseconds sinceStart, LogLevel level,
                          std::string_view text) {
    auto ms = sinceStart.count();
    return fmt::format("{}.{:03} [{}] {}", ms / 1000, ms % 1000, LogLevelName(level), text);
}

void Log::Write(LogLevel level, std::string_view raw) {
    const std::string text = LogText(raw);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, text);
    } else {
        auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - state.start);
        for (const LogLine& line : state.repeats.Take(level, text, now)) {
            WriteStandardError(state, line);
        }
    }
    for (auto& [id, observer] : state.observers) {
        observer(level, text);
    }
}

std::vector<LogLine> RepeatedLines::Take(LogLevel level, std::string text,
                                         std::chrono::milliseconds now) {
    std::vector<LogLine> out;
    if (any_ && level == last_.level && text == last_.text) {
        ++repeats_;
        if (now - since_ >= kWindow) {
            out.push_back(*Repeats());
            since_ = now;
        }
        return out;
    }
    if (auto held = Repeats()) {
        out.push_back(std::move(*held));
    }
    out.push_back({level, text});
    last_ = {level, std::move(text)};
    any_ = true;
    since_ = now;
    return out;
}

std::optional<LogLine> RepeatedLines::Flush() {
    return Repeats();
}

std::optional<LogLine> RepeatedLines::Repeats() {
    if (repeats_ == 0) {
        return std::nullopt;
    }
    LogLine line{last_.level, fmt::format("{} [repeated {} more {}]", last_.text, repeats_,
                                          repeats_ == 1 ? "time" : "times")};
    repeats_ = 0;
    return line;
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
    ObserverId id = state.nextObserver++;
    state.observers.emplace(id, std::move(observer));
    return id;
}

void Log::RemoveObserver(ObserverId id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.observers.erase(id);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    previous_ = Log::SetSink([state = state_](LogLevel level, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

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
