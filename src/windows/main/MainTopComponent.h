#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "config/Tables.h"
#include "messages/ORDER.h"
#include "views/Main/FUIDun.h"
#include "views/Main/FUITopNode.h"

namespace diceboard {

class PlayerData;

// The main screen's top bar: the two cash balances with their redeem buttons, the three
// shields, the next two lap goals and the lap count, the gold and diamond gain texts and
// the settings button.
class MainTopComponent : public std::enable_shared_from_this<MainTopComponent> {
  public:
    // Builds the bar over the view: below the safe area, handlers, first drawing and
    // its ten listeners.
    static std::shared_ptr<MainTopComponent> Create(std::shared_ptr<Main::FUITopNode> view);

    std::shared_ptr<PlayerData> data;
    // shield01 to shield03.
    std::vector<std::shared_ptr<Main::FUIDun>> dunList;
    std::shared_ptr<Main::FUITopNode> owner;
    std::shared_ptr<ORDER_CS_ACTIVE_INFO_PROTO> activeProto;
    std::shared_ptr<ORDER_CS_LIST_PROTO> orderProto;
    // The next two lap goals shown.
    std::optional<GoalDB> goal1;
    std::optional<GoalDB> goal2;
    // The shield count shown so far.
    int shieldNum = 0;

    // Removes the ten listeners.
    void Dispose();

    void RefreshData();
    void OnAddShield();
    void UpdateTrunNum();
    void OnTurnNum();
    void OnClickSetting();
    void OnClickRed01();
    void OnClickRed02();
    void OnShowAddGold(int n);
    void OnShowAddDiam(int n);
    void OnAddMoneyTips(int type, int value);
    void OnClickRedeemPP();
    void OnRedeemAmzBtn();

  private:
    void Listen(bool add);
    // The laps done on the current board; 0 without a board record.
    static int Turn();
    void GoalTips(const std::optional<GoalDB>& goal) const;
};

}  // namespace diceboard
