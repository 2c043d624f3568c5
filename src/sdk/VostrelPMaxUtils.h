#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/PMaxConfigCondition.h"
#include "sdk/PMaxConfigItem.h"
#include "sdk/PMaxUpdateStatus.h"

namespace diceboard {

// The plug-in's payout ("PMax") orders: configurations, creation, history
// and state reports. Answers arrive as plug-in callbacks.
class VostrelPMaxUtils {
  public:
    static VostrelPMaxUtils& getInstance();

    // The configuration ids last asked for.
    std::vector<std::int32_t> cashConfigIds;

    void init(const std::vector<std::int32_t>& configIs);
    void getAllConfig(const std::vector<std::int32_t>& configIs);
    // The callback cache's table, live.
    std::map<std::string, std::shared_ptr<PMaxConfigItem>>& getPMaxAllConfig();
    // None when it has not arrived yet; then the last asked ids are asked for again.
    std::shared_ptr<PMaxConfigItem> getPMaxConfigById(std::int32_t configId);
    std::shared_ptr<PMaxConfigCondition> getPMaxCondition(std::int32_t configId);
    std::int32_t getPMaxConditionVideo(std::int32_t configId);
    void pMaxCreate(std::int32_t configId, const std::string& account, const std::string& name);
    void awsCreate(std::int32_t configId, const std::string& email);
    void getPMaxHistory();
    void getPMaxHistoryByType(const std::string& type);
    void updateOrderState(std::int32_t orderId, const std::string& type);
    void updateOrderListState(const std::vector<PMaxUpdateStatus>& statusList);
};

}  // namespace diceboard
