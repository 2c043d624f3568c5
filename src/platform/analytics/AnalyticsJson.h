#pragma once

// Platform-internal: the record form shared by the client and its accounts.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsRecorder.h"

namespace diceboard::platform::analytics {

inline nlohmann::ordered_json NewRecord(const AnalyticsRecorder& recorder, std::string_view type) {
    nlohmann::ordered_json record;
    record["time"] = recorder.Now();
    record["type"] = type;
    return record;
}

inline std::string Serialize(const nlohmann::ordered_json& record) {
    // Texts from outside may hold broken UTF-8; they are written, not refused.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

inline void WriteRecord(AnalyticsRecorder& recorder, const nlohmann::ordered_json& record) {
    recorder.Write(Serialize(record));
}

}  // namespace diceboard::platform::analytics
