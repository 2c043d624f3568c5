#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace diceboard::platform::analytics {

// A parameter value of a custom event.
using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
// Event parameters in the order they were given.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class AccountType { Anonymous, Registered };

}  // namespace diceboard::platform::analytics
