#pragma once

// The server's side of a game test over loopback: each request of a kind is answered
// with the next answer queued for that kind; a kind with none queued gets no answer.
// Read on the server's thread.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "BoardWorld.h"
#include "LoopbackLink.h"
#include "net/Frame.h"
#include "support/TestServer.h"

namespace diceboard::gametest {

class QueuedAnswers {
  public:
    // One answer of the request's kind; each message is a record or a pointer to one.
    template <class Request, class... M>
    void On(const M&... messages) {
        std::vector<diceboard::testing::ByteString> answer;
        (answer.push_back(PackSproto(Record(messages))), ...);
        std::lock_guard lock(mutex_);
        answers_[IdOf<Request>()].push_back(std::move(answer));
    }

    std::vector<diceboard::testing::ByteString> Answer(std::span<const std::uint8_t> bytes) {
        const auto id = LoopbackLink::Decode(bytes).first;
        std::lock_guard lock(mutex_);
        auto& queue = answers_[id];
        if (queue.empty()) {
            return {};
        }
        auto answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }

  private:
    template <class M>
    static decltype(auto) Record(const M& message) {
        if constexpr (requires { *message; }) {
            return *message;
        } else {
            return (message);
        }
    }

    std::mutex mutex_;
    std::map<std::int64_t, std::deque<std::vector<diceboard::testing::ByteString>>> answers_;
};

}  // namespace diceboard::gametest
