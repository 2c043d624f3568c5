#pragma once

#include <stdexcept>
#include <string>

namespace diceboard::platform::plugin {

// A static call into the plug-in failed: no transport, class or method not
// found, a result of another type, or an exception thrown on the Java side.
class PluginCallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace diceboard::platform::plugin
