#pragma once

#include <any>
#include <memory>
#include <vector>

#include "messages/ACTIVITY.h"
#include "platform/uikit/EventContext.h"
#include "views/ENAddition/FUIGetFreeAD.h"

namespace diceboard {

// The ad-free ticket ladder: rows unlocked as the server's dice counter reaches their
// condition, each with a free reward (claimed by message), a super one (by rewarded
// video) and a third one (by message); the tickets owned and their time left above. The
// server's ticket record redraws it.
class UIGetFreeAD : public ENAddition::FUIGetFreeAD {
  public:
    // The ladder rows drawn.
    std::vector<ACTIVITY_SC_AD_FREE_LIST> list;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // The tickets' time left, every minute; left as it is once they have run out.
    void TimerCall(const std::any& param);
    void RefreshData();
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnClickFree(platform::uikit::EventContext& context);
    void OnClickSuper(platform::uikit::EventContext& context);
    void OnClickBuy(platform::uikit::EventContext& context);
    void OnClickClose();

    // The condition the bar runs to: the first one above the counter, else the last.
    static int Target(const std::vector<ACTIVITY_SC_AD_FREE_LIST>& rows, int dice);
    // The row the list scrolls to: the one after the last row with both rewards taken;
    // row 9 once that is past the end, but never past the last row.
    static int ScrollRow(const std::vector<ACTIVITY_SC_AD_FREE_LIST>& rows);
};

}  // namespace diceboard
