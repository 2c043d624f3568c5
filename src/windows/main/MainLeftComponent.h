#pragma once

#include <any>
#include <memory>

#include "views/Main/FUIMainLeft.h"

namespace diceboard {

// The settings panel of the main screen: the player's name, gold, cash balances and
// laps, the package version, the music and vibration switches (kept by the server), and
// the ways to the pawn choice, the contact window, the quit box, the user agreement and
// the privacy policy. With the server entry's "is_gm" at 1, five taps on the head
// picture within three seconds open the debug panel. It adds no listeners or timers at
// set-up; only the hidden entry's timer, which it removes when it closes.
class MainLeftComponent : public Main::FUIMainLeft {
  public:
    // Seconds after the first tap on the head picture within which the taps count.
    static constexpr double kTapSeconds = 3;
    static constexpr int kTaps = 5;

    // Taps counted on the hidden debug entry.
    int clickTime = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void RefreshSound();
    void OnTurnNum();

    void OnClickMore();
    void OnRoleClick();
    void OnMsgClick();
    void OnClickQuit();
    void OnClickLicence();
    void OnClickPrivacy();
    void OnClickBgm();
    void OnClickVolume();
    void OnClickHead();
    void JudgeOpen(const std::any& param);

  private:
    void OnClose();
};

}  // namespace diceboard
