#include "platform/app/IoAsio.h"

namespace diceboard::platform::app {

IoContext::IoContext() : impl_(std::make_unique<Impl>()) {}
IoContext::~IoContext() = default;

std::size_t IoContext::Poll() {
    std::size_t n = impl_->context.poll();
    // poll() stops the context when it runs dry; restart so the next frame polls again.
    impl_->context.restart();
    return n;
}

IoContext& IoContext::Main() {
    static IoContext* io = new IoContext();  // lives for the whole process
    return *io;
}

}  // namespace diceboard::platform::app
