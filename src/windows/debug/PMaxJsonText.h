#pragma once

#include <string>
#include <string_view>

#include "sdk/PMaxConfigItem.h"
#include "sdk/PMaxCreateStatus.h"
#include "sdk/PMaxHistoryItem.h"

namespace diceboard {

// The payout records written back as JSON text for the SDK test screen's log, fields in
// their declaration order.
class PMaxJsonText {
  public:
    PMaxJsonText() = delete;

    static std::string Of(const PMaxCreateStatus& status);
    static std::string Of(const PMaxHistoryItem& item);
    // "condition" is null when the configuration has none.
    static std::string Of(const PMaxConfigItem& item);
    // A JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
};

}  // namespace diceboard
