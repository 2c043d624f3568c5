/*
 * Each setter updates the profile's own copy, then writes one record tagged with the profile id
 * through a shared helper. The recorder is held weakly, so a profile that outlives it still
 * accepts changes but writes nothing.
 */
#include "platform/analytics/AnalyticsAccount.h"

#include "platform/analytics/AnalyticsJson.h"

namespace diceboard::platform::analytics {
namespace {

template <class F>
void Record(const std::weak_ptr<AnalyticsRecorder>& weak, std::string_view profileId,
            std::string_view type, F&& fill) {
    // The locked pointer keeps the recorder alive until the record is written.
    auto recorder = weak.lock();
    if (!recorder) {
        return;
    }
    auto record = NewRecord(*recorder, type);
    record["profile_id"] = profileId;
    fill(record);
    WriteRecord(*recorder, record);
}

}  // namespace

AnalyticsAccount::AnalyticsAccount(std::string profileId, std::weak_ptr<AnalyticsRecorder> recorder)
    : profileId_(std::move(profileId)), recorder_(std::move(recorder)) {}

void AnalyticsAccount::SetAccountType(AccountType type) {
    type_ = type;
    Record(recorder_, profileId_, "account_type", [&](auto& r) {
        r["account_type"] = type == AccountType::Registered ? "registered" : "anonymous";
    });
}

void AnalyticsAccount::SetName(std::string name) {
    name_ = std::move(name);
    // name_ is read here because the parameter has already been moved from.
    Record(recorder_, profileId_, "account_name", [&](auto& r) { r["name"] = name_; });
}

void AnalyticsAccount::SetLevel(int level) {
    level_ = level;
    Record(recorder_, profileId_, "account_level", [&](auto& r) { r["level"] = level; });
}

}  // namespace diceboard::platform::analytics
