#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plugin/MessageReceiver.h"

namespace diceboard::platform::plugin {

// Delivers the plug-in's messages ("call the method `method` of the receiver
// named `receiver` with this one text") on the main thread. Receivers are
// bound by name and held weakly; a message goes to the first live receiver
// bound under its name.
class MessageChannel {
  public:
    static MessageChannel& Main();

    // Main thread.
    void Bind(std::string name, std::weak_ptr<MessageReceiver> receiver);
    void Unbind(std::string_view name, const MessageReceiver* receiver);
    bool IsBound(std::string_view name) const;

    // Any thread (the plug-in's own): queued on the event loop, so the message
    // is delivered on the main thread when the frame loop next polls it.
    void Send(std::string receiver, std::string method, std::string arg);

    // Any thread: runs `work` on the main thread at the next poll of the event loop.
    void Post(std::function<void()> work);

    // Main thread: delivers at once. A missing receiver or method is logged as
    // a warning and the message dropped; false then. An error thrown by the
    // receiver is logged as an error (false too).
    bool Deliver(std::string_view receiver, std::string_view method, const std::string& arg);

  private:
    struct Binding {
        std::string name;
        std::weak_ptr<MessageReceiver> receiver;
    };
    std::vector<Binding> bindings_;
};

}  // namespace diceboard::platform::plugin
