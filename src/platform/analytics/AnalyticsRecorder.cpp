/*
 * Queues serialized records in memory and, while a session runs, appends them to a file from the
 * front of the queue. Flush opens the file when needed, rotates it when the next line would not
 * fit, and removes a record only after its whole line is written, so a failure leaves it and those
 * behind it for the next attempt.
 */
#include "platform/analytics/AnalyticsRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/app/PrivateFile.h"
#include "platform/core/Log.h"

namespace diceboard::platform::analytics {

using app::PrivateFile;

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path file,
                                     std::function<std::int64_t()> utcMillis)
    : file_(std::move(file)), utcMillis_(std::move(utcMillis)) {}

// Waiting records are not flushed here; they go with the object.
AnalyticsRecorder::~AnalyticsRecorder() {
    Close();
}

void AnalyticsRecorder::Write(std::string json) {
    pending_.push_back(std::move(json));
    Bound(0);
    if (running_) {
        Flush();
    }
}

void AnalyticsRecorder::Begin(std::string json) {
    pending_.push_front(std::move(json));
    // With 1000 records already waiting the queue is now 1001 long; keeping one in front spares
    // the session start and drops the oldest waiting record, at index 1.
    Bound(1);
    running_ = true;
    Flush();
}

void AnalyticsRecorder::End(std::string json) {
    // Has to come before the flag is cleared, since Write flushes only while running_ is true.
    Write(std::move(json));
    running_ = false;
}

void AnalyticsRecorder::Bound(std::size_t keep) {
    while (pending_.size() > kMaxPending) {
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(keep));
        ++dropped_;
    }
}

bool AnalyticsRecorder::Open() {
    if (fd_ >= 0) {
        return true;
    }
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    std::string error;
    fd_ = PrivateFile::OpenForAppend(file_, error);
    if (fd_ < 0) {
        if (!failing_) {
            // Said once until the file can be written again; the records wait.
            Log::Warningf("[analytics] cannot write {}: {}", file_.string(), error);
            failing_ = true;
        }
        return false;
    }
    struct stat st {};
    // Counting starts from what is already on disk, so the rotation limit spans runs; if fstat
    // fails it starts from 0.
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return true;
}

void AnalyticsRecorder::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void AnalyticsRecorder::Flush() {
    while (!pending_.empty()) {
        if (!Open()) {
            return;
        }
        const std::string line = pending_.front() + '\n';
        // An empty file is not rotated, so a line longer than the limit is still written instead
        // of causing endless rotation.
        if (size_ > 0 && size_ + line.size() > kMaxFileBytes) {
            Close();
            std::filesystem::path full = file_;
            full += ".1";
            if (std::string error = PrivateFile::SetAside(file_, full); !error.empty()) {
                Log::Warningf("[analytics] cannot rotate {}: {}", file_.string(), error);
                failing_ = true;
                return;
            }
            // The record is still at the front; the next pass opens file_ again and measures it
            // afresh.
            continue;
        }
        std::string_view rest = line;
        while (!rest.empty()) {
            ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                if (!failing_) {
                    Log::Warningf("[analytics] cannot write {}: {}", file_.string(),
                                  std::strerror(errno));
                    failing_ = true;
                }
                Close();  // tried again with the next record
                return;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        size_ += line.size();
        pending_.pop_front();
        if (failing_) {
            failing_ = false;
            Log::Infof("[analytics] {} is written again", file_.string());
        }
        if (dropped_ > 0) {
            Log::Warningf("[analytics] {} records were dropped while {} could not be written",
                          dropped_, file_.string());
            dropped_ = 0;
        }
    }
}

}  // namespace diceboard::platform::analytics
