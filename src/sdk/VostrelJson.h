#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/PMaxConfigItem.h"
#include "sdk/PMaxCreateStatus.h"
#include "sdk/PMaxHistoryItem.h"
#include "sdk/PMaxHistoryQueryCondition.h"
#include "sdk/PMaxUpdateStatus.h"
#include "sdk/VostrelStringMap.h"

namespace diceboard {

// The JSON texts the bridge sends to the plug-in and the payloads it reads
// back. Keys a payload lacks (or holds as null) keep their defaults; a value
// of the wrong kind or beyond its field's range, or text that is not JSON,
// fails the whole payload.
class VostrelJson {
  public:
    // {"k":"v",...} in the map's order.
    static std::string MapObject(const VostrelStringMap& map);
    // {"pattern":[...]}
    static std::string Pattern(std::span<const std::int32_t> pattern);
    // {"conf_ids":[...]}
    static std::string ConfIds(std::span<const std::int32_t> ids);
    // {"id":0,"type":null,"statue":null,"config_id":0,"all":1}
    static std::string HistoryQuery(const PMaxHistoryQueryCondition& condition);
    // [{"id":...,"type":...,"state":null},...]
    static std::string UpdateStatusList(const std::vector<PMaxUpdateStatus>& list);

    static std::optional<std::vector<PMaxConfigItem>> ParseConfigItems(std::string_view text);
    static std::optional<PMaxHistoryItem> ParseHistoryItem(std::string_view text);
    static std::optional<std::vector<PMaxHistoryItem>> ParseHistoryItems(std::string_view text);
    static std::optional<PMaxCreateStatus> ParseCreateStatus(std::string_view text);
};

}  // namespace diceboard
