#pragma once

#include <any>
#include <memory>
#include <string>

#include "messages/PLAYERINFO.h"
#include "platform/uikit/EventContext.h"
#include "views/ENAddition/FUIGMView.h"

namespace diceboard {

// The hidden debug panel: grant requests to the server (balances, videos, puzzle pieces,
// dice, ad-free tickets), the advert skip, the review flag and the interface language for
// the next start, the device's invite code, and five taps on the panel for the server's
// test map. Opened from the settings panel's hidden entry, layer Panel, panel type 3.
class UIGMView : public ENAddition::FUIGMView {
  public:
    // The confirm text of the review and language switches.
    static inline const std::string kQuitText = "切换语言包需要退出";
    // Taps on the panel within kTapSeconds that switch the test map.
    static constexpr int kTaps = 5;
    static constexpr double kTapSeconds = 3;

    // The one grant request, reused by every command button.
    PLAYERINFO_CS_GM_PROTO sendProto;
    // Taps counted towards the test-map switch.
    int clickTime = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void OnClickAddPP();
    void OnClickAddAmz();
    void OnClickAddVideo100();
    void OnClickAddVideo50();
    void OnClickAddVideo1();
    void OnClickAddPuzzle100();
    void OnClickAddPuzzle50();
    void OnClickAddPuzzle1();
    void OnClickDice();
    void OnClickAdFree();

    // Flips the video manager's advert skip and stores it under "JumpAD"; refused
    // (the switch stays off) unless the server entry allows the debug tools.
    void OnClickJumpAD();
    // Stores the review toggle under "Review20220118", then asks to quit.
    void OnClickReview();
    // Stores the language page under "LangBR", then asks to quit.
    void OnClickBR();
    void OnClickClose();

    // A tap on the panel itself (not on one of its buttons) counts towards the switch.
    void OpenCMD(platform::uikit::EventContext& context);
    void JudgeOpen(const std::any& param);
    // The test label and the main window's test page follow the map record.
    void RefreshTest();

  private:
    void Send(int type, int num);
    // The confirm box whose confirm ends the application.
    static void AskToQuit();
};

}  // namespace diceboard
