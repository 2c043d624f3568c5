#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace diceboard {

// The game's log facade: E, W and I write only while Loggable is on (the
// startup scene sets it before anything is logged); T always writes.
// Formats use positional fields: Logger::I("{0} with {1}", a, b).
class Logger {
  public:
    Logger() = delete;

    inline static bool Loggable = true;
    // The place of the call, which the log takes as the line's source.
    using Where = platform::Log::Where;

    template <class... Args>
    static void E(platform::LogFormatOf<Args...> format, Args&&... args) {
        if (Loggable) {
            platform::Log::Error(fmt::format(format.format, std::forward<Args>(args)...),
                              format.where);
        }
    }
    template <class... Args>
    static void W(platform::LogFormatOf<Args...> format, Args&&... args) {
        if (Loggable) {
            platform::Log::Warning(fmt::format(format.format, std::forward<Args>(args)...),
                              format.where);
        }
    }
    template <class... Args>
    static void I(platform::LogFormatOf<Args...> format, Args&&... args) {
        if (Loggable) {
            platform::Log::Info(fmt::format(format.format, std::forward<Args>(args)...),
                              format.where);
        }
    }
    // A text written as it stands (braces included).
    static void E(const std::string& text, Where where = Where::current()) {
        if (Loggable) {
            platform::Log::Error(text, where);
        }
    }
    static void W(const std::string& text, Where where = Where::current()) {
        if (Loggable) {
            platform::Log::Warning(text, where);
        }
    }
    static void I(const std::string& text, Where where = Where::current()) {
        if (Loggable) {
            platform::Log::Info(text, where);
        }
    }

    // Runs `action` and writes "<name> with <seconds, 4 decimals>s." at info
    // level, whatever Loggable says. Time is read from the platform clock.
    static void T(const std::function<void()>& action, std::string_view name,
                  Where where = Where::current());
};

}  // namespace diceboard
