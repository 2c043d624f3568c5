#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace diceboard::platform::scene {

class Component;
struct RoutineTask;

// A timed routine: a coroutine that runs on the main thread, one step per frame
// (after the Update callbacks), and waits with
//   co_await WaitFrame();               the next frame
//   co_await WaitSeconds(s);            s seconds of scaled game time
//   co_await WaitRealSeconds(s);        s seconds of real time
//   co_await WaitUntil(predicate);      the first frame on which it holds
//   co_await WaitFor(operation);        an object whose IsDone() turns true
//   co_await OtherRoutine();            another routine, to its end
// Started by Component::StartCoroutine (stopped when the component is
// destroyed) or SceneManager::StartRoutine. An error thrown out of a routine
// is logged and ends it.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another one runs it to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// The running state of one started routine; the scheduler owns it.
struct RoutineTask {
    ~RoutineTask();
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when `ready` holds
    std::function<bool()> ready;   // empty while running
    std::weak_ptr<Component> owner;
    bool hasOwner = false;
    bool running = false;
    bool cancelled = false;
};

// Base of the waits: stores the condition in the task and suspends.
struct RoutineWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().task->ready = std::move(condition); }
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

RoutineWait WaitFrame();
RoutineWait WaitSeconds(double seconds);
RoutineWait WaitRealSeconds(double seconds);

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const { return !predicate_ || predicate_(); }
    void await_suspend(Routine::Handle h) { h.promise().task->ready = std::move(predicate_); }
    void await_resume() const noexcept {}

  private:
    std::function<bool()> predicate_;
};

template <class Op>
requires requires(const Op& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
}
WaitUntil WaitFor(std::shared_ptr<Op> op) {
    return WaitUntil([op = std::move(op)] { return op == nullptr || op->IsDone(); });
}

}  // namespace diceboard::platform::scene
