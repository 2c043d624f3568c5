#pragma once

#include <cstdint>
#include <string>

namespace diceboard {

// The plug-in did not start: a code and the plug-in's message.
struct InitFailedResult {
    InitFailedResult() = default;
    InitFailedResult(std::int32_t code, std::string message)
        : code(code), message(std::move(message)) {}

    std::int32_t code = 0;
    std::string message;
};

}  // namespace diceboard
