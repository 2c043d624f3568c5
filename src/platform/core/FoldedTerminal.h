#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/LogFolding.h"

namespace diceboard::platform {

// A terminal that log lines are written to (a file descriptor, standard error as a
// rule): runs of equal lines folded (RepeatedLines), and, when asked, each source
// limited in rate (SourceRate). What it holds back (a count not yet written) is kept
// formatted as well, so that every way out of the process can still write it: a
// normal exit, std::terminate, and the fatal signals, whose handler writes only with
// write(2). Texts come in already made safe (LogText). Safe from any thread.
class FoldedTerminal {
  public:
    // One line as written, without its line end; `now` is the time of the write.
    using Format = std::function<std::string(const LogLine& line, std::chrono::milliseconds now)>;
    // Where the lines go instead of the descriptor (tests).
    using Output = std::function<void(const LogLine&)>;

    FoldedTerminal(int fd, Format format, bool limitSources);
    ~FoldedTerminal();
    FoldedTerminal(const FoldedTerminal&) = delete;
    FoldedTerminal& operator=(const FoldedTerminal&) = delete;

    void Write(LogLevel level, std::string_view text, const LogSource& source,
               std::chrono::milliseconds now);
    // A line that echoes the earlier line `of` of `source`: folded with it (RepeatedLines)
    // and counted against the same source.
    void Echo(const LogLine& of, const LogSource& source, LogLevel level, std::string_view text,
              std::chrono::milliseconds now);
    // What is held back, written now.
    void Flush(std::chrono::milliseconds now);

    // Lines go to `output` (to the descriptor again when empty) from now on, after what
    // was held back went to the old one; the new one starts without a run. Returns the
    // old one.
    Output SetOutput(Output output, std::chrono::milliseconds now);

    // Writes what every live terminal holds back, with write(2) and nothing else: for a
    // signal handler. Each held line is written once, by this or by Flush.
    static void WriteHeldOfAll() noexcept;
    // The same, with the terminals' locks: at exit.
    static void FlushAll();

  private:
    static constexpr std::size_t kHeldBytes = 16 * 1024;
    struct Held {
        std::array<char, kHeldBytes> bytes{};
        std::atomic<std::size_t> size{0};
    };

    void Take(LogLine line, const LogLine* echoOf, const LogSource& source,
              std::chrono::milliseconds now);
    void Emit(const LogLine& line, std::chrono::milliseconds now);
    void FlushLocked(std::chrono::milliseconds now);
    void PublishHeld(std::chrono::milliseconds now);
    void WriteHeld() noexcept;

    const int fd_;
    const Format format_;
    const bool limitSources_;
    std::mutex mutex_;
    Output output_;
    RepeatedLines repeats_;
    SourceRate rate_;
    std::chrono::milliseconds lastNow_{0};
    // Two buffers, so that a signal handler always finds a whole one: the next is
    // filled while the other stays published.
    std::array<Held, 2> held_;
    std::atomic<int> published_{0};
    bool anyHeld_ = false;
};

}  // namespace diceboard::platform
