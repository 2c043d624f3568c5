/*
 * Interface for payout answers: the outcome of a creation, a single pushed history item, and a
 * list of history items, each handed over by const reference.
 */
#pragma once

#include <vector>

#include "sdk/PMaxCreateStatus.h"
#include "sdk/PMaxHistoryItem.h"

namespace diceboard {

class VostrelPMaxListener {
  public:
    virtual ~VostrelPMaxListener() = default;
    virtual void onCreateStatus(const PMaxCreateStatus& pMaxCreateStatus) = 0;
    virtual void onPMaxPush(const PMaxHistoryItem& history) = 0;
    virtual void onPMaxHistory(const std::vector<PMaxHistoryItem>& historyList) = 0;
};

}  // namespace diceboard
