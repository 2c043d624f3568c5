#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace diceboard::platform::analytics {

// Writes the client's records, one JSON object a line, to one file. Records
// made while no session runs wait and are written when the next one starts.
class AnalyticsRecorder {
  public:
    AnalyticsRecorder(std::filesystem::path file, std::function<std::int64_t()> utcMillis);

    // `json` is one serialized record (one line, no line feed).
    void Write(std::string json);
    // Starts a session with its first line (written before what waited) and
    // ends it with its last.
    void Begin(std::string json);
    void End(std::string json);
    bool running() const { return running_; }
    const std::filesystem::path& file() const { return file_; }
    std::int64_t Now() const { return utcMillis_ ? utcMillis_() : 0; }

  private:
    void Flush();

    std::filesystem::path file_;
    std::function<std::int64_t()> utcMillis_;
    std::ofstream out_;
    bool running_ = false;
    bool failed_ = false;
    std::vector<std::string> pending_;
};

}  // namespace diceboard::platform::analytics
