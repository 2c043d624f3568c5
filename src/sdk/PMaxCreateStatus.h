#pragma once

#include <cstdint>
#include <string>

namespace diceboard {

// The plug-in's answer to an order it was asked to create.
struct PMaxCreateStatus {
    std::int32_t status = 0;
    std::string type;
    std::int32_t conf_id = 0;
    std::string err;
};

}  // namespace diceboard
