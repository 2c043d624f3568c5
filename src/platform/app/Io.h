#pragma once

#include <cstddef>
#include <memory>

namespace diceboard::platform::app {

// The one event loop of the process. Network and HTTP completions are queued on
// it and run when the frame loop polls it, so they arrive on the main thread.
// Boost stays behind this header; platform code that needs the Asio context
// includes "platform/app/IoAsio.h" from its .cpp files only.
class IoContext {
  public:
    IoContext();
    ~IoContext();
    IoContext(const IoContext&) = delete;
    IoContext& operator=(const IoContext&) = delete;

    // Runs every handler that is ready, without blocking; returns how many ran.
    std::size_t Poll();

    // The process-wide instance.
    static IoContext& Main();

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace diceboard::platform::app
