#pragma once

namespace diceboard {

// Measures real seconds on the application's clock, so a manual clock steps it.
class Stopwatch {
  public:
    void Start();
    void Stop();
    bool isRunning() const { return running_; }
    // Seconds from Start to Stop, or to now while running; 0 before Start.
    double ElapsedSeconds() const;

  private:
    bool running_ = false;
    double start_ = 0;
    double elapsed_ = 0;
};

}  // namespace diceboard
