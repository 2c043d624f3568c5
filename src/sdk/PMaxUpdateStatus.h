#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace diceboard {

// One order state report sent to the plug-in; unset texts are sent as null.
struct PMaxUpdateStatus {
    std::int32_t id = 0;
    std::optional<std::string> type;
    std::optional<std::string> state;
};

}  // namespace diceboard
