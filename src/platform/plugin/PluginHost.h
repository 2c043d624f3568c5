#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/plugin/JavaValue.h"
#include "platform/plugin/PluginTransport.h"

namespace diceboard::platform::plugin {

// Where the process finds its plug-in transport. A desktop build has none.
// Safe from any thread.
class PluginHost {
  public:
    // Installs the transport (none removes it); returns the previous one.
    static std::shared_ptr<PluginTransport> SetTransport(
        std::shared_ptr<PluginTransport> transport);
    static std::shared_ptr<PluginTransport> Transport();
    static bool HasTransport() { return Transport() != nullptr; }

    // A new handle on `className`; throws PluginCallError without a transport
    // or when the class is not found.
    static std::unique_ptr<JavaClassHandle> OpenClass(std::string_view className);
    // Calls `method` on an open handle; throws PluginCallError when the call
    // fails or gives a result of another type.
    static JavaResult Call(JavaClassHandle& handle, std::string_view className,
                           std::string_view method, std::span<const JavaArg> args, JavaType result);

    // One static call: opens a handle on `className` for this call alone,
    // calls `method`, releases the handle, and returns the result. Throws
    // PluginCallError without a transport, when the call fails, or when the
    // result is not of the asked type.
    static JavaResult CallStatic(std::string_view className, std::string_view method,
                                 std::span<const JavaArg> args, JavaType result);
};

}  // namespace diceboard::platform::plugin
