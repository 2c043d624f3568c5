/*
 * Holds the last values set for one profile; the getters read them, and the setters also send each
 * change to a recorder the profile does not own.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/analytics/AnalyticsValue.h"

namespace diceboard::platform::analytics {

class AnalyticsRecorder;

// One account profile of the analytics service; every change is recorded.
class AnalyticsAccount {
  public:
    AnalyticsAccount(std::string profileId, std::weak_ptr<AnalyticsRecorder> recorder);

    const std::string& profileId() const { return profileId_; }
    AccountType accountType() const { return type_; }
    const std::string& name() const { return name_; }
    int level() const { return level_; }

    void SetAccountType(AccountType type);
    void SetName(std::string name);
    void SetLevel(int level);

  private:
    std::string profileId_;
    std::weak_ptr<AnalyticsRecorder> recorder_;
    // These starting values are not recorded; a record appears only when a setter runs.
    AccountType type_ = AccountType::Anonymous;
    std::string name_;
    int level_ = 0;
};

}  // namespace diceboard::platform::analytics
