/*
 * Holds callbacks until the operation completes, then runs them in the order they were added.
 */
#include "platform/app/AsyncOperation.h"

#include <utility>

namespace diceboard::platform::app {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    if (done_) {
        callback();
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done_) {
        return;
    }
    // Set first, so a callback that calls OnCompleted again has its new one run at once.
    done_ = true;
    std::vector<std::function<void()>> callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        callback();
    }
}

}  // namespace diceboard::platform::app
