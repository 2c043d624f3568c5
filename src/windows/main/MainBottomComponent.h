#pragma once

#include <any>
#include <memory>

#include "messages/KORVAN.h"
#include "messages/ORDER.h"
#include "platform/uikit/EventContext.h"
#include "views/Main/FUIBottomNode.h"

namespace diceboard {

class KorvanData;

// The main screen's bottom bar: the dice button that starts a board turn and its dice
// stock, the feature buttons with their red dots, the cash-out button with its countdown
// and the piggy-bank button with its countdown. After a turn the dice button stays
// untouchable for 60 frames.
class MainBottomComponent : public std::enable_shared_from_this<MainBottomComponent> {
  public:
    // Builds the bar over the view: handlers, red dots, the per-frame hook, the request
    // of the activity order's state, the piggy bank outside review mode, the listeners
    // and the first refresh half a second later.
    static std::shared_ptr<MainBottomComponent> Create(std::shared_ptr<Main::FUIBottomNode> view);

    std::shared_ptr<KorvanData> data;
    std::shared_ptr<Main::FUIBottomNode> owner;
    // The point display of the last roll has been reached.
    bool isClick = false;
    std::shared_ptr<KORVAN_CS_DICE_PROTO> diceProto;
    // The last roll was started by OnSimulationDice.
    bool isSimulation = false;
    // Frames left before the dice button may take touches again.
    int diceTime = 0;
    std::shared_ptr<ORDER_CS_ACTIVE_INFO_PROTO> activeProto;
    std::shared_ptr<ORDER_CS_LIST_PROTO> orderProto;

    // Removes the per-frame hook, the three timers and every listener it added.
    void Dispose();

    // Click handlers.
    void OnClickDice();
    void OnAddDice();
    void OnTaskClick();
    void OnClickLuckySpine();
    void OnClickPrivilege();
    void OnClickAim();
    void OnClickSign();
    void OnClickClock();
    void OnClickPiggy();
    void OnClickSetting(platform::uikit::EventContext& context);
    void OnClickDouble();
    void OnClickLottery();

    // Event handlers.
    void OnEnergy();
    void OnOrderActive();
    void OnOpenRun();
    void OnShowPoint();
    void OnSimulationDice();
    void OnPiggyBtnShow();

    // Marks the roll and sends the dice request.
    void DiceFunc(bool simulation);

    // Timer callbacks.
    void OnUpdate(const std::any& param);
    void TimerCall(const std::any& param);
    void ShowLeftTime(const std::any& param);
    void DelayCall(const std::any& param);
    void RefreshTest();

  private:
    void Listen(bool add);
};

}  // namespace diceboard
