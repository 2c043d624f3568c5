/*
 * Two independent filters keep the log short. RepeatedLines remembers the last line that started a
 * run and counts its repeats; SourceRate gives each source a credit that grows with time and is
 * spent by lines. Neither locks, so callers must serialize their calls. A line is offered to Fold
 * first, and Start is called only if Fold returns false.
 */
#include "platform/core/LogFolding.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/TerminalText.h"

namespace diceboard::platform {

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

std::vector<LogLine> RepeatedLines::Take(LogLevel level, std::string text,
                                         std::chrono::milliseconds now) {
    std::vector<LogLine> out;
    LogLine line{level, std::move(text)};
    if (!Fold(line, nullptr, now, out)) {
        Start(std::move(line), nullptr, now, out);
    }
    return out;
}

bool RepeatedLines::Fold(const LogLine& line, const LogLine* echoOf,
                         std::chrono::milliseconds now, std::vector<LogLine>& out) {
    if (!any_) {
        return false;
    }
    if (echoOf != nullptr) {
        // Its line's repeat has been counted: the echo adds nothing to the run.
        return *echoOf == last_ && echo_ == line.text;
    }
    if (line != last_) {
        return false;
    }
    ++repeats_;
    if (now - since_ >= kWindow) {
        // The repeat just counted makes Flush return a line here, so the dereference holds.
        out.push_back(*Flush());
        since_ = now;
    }
    return true;
}

void RepeatedLines::Start(LogLine line, const LogLine* echoOf, std::chrono::milliseconds now,
                          std::vector<LogLine>& out) {
    // An echo leaves last_ in place, so the run goes on. For A, its echo, A and the echo again,
    // the first two are written, the second A counts as one repeat and the last echo is swallowed.
    if (any_ && echoOf != nullptr && *echoOf == last_) {
        echo_ = line.text;
        out.push_back(std::move(line));
        return;
    }
    // The old run's count goes out before the line that ends it, while last_ still holds the old
    // text.
    if (auto held = Flush()) {
        out.push_back(std::move(*held));
    }
    out.push_back(line);
    last_ = std::move(line);
    echo_.reset();
    any_ = true;
    since_ = now;
}

std::optional<LogLine> RepeatedLines::Flush() {
    auto held = Held();
    repeats_ = 0;
    return held;
}

// The first showing is not counted: a line seen four times gives "[repeated 3 more times]".
std::optional<LogLine> RepeatedLines::Held() const {
    if (repeats_ == 0) {
        return std::nullopt;
    }
    return LogLine{last_.level,
                   FitLogText(last_.text, fmt::format(" [repeated {} more {}]", repeats_,
                                                      repeats_ == 1 ? "time" : "times"))};
}

bool SourceRate::Admit(const LogSource& source, std::chrono::milliseconds now, int& dropped) {
    dropped = 0;
    auto [at, made] = sources_.try_emplace(source);
    State& state = at->second;
    if (made) {
        state.since = now;
    } else if (now > state.since) {
        // Credit grows by the time passed, up to kFull, so a long silence earns no more than that.
        // A time that does not advance adds nothing.
        state.credit = std::min(kFull, state.credit + (now - state.since));
        state.since = now;
    }
    if (state.credit < kCost) {
        // untold_ counts sources, not lines. Three refusals in a row from one source raise it by
        // one and `dropped` to 3; the next admitted line reports the 3 and lowers untold_ again.
        untold_ += state.dropped == 0 ? 1 : 0;
        ++state.dropped;
        return false;
    }
    state.credit -= kCost;
    dropped = state.dropped;
    untold_ -= dropped > 0 ? 1 : 0;
    state.dropped = 0;
    return true;
}

std::vector<std::pair<LogSource, int>> SourceRate::Untold() const {
    std::vector<std::pair<LogSource, int>> out;
    for (const auto& [source, state] : sources_) {
        if (state.dropped > 0) {
            out.emplace_back(source, state.dropped);
        }
    }
    return out;
}

// Credit is left alone, so a flush does not let a source write sooner.
void SourceRate::ClearUntold() {
    if (untold_ == 0) {
        return;
    }
    for (auto& [source, state] : sources_) {
        state.dropped = 0;
    }
    untold_ = 0;
}

LogLine SourceRate::DroppedLine(const LogSource& source, int dropped) {
    std::string_view file = source.file;
    if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    return {LogLevel::Warning,
            LogText(fmt::format("[Log] {} {} from {}:{} dropped (more than {} a second)", dropped,
                                dropped == 1 ? "line" : "lines", file, source.line, kPerSecond))};
}

}  // namespace diceboard::platform
