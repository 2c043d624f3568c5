/*
 * Holds the process's one plug-in transport and routes static Java calls through it. The mutex
 * guards only the pointer: Transport hands out a shared copy, and the calls into Java run without
 * the lock. CallStatic chains OpenClass and Call, while a caller with several calls to one class
 * can keep the handle and use Call directly. Missing transports, missing classes and mistyped
 * results all surface as PluginCallError.
 */
#include "platform/plugin/PluginHost.h"

#include <fmt/format.h>

#include <mutex>

#include "platform/plugin/PluginCallError.h"

namespace diceboard::platform::plugin {
namespace {

struct HostState {
    std::mutex mutex;
    std::shared_ptr<PluginTransport> transport;
};

HostState& State() {
    static HostState* state = new HostState();  // reached from logging threads until the end
    return *state;
}

}  // namespace

std::shared_ptr<PluginTransport> PluginHost::SetTransport(
    std::shared_ptr<PluginTransport> transport) {
    HostState& state = State();
    std::lock_guard lock(state.mutex);
    // After the swap the parameter holds the previous transport. Returning it means that its
    // destructor, if this was the last reference, runs after the lock is released.
    std::swap(state.transport, transport);
    return transport;
}

std::shared_ptr<PluginTransport> PluginHost::Transport() {
    HostState& state = State();
    std::lock_guard lock(state.mutex);
    return state.transport;
}

std::unique_ptr<JavaClassHandle> PluginHost::OpenClass(std::string_view className) {
    // This copy keeps the transport alive while the class is opened, even if another thread
    // replaces it through SetTransport.
    std::shared_ptr<PluginTransport> transport = Transport();
    if (!transport) {
        throw PluginCallError(fmt::format("no plug-in transport for {}", className));
    }
    std::unique_ptr<JavaClassHandle> handle = transport->OpenClass(className);
    if (!handle) {
        throw PluginCallError(fmt::format("class {} not found", className));
    }
    return handle;
}

JavaResult PluginHost::Call(JavaClassHandle& handle, std::string_view className,
                            std::string_view method, std::span<const JavaArg> args,
                            JavaType result) {
    JavaResult value = handle.CallStatic(method, args, result);
    // The check goes by the variant's alternative, with no conversion. JavaResult has no 32-bit
    // int alternative, so a call that asks for Int ends in this error.
    if (TypeOf(value) != result) {
        throw PluginCallError(fmt::format("{}.{}{} gave a result of another type", className,
                                          method, JniSignature(args, result)));
    }
    return value;
}

JavaResult PluginHost::CallStatic(std::string_view className, std::string_view method,
                                  std::span<const JavaArg> args, JavaType result) {
    std::unique_ptr<JavaClassHandle> handle = OpenClass(className);
    return Call(*handle, className, method, args, result);
}

}  // namespace diceboard::platform::plugin
