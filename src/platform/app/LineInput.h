#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace diceboard::platform::app {

// Lines from a file or standard input, read on a thread of their own so that a
// reader waiting for the next line never stalls the frame loop. The main thread
// takes what has arrived with Next().
class LineInput {
  public:
    // "-" reads standard input. A file that cannot be opened gives no lines and
    // reports AtEnd() at once; error() tells why.
    explicit LineInput(const std::string& source);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;

    // The next line that has arrived, without its line end; nothing when none is waiting.
    std::optional<std::string> Next();
    // True once the source has ended and every line has been taken.
    bool AtEnd();
    const std::string& error() const { return error_; }

  private:
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::string error_;
    std::thread reader_;
};

}  // namespace diceboard::platform::app
