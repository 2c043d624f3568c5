/*
 * Carries messages from other threads to named receivers on the main thread. Send and Post only
 * queue work on the Asio context, and the queued message later goes through Deliver, which looks
 * the receiver up at that moment. The binding list has no lock, so Bind, Unbind, IsBound and
 * Deliver must stay on the main thread.
 */
#include "platform/plugin/MessageChannel.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <exception>

#include "platform/app/IoAsio.h"
#include "platform/core/Log.h"

namespace diceboard::platform::plugin {

MessageChannel& MessageChannel::Main() {
    static MessageChannel* channel = new MessageChannel();  // messages may arrive until the end
    return *channel;
}

void MessageChannel::Bind(std::string name, std::weak_ptr<MessageReceiver> receiver) {
    // Names may repeat: the earliest live binding gets the messages, and a later one takes over
    // when it expires or is unbound.
    bindings_.push_back({std::move(name), std::move(receiver)});
}

void MessageChannel::Unbind(std::string_view name, const MessageReceiver* receiver) {
    std::erase_if(bindings_, [&](const Binding& b) {
        auto live = b.receiver.lock();
        // Expired bindings of this name go too; a live receiver under the same name stays unless
        // it is the one given.
        return b.name == name && (live == nullptr || live.get() == receiver);
    });
}

bool MessageChannel::IsBound(std::string_view name) const {
    return std::any_of(bindings_.begin(), bindings_.end(),
                       [&](const Binding& b) { return b.name == name && !b.receiver.expired(); });
}

void MessageChannel::Send(std::string receiver, std::string method, std::string arg) {
    // The strings move into the handler because it runs after Send has returned.
    boost::asio::post(app::AsioContext(),
                      [this, receiver = std::move(receiver), method = std::move(method),
                       arg = std::move(arg)] { Deliver(receiver, method, arg); });
}

void MessageChannel::Post(std::function<void()> work) {
    // An empty function would throw std::bad_function_call once the event loop ran it.
    if (work) {
        boost::asio::post(app::AsioContext(), std::move(work));
    }
}

bool MessageChannel::Deliver(std::string_view receiver, std::string_view method,
                             const std::string& arg) {
    std::shared_ptr<MessageReceiver> target;
    for (const Binding& b : bindings_) {
        if (b.name == receiver) {
            // The strong reference keeps the receiver alive through the call, even if its last
            // owner lets go meanwhile.
            target = b.receiver.lock();
            if (target) {
                break;
            }
        }
    }
    if (!target) {
        Log::Warningf("[plugin] message {} for {}: no such receiver", method, receiver);
        return false;
    }
    // Whatever the receiver throws ends here; from a queued message it would otherwise leave
    // through the event loop's poll.
    try {
        if (!target->ReceiveMessage(method, arg)) {
            Log::Warningf("[plugin] {} has no method {}", receiver, method);
            return false;
        }
    } catch (const std::exception& e) {
        Log::Errorf("[plugin] {}.{} failed: {}", receiver, method, e.what());
        return false;
    } catch (...) {
        Log::Errorf("[plugin] {}.{} failed", receiver, method);
        return false;
    }
    return true;
}

}  // namespace diceboard::platform::plugin
