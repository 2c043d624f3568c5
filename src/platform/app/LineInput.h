#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace diceboard::platform::app {

// One line of the input, without its line end ("\n" or "\r\n").
struct InputLine {
    // Counted from 1.
    std::size_t number = 0;
    // Empty when the line was too long.
    std::string text;
    // Longer than the limit: its bytes were skipped, never held; it is the last line.
    bool tooLong = false;
};

// Lines from a file or standard input, read on a thread of their own so that a
// reader waiting for the next line never stalls the frame loop. The main thread
// takes what has arrived with Next(). Memory and work stay bounded whatever the
// input: a line is held up to the limit only, a line past the limit is handed on as
// too long and ends the input there (nothing after it is read), and the reader
// pauses while a few lines wait to be taken.
class LineInput {
  public:
    static constexpr std::size_t kMaxLine = 64 * 1024;
    // Lines read ahead of the taker; the reader waits while this many are untaken.
    static constexpr std::size_t kReadAhead = 64;

    // "-" reads standard input. A source that cannot be read (missing, a
    // directory, no permission) gives no lines and reports AtEnd() at once;
    // error() tells why.
    explicit LineInput(const std::string& source, std::size_t maxLine = kMaxLine);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

    // The next line that has arrived; nothing when none is waiting.
    std::optional<InputLine> Next();
    // True once the source has ended and every line has been taken.
    bool AtEnd();
    // Lines that have arrived and wait to be taken.
    std::size_t waiting();
    const std::string& error() const { return error_; }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable taken;
        std::deque<InputLine> lines;
        bool ended = false;
        bool stop = false;
        int fd = -1;
        bool ownsFd = false;
        ~Shared();
    };
    static void Read(Shared& shared, std::size_t maxLine);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::string error_;
    std::thread reader_;
};

}  // namespace diceboard::platform::app
