#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace diceboard::platform {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::map<Log::ObserverId, Log::Sink> observers;
    Log::ObserverId nextObserver = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may outlive statics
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

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, text);
    } else {
        auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - state.start);
        std::string line = FormatLogLine(since, level, text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    for (auto& [id, observer] : state.observers) {
        observer(level, text);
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
