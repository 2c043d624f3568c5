#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/board/SpinBrake.h"
#include "messages/ACTIVE.h"
#include "platform/uikit/Controller.h"
#include "views/Wheel/FUIWheel.h"

namespace diceboard {

// The bet turntable of the TURNTABLE cell: with a stake chosen on either bet table the
// start press asks for a reward preview; the preview starts the wheel, the server's draw
// gives the target, and the wheel brakes onto the drawn number's sector, shows it on the
// result flag and opens the reward preview card. The card's outcome frees the tables.
class UIWheel : public Wheel::FUIWheel {
  public:
    static constexpr const char* kName = "Wheel";
    // Degrees between two sectors of the wheel; 24 fill the circle.
    static constexpr int kSectorAngle = 15;

    // The run state, the minimum time, the target angle and the speeds of the wheel.
    SpinBrake brake;
    // TurntableDB.number of every row, in table order.
    std::vector<int> numList;
    // The two bet tables' controllers; page 0 means no stake.
    std::vector<std::shared_ptr<platform::uikit::Controller>> seleCtrls;
    // The draw of this play; none until it has come.
    std::shared_ptr<ACTIVE_SC_TURNTABLE_PROTO> resultData;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Tables, start button and wheel free for the next play.
    void InitData();
    void OnClickStart();
    void OnClickExplain();
    void LockOp(bool lock);
    // The server's draw: the target of the wheel.
    void RefreshData();
    // The preview this window asked for: the wheel starts.
    void StartRotate();
    void OnUpdate(const std::any& param);
    void ShowResult();
    void ResultFlagAniCall();

    // The rotation of the wheel picture, in degrees.
    float Rotation() const;

    // The target angle of a drawn number: 360 - 15 x its row, or none (kNoTarget) when
    // the table has no such number.
    static int AngleOf(const std::vector<int>& numbers, int number);

  private:
    void OnClose();
    void OnMoneyAdd();
    void OnCardClose(std::string asker);
};

}  // namespace diceboard
