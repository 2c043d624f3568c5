/*
 * Makes a single analytics component on demand and passes game events through it to the analytics
 * client. Instance() picks the settings, creates the node and gives the component its client;
 * Start() later opens the client with the key and channel. The event methods use that client
 * without a null check, so the component has to be obtained through Instance(). Player accounts
 * are kept by profile id, and SetProfile must come before the calls that name a player or set a
 * level.
 */
#include "sdk/StatSDK.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <optional>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace diceboard {

using platform::Log;
using platform::analytics::AccountType;
using platform::analytics::AnalyticsClient;
using platform::analytics::AnalyticsParams;
using platform::app::Application;

namespace {

// A function-local static is built on first use, so SetSettings can be called without depending on
// the order in which globals are initialised. The value is not cleared when it is used, so a
// facade made again later gets the same settings.
std::optional<StatSDK::Settings>& PendingSettings() {
    static std::optional<StatSDK::Settings> settings;
    return settings;
}

}  // namespace

StatSDK::Settings StatSDK::Settings::FromEnvironment() {
    Settings settings;
    // getenv gives null for an unset variable, and a string must not be built from null. The key
    // then stays empty, which Start() reports with a warning.
    if (const char* key = std::getenv(kKeyVariable)) {
        settings.appKey = key;
    }
    auto& app = Application::Instance();
    settings.packageId = app.identifier();
    settings.file = app.persistentDataPath() / "analytics.jsonl";
    return settings;
}

StatSDK& StatSDK::Instance() {
    // A destroyed component can still be held by _instance, so the pointer alone does not show
    // that the facade is usable.
    if (!_instance || _instance->IsDestroyed()) {
        auto node = platform::scene::Node::Create("StatSDK");
        node->DontDestroyOnLoad();
        auto& pending = PendingSettings();
        Settings settings = pending ? *pending : Settings::FromEnvironment();
        auto stat = node->AddComponent<StatSDK>();
        // The client is made before settings is moved from, since it needs the file path. Its
        // clock is a function, so the time is asked for whenever the client calls it and not fixed
        // here.
        stat->client_ = std::make_unique<AnalyticsClient>(
            settings.file, [] { return Application::Instance().UtcNowMilliseconds(); });
        stat->settings_ = std::move(settings);
        _instance = stat;
    }
    return *_instance;
}

// Has no effect on a facade that already exists, because only Instance() reads the pending value,
// and only while creating one.
void StatSDK::SetSettings(Settings settings) {
    PendingSettings() = std::move(settings);
}

// With the prefix followed by "dice.board" the result is "GooglePlay_dice_board". An id without
// the prefix is kept whole, so "org.demo.dice" gives "GooglePlay_org_demo_dice".
std::string StatSDK::Channel(std::string_view packageId) {
    std::string store = "GooglePlay";
    for (char& c : store) {
        if (c == ' ' || c == '.') {
            c = '_';
        }
    }
    constexpr std::string_view kPrefix = "com.bramil.";
    if (packageId.starts_with(kPrefix)) {
        packageId.remove_prefix(kPrefix.size());
    }
    std::string id(packageId);
    for (char& c : id) {
        if (c == '.') {
            c = '_';
        }
    }
    return store + "_" + id;
}

// Lower-case digits are refused too, so a key must be given in exactly the form the service
// expects.
bool StatSDK::IsValidAppKey(std::string_view key) {
    if (key.size() != 32) {
        return false;
    }
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string StatSDK::ProfileKey(std::string_view profileId) {
    // Domain-separated, so that the key is no digest that another system keeps of the id.
    const std::string input = "diceboard analytics profile\n" + std::string(profileId);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. After a failure every id gets the same key, so players can
    // no longer be told apart, but the id stays out of the records.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return "unknown";  // never the id itself
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key = "p";
    // Only the first 16 of the 32 SHA-256 bytes are used. Each gives two digits, high half first,
    // so 0xa7 becomes "a7" and the whole key has 33 characters with its leading "p". Changing the
    // input text or this length would give known players new accounts.
    for (unsigned int i = 0; i < 16 && i < length; ++i) {
        key.push_back(kHex[digest[i] >> 4]);
        key.push_back(kHex[digest[i] & 0xf]);
    }
    return key;
}

StatSDK::~StatSDK() = default;

void StatSDK::Start() {
    // A bad key does not stop the start. The warning names the environment variable and leaves out
    // the key's value.
    if (!IsValidAppKey(settings_.appKey)) {
        // The stand-in records all the same; a real service would refuse the key.
        Log::Warningf(
            "[Stat] the analytics application key ({}) is not 32 upper-case "
            "hexadecimal digits",
            Settings::kKeyVariable);
    }
    client_->Start(settings_.appKey, Channel(settings_.packageId));
}

void StatSDK::OnDestroy() {
    client_->Stop();
    // Instance() may already have put a new facade in place of this one, and that one must not be
    // cleared. The reset can drop a reference to this object, so it comes last.
    if (_instance.get() == this) {
        _instance.reset();
    }
}

// Stops the client but keeps both it and _instance, so a call arriving later in the shutdown still
// finds an object.
void StatSDK::OnApplicationQuit() {
    client_->Stop();
}

std::string StatSDK::LocalTimeText() {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // A tick is 100 nanoseconds. For 45296 seconds into the day the result is 12:34:56.
    std::int64_t seconds = Application::Instance().LocalNowTicks() / kTicksPerSecond;
    std::int64_t ofDay = seconds % 86400;
    // The remainder of a negative number is negative in C++; -1 becomes 86399, which is 23:59:59.
    if (ofDay < 0) {
        ofDay += 86400;
    }
    return fmt::format("{:02}:{:02}:{:02}", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
}

void StatSDK::Event(const std::string& eventName) {
    client_->CustomEvent(eventName, {});
    Log::Info("[Stat][" + LocalTimeText() + "] Event:  " + eventName);
}

void StatSDK::Event(const std::string& eventName, const Attributes& attributes) {
    AnalyticsParams params;
    params.reserve(attributes.size());
    // Order and repeated keys are passed on as given. The log line below carries the event name
    // without the attributes.
    for (const auto& [key, value] : attributes) {
        params.emplace_back(key, value);
    }
    client_->CustomEvent(eventName, params);
    Log::Info("[Stat][" + LocalTimeText() + "] Event: " + eventName);
}

void StatSDK::OnMissionBegin(const std::string& missionName) {
    client_->MissionBegin(missionName);
    Log::Info("[Stat] OnMissionBegin: " + missionName);
}

void StatSDK::OnMissionCompleted(const std::string& missionName) {
    client_->MissionCompleted(missionName);
    Log::Info("[Stat] OnMissionCompleted: " + missionName);
}

void StatSDK::OnMissionFailed(const std::string& missionName, const std::string& cause) {
    client_->MissionFailed(missionName, cause);
    Log::Info("[Stat] OnMissionFailed: " + missionName);
}

// The raw id is only the map key here; the client and the log get its digest. Calling it again for
// the same id asks the client for an account again and replaces the held one.
void StatSDK::SetProfile(const std::string& profileId) {
    const std::string key = ProfileKey(profileId);
    auto account = client_->CreateAccount(key);
    account->SetAccountType(AccountType::Registered);
    _profiles[profileId] = std::move(account);
    Log::Info("[Stat] SetProfile: " + key);
}

void StatSDK::SetProfileName(const std::string& profileId, const std::string& profileName) {
    auto it = _profiles.find(profileId);
    // An id that SetProfile has not seen is ignored without a log line, and no account is made for
    // it.
    if (it == _profiles.end()) {
        return;
    }
    it->second->SetName(profileName);
    Log::Info("[Stat] SetProfileName: " + profileName);
}

void StatSDK::SetLevel(const std::string& profileId, int level) {
    auto it = _profiles.find(profileId);
    if (it == _profiles.end()) {
        return;
    }
    it->second->SetLevel(level);
    Log::Info(fmt::format("[Stat] SetLevel: {}", level));
}

void StatSDK::OnReward(double virtualCurrencyAmount, const std::string& reason) {
    client_->Reward(virtualCurrencyAmount, reason);
    Log::Info(fmt::format("[Stat] OnReward: {}, Reason: {}", virtualCurrencyAmount, reason));
}

void StatSDK::OnPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency) {
    client_->Purchase(item, itemNumber, priceInVirtualCurrency);
    Log::Info(fmt::format("[Stat] OnPurchase: {}, Num: {}, Price: {}", item, itemNumber,
                          priceInVirtualCurrency));
}

void StatSDK::OnUse(const std::string& item, int itemNumber) {
    client_->Use(item, itemNumber);
    Log::Info(fmt::format("[Stat] OnUse: {}, Num: {}", item, itemNumber));
}

void StatSDK::OnChargeRequest(const std::string& orderId, const std::string& iapId,
                              double currencyAmount, const std::string& currencyType,
                              double virtualCurrencyAmount, const std::string& paymentType) {
    client_->ChargeRequest(orderId, iapId, currencyAmount, currencyType, virtualCurrencyAmount,
                           paymentType);
    Log::Info(fmt::format("[Stat] OnChargeRequest: {}, currency: {}", orderId, currencyAmount));
}

// Carries no amount: the order id is what ties it to the earlier OnChargeRequest.
void StatSDK::OnChargeSuccess(const std::string& orderId) {
    client_->ChargeSuccess(orderId);
    Log::Info("[Stat] OnChargeSuccess: " + orderId);
}

}  // namespace diceboard
