#pragma once

#include <string>

namespace diceboard {

// One entry of a payout configuration's form.
struct PMaxConfigForm {
    std::string field;
    std::string name;
    std::string comment;
};

}  // namespace diceboard
