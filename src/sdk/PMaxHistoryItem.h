#pragma once

#include <cstdint>
#include <string>

namespace diceboard {

// One payout order of the plug-in's history (or pushed when it changes).
struct PMaxHistoryItem {
    std::int32_t id = 0;
    std::int32_t conf_id = 0;
    std::string currency;
    float amount = 0;
    std::string create_time;
    std::string state;
    std::string type;
    std::string code;
};

}  // namespace diceboard
