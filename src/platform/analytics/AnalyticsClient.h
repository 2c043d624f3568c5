#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsAccount.h"
#include "platform/analytics/AnalyticsValue.h"

namespace diceboard::platform::analytics {

class AnalyticsRecorder;

// The analytics service client. This stand-in keeps what a service would
// receive in a file a user can read: one JSON object a line, each with
// "time" (UTC milliseconds) and "type". Records made before Start or after
// Stop wait for the next Start. Main thread only.
class AnalyticsClient {
  public:
    AnalyticsClient(std::filesystem::path file, std::function<std::int64_t()> utcMillis);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // A session: "session_start" with the channel (the key itself is not
    // written down), and "session_end".
    void Start(std::string_view appKey, std::string_view channel);
    void Stop();
    bool isStarted() const;

    void CustomEvent(std::string_view name, const AnalyticsParams& params);

    void MissionBegin(std::string_view mission);
    void MissionCompleted(std::string_view mission);
    void MissionFailed(std::string_view mission, std::string_view cause);

    // A new account profile (anonymous until its type is set).
    std::shared_ptr<AnalyticsAccount> CreateAccount(std::string profileId);

    void Reward(double virtualCurrencyAmount, std::string_view reason);
    void Purchase(std::string_view item, int itemNumber, double priceInVirtualCurrency);
    void Use(std::string_view item, int itemNumber);
    void ChargeRequest(std::string_view orderId, std::string_view iapId, double currencyAmount,
                       std::string_view currencyType, double virtualCurrencyAmount,
                       std::string_view paymentType);
    void ChargeSuccess(std::string_view orderId);

    const std::filesystem::path& file() const;

  private:
    std::shared_ptr<AnalyticsRecorder> recorder_;
};

}  // namespace diceboard::platform::analytics
