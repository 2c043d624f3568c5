/*
 * A reader thread cuts the source into lines and queues them in Shared, while the owner takes them
 * with Next() and does not wait for input. The mutex guards the queue and the two flags; the
 * descriptor is set before the thread starts and is read without it. When the queue is full the
 * reader sleeps on the condition variable until Next() or the destructor wakes it. Both sides hold
 * Shared by shared_ptr, so whichever lets go last closes an owned descriptor.
 */
#include "platform/app/LineInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace diceboard::platform::app {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

LineInput::Shared::~Shared() {
    // Standard input is not owned, so descriptor 0 stays open.
    if (ownsFd && fd >= 0) {
        ::close(fd);
    }
}

LineInput::LineInput(const std::string& source, std::size_t maxLine) {
    int fd = 0;
    if (source != "-") {
        fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error_ = "cannot read " + source + ": " + std::strerror(errno);
            shared_->ended = true;
            return;
        }
        // Set before the directory check, so that the return there also leads to the file being
        // closed.
        shared_->ownsFd = true;
    }
    shared_->fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        error_ = "cannot read " + source + ": it is a directory";
        shared_->ended = true;
        return;
    }
    auto shared = shared_;
    reader_ = std::thread([shared, maxLine] { Read(*shared, maxLine); });
}

LineInput::~LineInput() {
    if (!reader_.joinable()) {
        return;
    }
    bool ended;
    {
        std::lock_guard lock(shared_->mutex);
        // Changed under the mutex, or the reader could test the flag, miss the notify and sleep
        // on.
        shared_->stop = true;
        ended = shared_->ended;
    }
    shared_->taken.notify_all();
    if (ended) {
        // `ended` is the reader's last write to the shared state, so this join is short.
        reader_.join();
    } else {
        // Possibly blocked on a read that may never return (a terminal): the thread
        // holds the shared state, and with it the descriptor, alive by itself.
        reader_.detach();
    }
}

void LineInput::Read(Shared& shared, std::size_t maxLine) {
    std::vector<char> chunk(kChunk);
    std::string current;
    bool tooLong = false;
    std::size_t number = 0;

    // False once the owner has gone, and after a line past the bound: the last one.
    auto emit = [&]() {
        InputLine line;
        line.number = ++number;
        if (!tooLong && !current.empty() && current.back() == '\r') {
            current.pop_back();
        }
        // With maxLine 4, "abcd\r" has lost its "\r" by now and fits; "abcde" was also held but is
        // too long.
        line.tooLong = tooLong || current.size() > maxLine;
        if (!line.tooLong) {
            line.text = std::move(current);
        }
        // A moved-from string has no promised content, so it is emptied before the next line.
        current.clear();
        tooLong = false;
        std::unique_lock lock(shared.mutex);
        shared.taken.wait(lock, [&] { return shared.stop || shared.lines.size() < kReadAhead; });
        if (shared.stop) {
            return false;
        }
        const bool last = line.tooLong;
        shared.lines.push_back(std::move(line));
        return !last;
    };
    // One byte over the limit is kept so that a "\r" before the "\n" does not count.
    auto append = [&](const char* data, std::size_t size) {
        if (tooLong) {
            return;
        }
        if (current.size() + size > maxLine + 1) {
            tooLong = true;
            // clear() could keep the buffer; the swap releases it.
            std::string().swap(current);
            return;
        }
        current.append(data, size);
    };

    auto run = [&] {
        bool open = true;
        while (open) {
            ssize_t n = ::read(shared.fd, chunk.data(), chunk.size());
            // A signal interrupted the read before data came, which is no end of input.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                Log::Errorf("[Input] reading stopped: {}", std::strerror(errno));
            }
            if (n <= 0) {
                // A last line without "\n" still counts; input ending in "\n" adds no empty line.
                if (!current.empty() || tooLong) {
                    emit();
                }
                return;
            }
            const char* data = chunk.data();
            std::size_t size = static_cast<std::size_t>(n);
            while (size > 0) {
                const char* newline = static_cast<const char*>(std::memchr(data, '\n', size));
                auto length = newline == nullptr ? size : static_cast<std::size_t>(newline - data);
                append(data, length);
                if (tooLong) {
                    // Past the bound the reader stops: it neither holds nor reads on,
                    // however long the line (a source without line ends never ends).
                    emit();
                    return;
                }
                if (newline == nullptr) {
                    break;
                }
                if (!emit()) {
                    return;
                }
                // For "ab\ncd", length is 2: skipping 3 leaves the 2 bytes of "cd".
                data += length + 1;
                size -= length + 1;
            }
            std::lock_guard lock(shared.mutex);
            open = !shared.stop;
        }
    };
    run();
    std::lock_guard lock(shared.mutex);
    // Set after the last push, whichever way run() returned, so AtEnd() cannot be true while a
    // line is still to come.
    shared.ended = true;
}

std::optional<InputLine> LineInput::Next() {
    std::optional<InputLine> line;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->lines.empty()) {
            return std::nullopt;
        }
        line = std::move(shared_->lines.front());
        shared_->lines.pop_front();
    }
    shared_->taken.notify_one();
    return line;
}

std::size_t LineInput::waiting() {
    std::lock_guard lock(shared_->mutex);
    return shared_->lines.size();
}

bool LineInput::AtEnd() {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended && shared_->lines.empty();
}

}  // namespace diceboard::platform::app
