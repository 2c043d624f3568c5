#pragma once

#include <any>
#include <memory>
#include <string>

#include "game/board/SpinBrake.h"
#include "messages/ACTIVE.h"
#include "platform/uikit/EventContext.h"
#include "views/ENAddition/FUILuckSpin.h"

namespace diceboard {

// The lucky wheel, a daily feature: each spin asks for a cash reward and turns the wheel
// onto the kind the server chose (60 degrees for PP, 120 for the other), then opens the
// reward preview card, except for the day's free spin, which is claimed at once. A bar
// of the day's spins unlocks two boxes of puzzle pieces at 3 and 7 spins.
class UILuckSpin : public ENAddition::FUILuckSpin {
  public:
    static constexpr const char* kName = "LuckSpin";
    static constexpr int kIconAd = 8083;
    static constexpr int kBarMax = 7;
    static constexpr int kFirstBox = 3;
    static constexpr int kSecondBox = 7;
    static constexpr int kPuzzleMold = 7;
    static constexpr double kCloseDelay = 3;

    // The wheel's record as last drawn.
    std::shared_ptr<ACTIVE_SC_ROTARY_PROTO> data;
    // A spin request is pending or the wheel is turning.
    bool isSpin = false;
    // The pending spin is the day's free spin; decided at the press.
    bool isFree = false;
    // The pending box claim, or none.
    std::shared_ptr<ACTIVE_CS_EXPECT_MONEY_PROTO> sendProto;
    // A box claim is pending.
    bool isAction = false;
    // The wheel's run state (`stateCode`), target angle and speeds.
    SpinBrake brake;

    // Opens a wheel on layer Panel, modal and centred.
    static std::shared_ptr<UILuckSpin> Open();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Bar, boxes and their animations from the wheel's record.
    void RefreshData();
    // The spin button.
    void OnClickVideo();
    // A preview this window asked for.
    void BeginSpin();
    void SpinAction(int mold);
    void OnUpdate(const std::any& param);
    void ShowResult();
    void ShowClose(const std::any& param);
    // Either box.
    void OnClickReward(platform::uikit::EventContext& click);
    // The card's outcome: the spin button free again.
    void ResetClick();

    // The rotation of the wheel view, in degrees.
    float Rotation() const;

  private:
    void OnClose();
    // The kind of the preview of the spin in progress.
    int spinMold_ = 0;
    void OnCardClose(std::string asker);
};

}  // namespace diceboard
