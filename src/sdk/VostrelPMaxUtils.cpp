/*
 * Sends payout requests through VostrelSDK and reads configurations from the table held by
 * VostrelCallbackManager. No call here waits for an answer, so a lookup may find nothing until the
 * table is filled. The lookups build on one another, video from condition and condition from item,
 * so a miss at any level goes through getPMaxConfigById and may send the request again.
 */
#include "sdk/VostrelPMaxUtils.h"

#include "sdk/PMaxHistoryQueryCondition.h"
#include "sdk/VostrelCallbackManager.h"
#include "sdk/VostrelJson.h"
#include "sdk/VostrelSDK.h"

namespace diceboard {

VostrelPMaxUtils& VostrelPMaxUtils::getInstance() {
    static VostrelPMaxUtils instance;
    return instance;
}

void VostrelPMaxUtils::init(const std::vector<std::int32_t>& configIs) {
    getAllConfig(configIs);
}

void VostrelPMaxUtils::getAllConfig(const std::vector<std::int32_t>& configIs) {
    VostrelSDK::getInstance().pMaxGetConfig(configIs);
    // Replaces the earlier list, so ids from a previous request are no longer part of a repeat.
    cashConfigIds = configIs;
}

std::map<std::string, std::shared_ptr<PMaxConfigItem>>& VostrelPMaxUtils::getPMaxAllConfig() {
    return VostrelCallbackManager::getPMaxConfig();
}

std::shared_ptr<PMaxConfigItem> VostrelPMaxUtils::getPMaxConfigById(std::int32_t configId) {
    auto& table = VostrelCallbackManager::getPMaxConfig();
    // The table is keyed by decimal text: id 12 is found under "12".
    auto it = table.find(std::to_string(configId));
    if (it != table.end()) {
        return it->second;
    }
    // Asks for the whole remembered list, not just configId, and does so on each miss; a caller
    // that polls sends one request per call. With no remembered ids it sends nothing.
    if (!cashConfigIds.empty()) {
        VostrelSDK::getInstance().pMaxGetConfig(cashConfigIds);
    }
    return nullptr;
}

std::shared_ptr<PMaxConfigCondition> VostrelPMaxUtils::getPMaxCondition(std::int32_t configId) {
    auto item = getPMaxConfigById(configId);
    return item ? item->condition : nullptr;
}

// A result of 0 can mean no configuration, no condition, or a condition whose video is 0.
std::int32_t VostrelPMaxUtils::getPMaxConditionVideo(std::int32_t configId) {
    auto condition = getPMaxCondition(configId);
    return condition ? condition->video : 0;
}

void VostrelPMaxUtils::pMaxCreate(std::int32_t configId, const std::string& account,
                                  const std::string& name) {
    VostrelSDK::getInstance().pMaxCreate(configId, account, name);
}

void VostrelPMaxUtils::awsCreate(std::int32_t configId, const std::string& email) {
    VostrelSDK::getInstance().awsCreate(configId, email);
}

void VostrelPMaxUtils::getPMaxHistory() {
    PMaxHistoryQueryCondition condition;
    condition.all = 1;
    VostrelSDK::getInstance().orderHistory(VostrelJson::HistoryQuery(condition));
}

void VostrelPMaxUtils::getPMaxHistoryByType(const std::string& type) {
    PMaxHistoryQueryCondition condition;
    condition.type = type;
    condition.all = 0;
    VostrelSDK::getInstance().orderHistory(VostrelJson::HistoryQuery(condition));
}

void VostrelPMaxUtils::updateOrderState(std::int32_t orderId, const std::string& type) {
    // Wrapped as a one-element list so both paths share one format; the nullopt state becomes null
    // in the JSON.
    updateOrderListState({PMaxUpdateStatus{orderId, type, std::nullopt}});
}

void VostrelPMaxUtils::updateOrderListState(const std::vector<PMaxUpdateStatus>& statusList) {
    // Keeps a bare "[]" from being sent.
    if (statusList.empty()) {
        return;
    }
    VostrelSDK::getInstance().updateOrderState(VostrelJson::UpdateStatusList(statusList));
}

}  // namespace diceboard
