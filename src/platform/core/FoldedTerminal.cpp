/*
 * Log lines pass under the terminal's lock through folding and rate limiting, and what remains is
 * written to the descriptor or handed to an output function. After each line the text still held
 * back is formatted into one of two fixed buffers, so that a signal handler can write it without
 * locking or allocating. Live terminals register in a global table of slots, which the hooks for
 * exit, std::terminate and fatal signals walk. Those hooks are installed once, by the first
 * terminal made.
 */
#include "platform/core/FoldedTerminal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace diceboard::platform {
namespace {

constexpr std::size_t kSlots = 8;
std::array<std::atomic<FoldedTerminal*>, kSlots> terminals{};

// The signals that end the process at once: what a terminal holds back is written
// first, then the signal goes on to whatever handled it before.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
                                 SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction previousActions[NSIG];
std::terminate_handler previousTerminate = nullptr;

void OnFatalSignal(int signal, siginfo_t* info, void* /*context*/) {
    // The write below may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    FoldedTerminal::WriteHeldOfAll();
    // The earlier handler is put back first, so that the next delivery of this signal reaches it
    // and not this function again.
    sigaction(signal, &previousActions[signal], nullptr);
    errno = savedErrno;
    // A fault raised by the kernel comes again when the handler returns, as the faulting
    // instruction runs again; a signal sent (abort, kill) is sent again.
    if (info == nullptr || info->si_code <= 0) {
        raise(signal);
    }
}

void OnTerminate() {
    FoldedTerminal::WriteHeldOfAll();
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    // Reached when there was no earlier handler, or when it returned. The SIGABRT raised here
    // comes to OnFatalSignal, which finds the held text already taken.
    std::abort();
}

void InstallExitHooks() {
    // The initializer of a local static runs once, even when several threads make their first
    // terminal together.
    static const bool installed = [] {
        std::atexit([] { FoldedTerminal::FlushAll(); });
        previousTerminate = std::set_terminate(OnTerminate);
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        // SA_ONSTACK runs the handler on the thread's alternate stack where one is set, so it can
        // still run after a stack overflow.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int signal : kFatalSignals) {
            struct sigaction previous {};
            if (sigaction(signal, nullptr, &previous) != 0) {
                continue;
            }
            // A signal the program ignores stays ignored.
            if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) {
                continue;
            }
            // Saved before the handler goes in, since a signal may arrive right after that and
            // OnFatalSignal reads this entry.
            previousActions[signal] = previous;
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// write(2) may take only part: of 100 bytes it may accept 60, and the next round offers the other
// 40. An interrupted call is tried again; on another error the rest is dropped, as there is
// nowhere to report it.
void WriteAll(int fd, const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

FoldedTerminal::FoldedTerminal(int fd, Format format, bool limitSources)
    : fd_(fd), format_(std::move(format)), limitSources_(limitSources) {
    InstallExitHooks();
    for (auto& slot : terminals) {
        // A failed exchange stores the slot's present pointer in this variable, so it has to be
        // null again for each slot.
        FoldedTerminal* empty = nullptr;
        if (slot.compare_exchange_strong(empty, this)) {
            break;
        }
    }
}

FoldedTerminal::~FoldedTerminal() {
    {
        std::lock_guard lock(mutex_);
        // There is no caller to give a time here, so the last one seen is used.
        FlushLocked(lastNow_);
    }
    for (auto& slot : terminals) {
        FoldedTerminal* self = this;
        slot.compare_exchange_strong(self, nullptr);
    }
}

void FoldedTerminal::Write(LogLevel level, std::string_view text, const LogSource& source,
                           std::chrono::milliseconds now) {
    std::lock_guard lock(mutex_);
    Take({level, std::string(text)}, nullptr, source, now);
}

void FoldedTerminal::Echo(const LogLine& of, const LogSource& source, LogLevel level,
                          std::string_view text, std::chrono::milliseconds now) {
    std::lock_guard lock(mutex_);
    Take({level, std::string(text)}, &of, source, now);
}

// Call with mutex_ held. Folding comes before the rate limit, so a repeat of the current line
// costs its source nothing. A line the limit refuses does not start a run either: after A, a
// refused B and another A, the second A still folds into the first. An admitted line is written
// after the notice of its source's dropped lines and the count of the run it ends.
void FoldedTerminal::Take(LogLine line, const LogLine* echoOf, const LogSource& source,
                          std::chrono::milliseconds now) {
    lastNow_ = now;
    std::vector<LogLine> out;
    if (!repeats_.Fold(line, echoOf, now, out)) {
        int dropped = 0;
        if (!limitSources_ || rate_.Admit(source, now, dropped)) {
            if (dropped > 0) {
                out.push_back(SourceRate::DroppedLine(source, dropped));
            }
            repeats_.Start(std::move(line), echoOf, now, out);
        }
    }
    for (const LogLine& written : out) {
        Emit(written, now);
    }
    PublishHeld(now);
}

void FoldedTerminal::Emit(const LogLine& line, std::chrono::milliseconds now) {
    if (output_) {
        output_(line);
        return;
    }
    std::string bytes = format_(line, now);
    bytes += '\n';
    WriteAll(fd_, bytes.data(), bytes.size());
}

void FoldedTerminal::Flush(std::chrono::milliseconds now) {
    std::lock_guard lock(mutex_);
    FlushLocked(now);
}

// Call with mutex_ held. The publish at the end finds nothing held any more and empties the
// buffers, so that a later signal does not write the same counts again.
void FoldedTerminal::FlushLocked(std::chrono::milliseconds now) {
    if (auto held = repeats_.Flush()) {
        Emit(*held, now);
    }
    if (rate_.AnyUntold()) {
        for (const auto& [source, dropped] : rate_.Untold()) {
            Emit(SourceRate::DroppedLine(source, dropped), now);
        }
        rate_.ClearUntold();
    }
    PublishHeld(now);
}

FoldedTerminal::Output FoldedTerminal::SetOutput(Output output, std::chrono::milliseconds now) {
    std::lock_guard lock(mutex_);
    // The flush must come before the swap, so that counts of lines the old output received end
    // there. The fresh folding state then lets the first line to the new output be written in
    // full.
    FlushLocked(now);
    repeats_ = RepeatedLines{};
    rate_ = SourceRate{};
    Output previous = std::move(output_);
    output_ = std::move(output);
    return previous;
}

void FoldedTerminal::PublishHeld(std::chrono::milliseconds now) {
    auto count = repeats_.Held();
    auto untold = rate_.AnyUntold() ? rate_.Untold() : std::vector<std::pair<LogSource, int>>{};
    if (!count && untold.empty()) {
        if (anyHeld_) {
            held_[0].size = 0;
            held_[1].size = 0;
            anyHeld_ = false;
        }
        return;
    }
    // Lines meant for a test's output are never written to the descriptor.
    if (output_) {
        return;
    }
    std::string text;
    if (count) {
        text += format_(*count, now);
        text += '\n';
    }
    for (const auto& [source, dropped] : untold) {
        text += format_(SourceRate::DroppedLine(source, dropped), now);
        text += '\n';
    }
    // The handler may interrupt at any point here, so the text goes into the buffer that is not
    // published: with 0 published, buffer 1 is filled, its size is set, and only then does
    // published_ become 1. The old buffer is emptied last. Text beyond kHeldBytes is cut off.
    const int next = 1 - published_.load(std::memory_order_relaxed);
    Held& into = held_[next];
    const std::size_t size = text.size() < kHeldBytes ? text.size() : kHeldBytes;
    std::memcpy(into.bytes.data(), text.data(), size);
    into.size.store(size, std::memory_order_release);
    published_.store(next, std::memory_order_release);
    held_[1 - next].size.store(0, std::memory_order_release);
    anyHeld_ = true;
}

void FoldedTerminal::WriteHeld() noexcept {
    Held& held = held_[published_.load(std::memory_order_acquire)];
    // Taking the size and leaving zero in one step means that a second call finds nothing to
    // write.
    const std::size_t size = held.size.exchange(0, std::memory_order_acq_rel);
    WriteAll(fd_, held.bytes.data(), size);
}

// Takes no lock, because the interrupted thread may itself hold mutex_ and would then wait for
// ever.
void FoldedTerminal::WriteHeldOfAll() noexcept {
    for (auto& slot : terminals) {
        if (FoldedTerminal* terminal = slot.load(std::memory_order_acquire)) {
            terminal->WriteHeld();
        }
    }
}

void FoldedTerminal::FlushAll() {
    for (auto& slot : terminals) {
        if (FoldedTerminal* terminal = slot.load(std::memory_order_acquire)) {
            std::lock_guard lock(terminal->mutex_);
            terminal->FlushLocked(terminal->lastNow_);
        }
    }
}

}  // namespace diceboard::platform
