#pragma once

#include <memory>

#include "views/Main/FUIDiceGet.h"

namespace diceboard {

// The dice offer, opened when the player has no dice or asks for more: a rewarded video
// grants dice. It stays open until closed; the server's dice info redraws it.
class UIDiceGet : public Main::FUIDiceGet {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // The grant shown and the videos left; also the listener of the dice stock and the
    // diamond balance.
    void RefreshData();
    // The video button.
    void OnClickFree();
    // The video was granted (also when the offer has been closed meanwhile).
    static void FreeAddDictTips();
    // Dice for diamonds, while purchases are left.
    void OnClickRed();

  private:
    void OnClose();
};

}  // namespace diceboard
