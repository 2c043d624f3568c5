/*
 * Measures time as the difference between two readings of the application's real time since
 * startup.
 */
#include "windows/passing/Stopwatch.h"

#include "platform/app/Application.h"

namespace diceboard {

namespace {
double Now() {
    return platform::app::Application::Instance().realtimeSinceStartup();
}
}  // namespace

// Starting again while running drops the earlier start.
void Stopwatch::Start() {
    start_ = Now();
    elapsed_ = 0;
    running_ = true;
}

void Stopwatch::Stop() {
    // A repeated Stop keeps the first result.
    if (running_) {
        elapsed_ = Now() - start_;
        running_ = false;
    }
}

double Stopwatch::ElapsedSeconds() const {
    return running_ ? Now() - start_ : elapsed_;
}

}  // namespace diceboard
