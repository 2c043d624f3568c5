#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace diceboard {

// The order-history query sent to the plug-in; unset texts are sent as null.
struct PMaxHistoryQueryCondition {
    std::int32_t id = 0;
    std::optional<std::string> type;
    std::optional<std::string> statue;
    std::int32_t config_id = 0;
    // 1 asks for every order.
    std::int32_t all = 0;
};

}  // namespace diceboard
