#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsAccount.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/scene/Component.h"

namespace diceboard {

// The game's one door to the analytics service. Each operation forwards to the
// service client and then writes a "[Stat]" line. It lives on a node of its
// own that survives scene loads; the service starts on the first frame after
// it is made and stops when it is destroyed or the application quits.
class StatSDK : public platform::scene::Component {
  public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    struct Settings {
        // 32 upper-case hexadecimal digits.
        std::string appKey;
        // The application's package id; the channel is made from it.
        std::string packageId;
        // Where the client writes its records.
        std::filesystem::path file;

        // The key from DICEBOARD_ANALYTICS_KEY, the package id from the
        // application, the file "analytics.jsonl" in its data directory.
        static Settings FromEnvironment();
        static constexpr const char* kKeyVariable = "DICEBOARD_ANALYTICS_KEY";
    };

    static inline std::shared_ptr<StatSDK> _instance;
    // The facade, made on first use (with the settings given, or those of the
    // environment).
    static StatSDK& Instance();
    // Settings for the facade made next.
    static void SetSettings(Settings settings);

    // "GooglePlay_" + the package id without "com.bramil.", dots turned into "_".
    static std::string Channel(std::string_view packageId);
    static bool IsValidAppKey(std::string_view key);
    // The analytics account of a profile id (a login's account id): a one-way digest of
    // it, so that the records and the log tell the players apart without holding what
    // logs in as them. The same id gives the same key on every run.
    static std::string ProfileKey(std::string_view profileId);

    StatSDK() = default;
    ~StatSDK() override;

    // Keyed by the profile id the game gives; each account carries ProfileKey of it.
    std::map<std::string, std::shared_ptr<platform::analytics::AnalyticsAccount>> _profiles;

    void Event(const std::string& eventName);
    void Event(const std::string& eventName, const Attributes& attributes);
    void OnMissionBegin(const std::string& missionName);
    void OnMissionCompleted(const std::string& missionName);
    void OnMissionFailed(const std::string& missionName, const std::string& cause);
    void SetProfile(const std::string& profileId);
    void SetProfileName(const std::string& profileId, const std::string& profileName);
    void SetLevel(const std::string& profileId, int level);
    void OnReward(double virtualCurrencyAmount, const std::string& reason);
    void OnPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency);
    void OnUse(const std::string& item, int itemNumber);
    void OnChargeRequest(const std::string& orderId, const std::string& iapId,
                         double currencyAmount, const std::string& currencyType,
                         double virtualCurrencyAmount, const std::string& paymentType);
    void OnChargeSuccess(const std::string& orderId);

    platform::analytics::AnalyticsClient& client() { return *client_; }

  protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

  private:
    static std::string LocalTimeText();

    Settings settings_;
    std::unique_ptr<platform::analytics::AnalyticsClient> client_;
};

}  // namespace diceboard
