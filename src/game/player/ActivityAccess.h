#pragma once

#include <functional>
#include <memory>

#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"

namespace diceboard {

// What the player and advert logic read of the activity record, which the activity
// manager keeps. The activity manager installs the three readers when it starts; until
// then, and while a record has not arrived, each reads as none.
class ActivityAccess {
  public:
    ActivityAccess() = delete;

    using BaseReader = std::function<std::shared_ptr<ACTIVITY_SC_DATA_PROTO>()>;
    using FreeADReader = std::function<std::shared_ptr<ACTIVITY_SC_AD_FREE_PROTO>()>;
    using SpinReader = std::function<std::shared_ptr<ACTIVE_SC_ROTARY_PROTO>()>;

    inline static BaseReader readBaseData;
    inline static FreeADReader readFreeAD;
    inline static SpinReader readSpinData;

    // The activity counters (total_video).
    static std::shared_ptr<ACTIVITY_SC_DATA_PROTO> baseData() {
        return readBaseData ? readBaseData() : nullptr;
    }
    // The ad-free tickets (ad_free_num).
    static std::shared_ptr<ACTIVITY_SC_AD_FREE_PROTO> freeAD() {
        return readFreeAD ? readFreeAD() : nullptr;
    }
    // The lucky-spin state (max_rand_puzzle).
    static std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> SpinData() {
        return readSpinData ? readSpinData() : nullptr;
    }
};

}  // namespace diceboard
