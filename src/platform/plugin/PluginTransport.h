#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/plugin/JavaValue.h"

namespace diceboard::platform::plugin {

// A handle on one Java class, open while the object lives: destroying it
// releases the handle (also after a failed call).
class JavaClassHandle {
  public:
    virtual ~JavaClassHandle() = default;

    // Calls the static method `method` with `args` (in order) and asks for a
    // result of type `result`. Throws PluginCallError when the call fails; a
    // successful call returns a value of the asked type.
    virtual JavaResult CallStatic(std::string_view method, std::span<const JavaArg> args,
                                  JavaType result) = 0;
};

// The way to the Java side (a JNI layer on the phone). Implementations must
// accept calls from any thread: errors are reported from the thread that
// logged them, from inside the platform log, so an implementation must not
// write to that log itself.
class PluginTransport {
  public:
    virtual ~PluginTransport() = default;

    // Opens a new handle on the class `className` ("com.example.Plugin").
    // Throws PluginCallError when the class is not found.
    virtual std::unique_ptr<JavaClassHandle> OpenClass(std::string_view className) = 0;
};

}  // namespace diceboard::platform::plugin
