#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace diceboard::platform::analytics {

// Writes the client's records, one JSON object a line, to one file, owner-only and never
// through a symbolic link. Records made while no session runs wait and are written when
// the next one starts. The file is rotated at kMaxFileBytes (the full one kept as
// "<file>.1", the latest only), and while it cannot be written the records wait, at most
// kMaxPending of them (the oldest dropped, counted in the log), and every later record
// tries the file again.
class AnalyticsRecorder {
  public:
    AnalyticsRecorder(std::filesystem::path file, std::function<std::int64_t()> utcMillis);
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxPending = 1000;

    // `json` is one serialized record (one line, no line feed).
    void Write(std::string json);
    // Starts a session with its first line (written before what waited) and
    // ends it with its last.
    void Begin(std::string json);
    void End(std::string json);
    bool running() const { return running_; }
    const std::filesystem::path& file() const { return file_; }
    std::int64_t Now() const { return utcMillis_ ? utcMillis_() : 0; }
    // Records waiting to be written.
    std::size_t pending() const { return pending_.size(); }

  private:
    void Flush();
    bool Open();
    void Close();
    // Drops the oldest waiting records past the bound, keeping the first `keep` in front.
    void Bound(std::size_t keep);

    std::filesystem::path file_;
    std::function<std::int64_t()> utcMillis_;
    int fd_ = -1;
    std::size_t size_ = 0;
    bool running_ = false;
    bool failing_ = false;
    std::size_t dropped_ = 0;
    std::deque<std::string> pending_;
};

}  // namespace diceboard::platform::analytics
