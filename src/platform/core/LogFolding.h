#pragma once

#include <chrono>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard::platform {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

// Where a line comes from: the file and line of the call that wrote it.
struct LogSource {
    std::string_view file;
    unsigned line = 0;

    auto operator<=>(const LogSource&) const = default;
};

// What reaches a terminal of a run of equal lines (same level and text): the first at
// once; the others are counted, and the count goes out as the line's text with
// " [repeated N more times]" once a second at most and before the next other line.
// A burst of one failure (a frame after frame that does not decode) then takes a line a
// second, not a line a frame. A line may echo another (the SDK's report of an error
// line): the first echo of a run's line is written, and later equal echoes of it are
// folded into the run, so that a line and its echo coming in turn still make one run.
// Times are the caller's, from any fixed origin.
class RepeatedLines {
  public:
    static constexpr std::chrono::milliseconds kWindow{1000};

    // The lines to write now for this one (none, or one, or a count and this line).
    std::vector<LogLine> Take(LogLevel level, std::string text, std::chrono::milliseconds now);

    // The two steps of Take, for a writer that decides between them whether the line
    // goes out at all. Fold: when the line continues the run (a repeat of its line, or
    // of its echo when `echoOf` is that line), counts it, adds the count to `out` when
    // it is due, and returns true. Start: the line goes out: the run's held count first
    // unless the line echoes the run's line, then the line itself.
    bool Fold(const LogLine& line, const LogLine* echoOf, std::chrono::milliseconds now,
              std::vector<LogLine>& out);
    void Start(LogLine line, const LogLine* echoOf, std::chrono::milliseconds now,
               std::vector<LogLine>& out);

    // The count still held back, as a line; none when nothing is held back.
    std::optional<LogLine> Flush();
    // The same without taking it.
    std::optional<LogLine> Held() const;

  private:
    LogLine last_{LogLevel::Info, {}};
    std::optional<std::string> echo_;  // the first echo of last_, once written
    bool any_ = false;
    int repeats_ = 0;
    std::chrono::milliseconds since_{0};
};

// How many lines each source may write: a burst of kBurst at once, then kPerSecond a
// second (a bucket that fills again at that pace). What it writes beyond is dropped and
// counted, and the count is told before the source's next line that goes out (or when
// the log is flushed).
class SourceRate {
  public:
    static constexpr int kBurst = 50;
    static constexpr int kPerSecond = 10;

    // Whether a line of `source` may go out at `now`. When it may after lines of the
    // source were dropped, `dropped` says how many (and they count as told).
    bool Admit(const LogSource& source, std::chrono::milliseconds now, int& dropped);
    // The sources with dropped lines not yet told, with their counts.
    std::vector<std::pair<LogSource, int>> Untold() const;
    bool AnyUntold() const { return untold_ > 0; }
    void ClearUntold();

    // The line that tells of `dropped` lines of `source`.
    static LogLine DroppedLine(const LogSource& source, int dropped);

  private:
    // A line costs kCost of credit; credit comes back with time, up to kBurst lines.
    static constexpr std::chrono::milliseconds kCost{1000 / kPerSecond};
    static constexpr std::chrono::milliseconds kFull{kBurst * kCost};
    struct State {
        std::chrono::milliseconds credit = kFull;
        std::chrono::milliseconds since{0};
        int dropped = 0;
    };
    std::map<LogSource, State> sources_;
    int untold_ = 0;  // sources with drops not yet told
};

}  // namespace diceboard::platform
