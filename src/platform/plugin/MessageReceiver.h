#pragma once

#include <string>
#include <string_view>

namespace diceboard::platform::plugin {

// An object the plug-in sends one-text messages to, by method name.
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;

    // Runs the method named `method` with `arg`; false when there is no such method.
    virtual bool ReceiveMessage(std::string_view method, const std::string& arg) = 0;
};

}  // namespace diceboard::platform::plugin
