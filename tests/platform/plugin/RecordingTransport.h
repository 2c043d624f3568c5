/*
 * Stands in for the Java side in tests: it hands out class handles, records the static calls made
 * through them, and replies from a table that the test fills beforehand. The transport and its
 * handles share one state object behind one mutex, so what a handle records can be read back from
 * the transport. A call goes from OpenClass to the handle's CallStatic, and the handle's
 * destruction counts as its release.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/plugin/JavaValue.h"
#include "platform/plugin/PluginCallError.h"
#include "platform/plugin/PluginTransport.h"

namespace diceboard::testing {

// A plug-in transport that records every static call and answers from a
// table; methods can be made to fail. Safe from any thread.
class RecordingTransport : public platform::plugin::PluginTransport {
  public:
    // The arguments are copies, so a record stays valid after the caller's own list is gone.
    struct Call {
        std::string className;
        std::string method;
        std::vector<platform::plugin::JavaArg> args;
        platform::plugin::JavaType result;
        std::string signature;
    };

    std::unique_ptr<platform::plugin::JavaClassHandle> OpenClass(
        std::string_view className) override {
        auto state = state_;
        std::lock_guard lock(state->mutex);
        if (state->missingClass) {
            // Thrown before the count goes up, so a class that could not be opened does not upset
            // the balance of opened and released handles.
            throw platform::plugin::PluginCallError("ClassNotFoundException");
        }
        ++state->opened;
        return std::make_unique<Handle>(state, std::string(className));
    }

    // The answer of `method`; a method without one answers the default of
    // its asked type (false, 0, empty text).
    void Answer(const std::string& method, platform::plugin::JavaResult value) {
        std::lock_guard lock(state_->mutex);
        // A later answer replaces an earlier one. Its type is not compared with the type a call
        // asks for, which lets a test send back the wrong type.
        state_->answers[method] = std::move(value);
    }
    void Fail(const std::string& method) {
        std::lock_guard lock(state_->mutex);
        // Failure comes before any answer set for the same method, and it lasts as long as the
        // transport's state.
        state_->failing.insert(method);
    }
    void FailClass() {
        std::lock_guard lock(state_->mutex);
        state_->missingClass = true;
    }

    std::vector<Call> Calls() const {
        std::lock_guard lock(state_->mutex);
        // Returns a copy made under the lock, so the caller can walk it while other threads go on
        // calling.
        return state_->calls;
    }
    std::vector<Call> CallsOf(const std::string& method) const {
        std::vector<Call> out;
        // Works on the copy from Calls() and takes no lock here. The mutex is not recursive, so
        // holding it around Calls() would hang.
        for (auto& c : Calls()) {
            if (c.method == method) {
                out.push_back(c);
            }
        }
        return out;
    }
    void Clear() {
        std::lock_guard lock(state_->mutex);
        // Forgets the calls alone; answers, failures and both counters stay as they were.
        state_->calls.clear();
    }
    int opened() const {
        std::lock_guard lock(state_->mutex);
        return state_->opened;
    }
    int released() const {
        std::lock_guard lock(state_->mutex);
        return state_->released;
    }

  private:
    // Kept apart from the transport and owned jointly, so a handle that outlives its transport can
    // still record calls and count its release.
    struct State {
        mutable std::mutex mutex;
        std::vector<Call> calls;
        std::map<std::string, platform::plugin::JavaResult> answers;
        std::set<std::string> failing;
        bool missingClass = false;
        int opened = 0;
        int released = 0;
    };

    class Handle : public platform::plugin::JavaClassHandle {
      public:
        Handle(std::shared_ptr<State> state, std::string className)
            : state_(std::move(state)), className_(std::move(className)) {}
        // Counting in the destructor also covers a handle that goes away while an exception passes
        // through its owner.
        ~Handle() override {
            std::lock_guard lock(state_->mutex);
            ++state_->released;
        }

        platform::plugin::JavaResult CallStatic(std::string_view method,
                                                std::span<const platform::plugin::JavaArg> args,
                                                platform::plugin::JavaType result) override {
            using platform::plugin::JavaType;
            std::lock_guard lock(state_->mutex);
            // Recorded before the failure check, so a call that throws is listed as well.
            state_->calls.push_back(Call{className_,
                                         std::string(method),
                                         {args.begin(), args.end()},
                                         result,
                                         platform::plugin::JniSignature(args, result)});
            if (state_->failing.contains(std::string(method))) {
                throw platform::plugin::PluginCallError("java.lang.RuntimeException in " +
                                                        std::string(method));
            }
            if (auto it = state_->answers.find(std::string(method)); it != state_->answers.end()) {
                return it->second;
            }
            switch (result) {
                case JavaType::Boolean:
                    return false;
                case JavaType::Long:
                    return std::int64_t{0};
                case JavaType::Float:
                    return 0.0f;
                case JavaType::String:
                    return std::string();
                default:
                    // Void lands here, as does any result type without a case of its own.
                    return std::monostate{};
            }
        }

      private:
        std::shared_ptr<State> state_;
        std::string className_;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace diceboard::testing
