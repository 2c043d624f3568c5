#pragma once

namespace diceboard {

// The kinds of log entry the error-report hook tells apart.
enum class VostrelLogType { Error, Assert, Warning, Log, Exception };

}  // namespace diceboard
