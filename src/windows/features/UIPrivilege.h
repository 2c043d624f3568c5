#pragma once

#include <any>
#include <map>
#include <memory>
#include <vector>

#include "config/Tables.h"
#include "game/activity/ActivityData.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UITextField.h"
#include "views/Cash/FUIPrivilege.h"

namespace diceboard {

// The privileges of the privilege table, each switched on by a rewarded video; a row
// shows its time left (timed) or its uses left (counted). The server grants them; its
// privilege record redraws the list.
class UIPrivilege : public Cash::FUIPrivilege {
  public:
    std::shared_ptr<ActivityData> data;
    // Row id -> privilege row, the whole table.
    std::map<int, ActivityPrivilegeDB> confDict;
    // The window's own copy of gamble_king, recover_up, limit_up and gold_master; entry i
    // belongs to row id i + 1. The timed ones count down here until the next record.
    std::vector<int> stateList;
    // "timeText02" of each drawn item, in drawing order.
    std::vector<std::shared_ptr<platform::uikit::UITextField>> timeList;
    // Row id of the last pressed use button.
    int tagMold = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnClickUse(platform::uikit::EventContext& context);
    // The video was granted.
    void SendCall();
    // Once a second: the timed privileges of the copy go down.
    void TimdDown(const std::any& param);

    // The state of the item at that index; rows past the four states take the last one.
    int StateAt(int index) const;

  private:
    void OnClickClose();
    const ActivityPrivilegeDB* Row(int id) const;
    int GoldMasterNum() const;
};

}  // namespace diceboard
