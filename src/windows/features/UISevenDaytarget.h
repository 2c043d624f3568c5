#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/Tables.h"
#include "game/activity/ActivityData.h"
#include "messages/ACTIVITY.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UIButton.h"
#include "views/Cash/FUISevenDaytarget.h"

namespace diceboard {

// The seven-day target ("SevenDaytarget"): three tasks a day for seven days. A finished
// task is claimed for points that fill the cash bar, a task with a cash reward through a
// rewarded video; an unfinished one leads to the feature that advances it. Days not yet
// reached answer with a toast.
class UISevenDaytarget : public Cash::FUISevenDaytarget {
  public:
    // Day -> that day's task rows in table order.
    std::map<int, std::vector<ActivityTaskDB>> dayDict;
    // The selected day, 0 for day 1.
    int seleIdx = 0;
    // The claim flags of the day being drawn; flag j goes with the day's task j.
    std::vector<int> stateList;
    std::vector<std::shared_ptr<platform::uikit::UIButton>> dayBtns;
    std::shared_ptr<ActivityData> data;
    std::shared_ptr<ACTIVITY_SC_DATA_PROTO> baseData;
    // Made with the window and reused for every claim.
    ACTIVITY_CS_AIM_PROTO getProto;
    int dayTaskNum = 3;
    // The day whose rows the list shows.
    int curDay = 1;
    // The list index of the last claimed row.
    int clickIdx = 0;

    // Opens the window (layer Panel, modal and centred).
    static std::shared_ptr<UISevenDaytarget> Open();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void InitConfig();
    // The day shown at opening: the first earlier day with a task left, else today.
    void SetDefCtrl();
    void UpAllData();
    void DayBtnCtrl();
    void RefreshData();
    void DayChange();
    int GetDay() const { return seleIdx + 1; }
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnClickGet(platform::uikit::EventContext& context);
    void SendCall();
    void Goto(int type);
    void OnClickCash();

    static constexpr int kCashTaskVideo = 28;
    static constexpr int kVideoTaskVideo = 29;

  private:
    int TotalLogin() const;
    // The claim flags of a day's row; a day past the list's end reads its last row.
    std::vector<int> FlagsOf(int dayIndex) const;
    const std::vector<ActivityTaskDB>& RowsOf(int day) const;
    void ClaimToast(const ActivityTaskDB& row);
};

}  // namespace diceboard
