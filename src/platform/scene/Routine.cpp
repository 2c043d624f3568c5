/*
 * Passes control between nested routines by symmetric transfer: awaiting a child makes it the
 * task's leaf and resumes it, and the child's end makes the parent the leaf again. The scheduler
 * thus resumes one handle, the innermost, however deep the nesting. The wait functions turn a
 * frame or time into a condition to poll.
 */
#include "platform/scene/Routine.h"

#include "platform/app/Application.h"

namespace diceboard::platform::scene {

using app::Application;

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        return p.continuation;
    }
    // A root routine has no continuation, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.continuation = parent;
    child.task = parent.promise().task;
    child.task->leaf = handle_;
    return handle_;
}

void Routine::await_resume() {
    // The child's error is rethrown inside the parent, which may catch it.
    if (handle_ && handle_.promise().exception) {
        std::rethrow_exception(handle_.promise().exception);
    }
}

RoutineTask::~RoutineTask() {
    if (root) {
        root.destroy();
    }
}

RoutineWait WaitFrame() {
    // Taken at frame 10, the condition holds from frame 11 on.
    std::int64_t frame = Application::Instance().frameCount();
    return RoutineWait{[frame] { return Application::Instance().frameCount() > frame; }};
}

RoutineWait WaitSeconds(double seconds) {
    double until = Application::Instance().time() + seconds;
    return RoutineWait{[until] { return Application::Instance().time() >= until; }};
}

RoutineWait WaitRealSeconds(double seconds) {
    double until = Application::Instance().realtimeSinceStartup() + seconds;
    return RoutineWait{[until] { return Application::Instance().realtimeSinceStartup() >= until; }};
}

}  // namespace diceboard::platform::scene
