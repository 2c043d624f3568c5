#include "platform/analytics/AnalyticsRecorder.h"

#include <system_error>

#include "platform/core/Log.h"

namespace diceboard::platform::analytics {

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path file,
                                     std::function<std::int64_t()> utcMillis)
    : file_(std::move(file)), utcMillis_(std::move(utcMillis)) {}

void AnalyticsRecorder::Write(std::string json) {
    pending_.push_back(std::move(json));
    if (running_) {
        Flush();
    }
}

void AnalyticsRecorder::Begin(std::string json) {
    pending_.insert(pending_.begin(), std::move(json));
    running_ = true;
    Flush();
}

void AnalyticsRecorder::End(std::string json) {
    Write(std::move(json));
    running_ = false;
}

void AnalyticsRecorder::Flush() {
    if (!out_.is_open() && !failed_) {
        std::error_code ec;
        if (file_.has_parent_path()) {
            std::filesystem::create_directories(file_.parent_path(), ec);
        }
        out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            // Logged once; the records stay queued in memory.
            failed_ = true;
            Log::Warningf("[analytics] cannot write {}", file_.string());
        }
    }
    if (!out_.is_open()) {
        return;
    }
    for (const std::string& line : pending_) {
        out_ << line << '\n';
    }
    out_.flush();  // a reader (or a crash) sees every record at once
    pending_.clear();
}

}  // namespace diceboard::platform::analytics
