#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"

namespace diceboard::platform {

// A callable that is compared by identity: target object plus member function,
// so that "remove exactly what was added" works. The target is held weakly;
// calling a delegate whose target has gone does nothing and logs.
//
//   auto d = Delegate<void(int)>::Of<&UIMain::OnGold>(this);   // `this` owned by a shared_ptr
//   bus.AddListener(key, d); ... bus.RemoveListener(key,
//   Delegate<void(int)>::Of<&UIMain::OnGold>(this));
//
// `Lambda` wraps a free callable; each such delegate equals only its own copies.
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    Delegate() = default;

    // `target` must be owned by a std::shared_ptr (derive std::enable_shared_from_this).
    template <auto Method, class T>
    static Delegate Of(T* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>);
        Delegate d;
        if (target == nullptr) {
            return d;
        }
        std::weak_ptr<const void> weak = WeakOf(target);
        d.identity_ = static_cast<const void*>(target);
        d.thunk_ = &InvokeMember<Method, T>;
        d.weak_ = std::move(weak);
        return d;
    }

    template <auto Method, class T>
    static Delegate Of(const std::shared_ptr<T>& target) {
        return Of<Method>(target.get());
    }

    static Delegate Lambda(std::function<R(Args...)> fn) {
        Delegate d;
        if (!fn) {
            return d;
        }
        auto holder = std::make_shared<std::function<R(Args...)>>(std::move(fn));
        d.identity_ = holder.get();
        d.thunk_ = &InvokeFunction;
        d.strong_ = std::move(holder);
        return d;
    }

    explicit operator bool() const { return thunk_ != nullptr; }

    // False once the target object has been destroyed.
    bool IsAlive() const {
        if (thunk_ == nullptr) {
            return false;
        }
        return strong_ != nullptr || !weak_.expired();
    }

    R operator()(Args... args) const {
        if (thunk_ == nullptr) {
            return R();
        }
        std::shared_ptr<const void> keep = strong_ ? strong_ : weak_.lock();
        if (!keep) {
            Log::Warning("delegate called after its target was destroyed");
            return R();
        }
        return thunk_(const_cast<void*>(keep.get()), const_cast<void*>(identity_),
                      std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.identity_ == b.identity_ && a.thunk_ == b.thunk_;
    }

    // For ordered containers keyed by delegate.
    friend bool operator<(const Delegate& a, const Delegate& b) {
        return std::less<>()(a.identity_, b.identity_) ||
               (a.identity_ == b.identity_ &&
                std::less<>()(reinterpret_cast<const void*>(a.thunk_),
                              reinterpret_cast<const void*>(b.thunk_)));
    }

  private:
    using Thunk = R (*)(void* owner, void* target, Args&&...);

    template <class T>
    static std::weak_ptr<const void> WeakOf(T* target) {
        if constexpr (requires { target->weak_from_this(); }) {
            auto weak = target->weak_from_this();
            if (weak.expired()) {
                Log::Error("delegate target is not owned by a shared_ptr");
            }
            return std::weak_ptr<const void>(weak.lock());
        } else {
            static_assert(sizeof(T) == 0, "delegate targets derive std::enable_shared_from_this");
            return {};
        }
    }

    template <auto Method, class T>
    static R InvokeMember(void*, void* target, Args&&... args) {
        return (static_cast<T*>(target)->*Method)(std::forward<Args>(args)...);
    }

    static R InvokeFunction(void* owner, void*, Args&&... args) {
        return (*static_cast<std::function<R(Args...)>*>(owner))(std::forward<Args>(args)...);
    }

    const void* identity_ = nullptr;
    Thunk thunk_ = nullptr;
    std::weak_ptr<const void> weak_;
    std::shared_ptr<const void> strong_;
};

}  // namespace diceboard::platform
