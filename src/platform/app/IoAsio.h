#pragma once

// Platform-internal: only .cpp files of src/platform include this header.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "platform/app/Io.h"

namespace diceboard::platform::app {

struct IoContext::Impl {
    boost::asio::io_context context;
    // Keeps poll() working once the context has run out of work.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{
        context.get_executor()};
};

inline boost::asio::io_context& AsioContext(IoContext& io = IoContext::Main()) {
    return io.impl().context;
}

}  // namespace diceboard::platform::app
