#pragma once

#include <functional>
#include <vector>

namespace diceboard::platform::app {

// Something that finishes on a later frame (an asset load, a scene load). Its
// owner completes it on the main thread; timed routines can wait for it.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done_; }
    double progress() const { return done_ ? 1.0 : progress_; }

    // Runs `callback` when the operation completes; at once when it already has.
    void OnCompleted(std::function<void()> callback);

    // For the owner.
    void SetProgress(double p) { progress_ = p; }
    void Complete();

  private:
    bool done_ = false;
    double progress_ = 0.0;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace diceboard::platform::app
