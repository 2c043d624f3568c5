#pragma once

#include <memory>

#include "platform/uikit/EventContext.h"
#include "ui/IMainWindow.h"
#include "views/Main/FUIMainUI.h"

namespace diceboard {

class MainTopComponent;
class MainBottomComponent;
class ArrowFlagComponent;
class ThemeComponent;

// The main screen's window on the background layer over the board: the top bar, the
// bottom bar with the skin picker of its bottom list, the arrow over the cell where the
// pawn will stop, the free-advert button and the two screen frames.
class UIMain : public Main::FUIMainUI, public IMainWindow {
  public:
    // The window has finished its set-up; cleared by the game manager at every start.
    inline static bool isInited = false;

    std::shared_ptr<MainTopComponent> topCom;
    std::shared_ptr<MainBottomComponent> bottomCom;
    std::shared_ptr<ArrowFlagComponent> _arrowFlagCom;
    std::shared_ptr<ThemeComponent> themeNode;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // The page of the bottom bar's controller (1: the bottom list covers the screen).
    int MainBottomPage() const override;

    // Lifts the money bar onto the Tips layer above a feature window's matte, or puts
    // it back into the top bar, keeping its place on screen.
    void SetMoneyTopLayer(bool isTop);
    // idx 1 shows the bottom list on page `type` (0 the skin picker, on its themes tab);
    // then the bottom bar goes to page idx.
    void BottomCtrl(int idx, int type);

    void OnClickExit();
    void OnChangeButtomList();
    void OnClickFreeAd(platform::uikit::EventContext& context);
    void SetPlayeCall();
};

}  // namespace diceboard
