/*
 * Turns analytics calls into JSON records and passes them to one shared recorder. NewRecord stamps
 * the time and type, the method adds its own fields, and WriteRecord serializes the result; the
 * JSON type keeps insertion order, so fields appear in the order they are assigned. Start and Stop
 * use Begin and End instead, which also switch the running state that decides whether a line is
 * written at once or waits.
 */
#include "platform/analytics/AnalyticsClient.h"

#include "platform/analytics/AnalyticsJson.h"
#include "platform/analytics/AnalyticsRecorder.h"

namespace diceboard::platform::analytics {

AnalyticsClient::AnalyticsClient(std::filesystem::path file,
                                 std::function<std::int64_t()> utcMillis)
    : recorder_(std::make_shared<AnalyticsRecorder>(std::move(file), std::move(utcMillis))) {}

// No session_end is written here, so Stop has to come first if the session is to have one.
AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::Start(std::string_view appKey, std::string_view channel) {
    // A second Start during a session is ignored, so its channel is not recorded.
    if (recorder_->running()) {
        return;
    }
    auto record = NewRecord(*recorder_, "session_start");
    record["channel"] = channel;
    record["has_app_key"] = !appKey.empty();
    recorder_->Begin(Serialize(record));
}

void AnalyticsClient::Stop() {
    // With no session running there is nothing to end, and waiting records stay queued.
    if (!recorder_->running()) {
        return;
    }
    recorder_->End(Serialize(NewRecord(*recorder_, "session_end")));
}

bool AnalyticsClient::isStarted() const {
    return recorder_->running();
}

void AnalyticsClient::CustomEvent(std::string_view name, const AnalyticsParams& params) {
    auto record = NewRecord(*recorder_, "event");
    record["name"] = name;
    // Made an object explicitly, so an event without parameters writes {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& entry : params) {
        // visit stores the alternative actually held: the integer 3 is written as 3, the string
        // "3" keeps its quotes. A repeated key stays at its first position and takes the last
        // value.
        std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
    }
    record["params"] = std::move(values);
    WriteRecord(*recorder_, record);
}

void AnalyticsClient::MissionBegin(std::string_view mission) {
    auto record = NewRecord(*recorder_, "mission_begin");
    record["mission"] = mission;
    WriteRecord(*recorder_, record);
}

void AnalyticsClient::MissionCompleted(std::string_view mission) {
    auto record = NewRecord(*recorder_, "mission_completed");
    record["mission"] = mission;
    WriteRecord(*recorder_, record);
}

void AnalyticsClient::MissionFailed(std::string_view mission, std::string_view cause) {
    auto record = NewRecord(*recorder_, "mission_failed");
    record["mission"] = mission;
    record["cause"] = cause;
    WriteRecord(*recorder_, record);
}

std::shared_ptr<AnalyticsAccount> AnalyticsClient::CreateAccount(std::string profileId) {
    auto record = NewRecord(*recorder_, "account_create");
    record["profile_id"] = profileId;
    WriteRecord(*recorder_, record);
    // The id is moved only here, after the record has taken its copy.
    return std::make_shared<AnalyticsAccount>(std::move(profileId), recorder_);
}

void AnalyticsClient::Reward(double virtualCurrencyAmount, std::string_view reason) {
    auto record = NewRecord(*recorder_, "currency_reward");
    record["amount"] = virtualCurrencyAmount;
    record["reason"] = reason;
    WriteRecord(*recorder_, record);
}

void AnalyticsClient::Purchase(std::string_view item, int itemNumber,
                               double priceInVirtualCurrency) {
    auto record = NewRecord(*recorder_, "currency_purchase");
    record["item"] = item;
    record["number"] = itemNumber;
    record["price"] = priceInVirtualCurrency;
    WriteRecord(*recorder_, record);
}

void AnalyticsClient::Use(std::string_view item, int itemNumber) {
    auto record = NewRecord(*recorder_, "currency_use");
    record["item"] = item;
    record["number"] = itemNumber;
    WriteRecord(*recorder_, record);
}

void AnalyticsClient::ChargeRequest(std::string_view orderId, std::string_view iapId,
                                    double currencyAmount, std::string_view currencyType,
                                    double virtualCurrencyAmount, std::string_view paymentType) {
    auto record = NewRecord(*recorder_, "charge_request");
    record["order_id"] = orderId;
    record["iap_id"] = iapId;
    record["currency_amount"] = currencyAmount;
    record["currency_type"] = currencyType;
    record["virtual_currency_amount"] = virtualCurrencyAmount;
    record["payment_type"] = paymentType;
    WriteRecord(*recorder_, record);
}

// Carries the order id alone; amounts and currency are found in the charge_request record with the
// same id. Nothing here checks that such a request was made.
void AnalyticsClient::ChargeSuccess(std::string_view orderId) {
    auto record = NewRecord(*recorder_, "charge_success");
    record["order_id"] = orderId;
    WriteRecord(*recorder_, record);
}

const std::filesystem::path& AnalyticsClient::file() const {
    return recorder_->file();
}

}  // namespace diceboard::platform::analytics
