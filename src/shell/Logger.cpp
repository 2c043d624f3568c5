/*
 * Times a callback between two readings of the platform's realtime clock and logs the seconds; an
 * empty action still writes its line.
 */
#include "shell/Logger.h"

#include "platform/app/Application.h"

namespace diceboard {

void Logger::T(const std::function<void()>& action, std::string_view name, Where where) {
    auto& app = platform::app::Application::Instance();
    double start = app.realtimeSinceStartup();
    if (action) {
        action();
    }
    double seconds = app.realtimeSinceStartup() - start;
    platform::Log::Info(fmt::format("{0} with {1:.4f}s.", name, seconds), where);
}

}  // namespace diceboard
