#pragma once

#include <any>
#include <memory>

#include "shell/ServerTable.h"
#include "views/Diversion/FUIDiversion.h"

namespace diceboard {

// The cross-promotion window: another application's picture with an install button, a
// close button and a five-second countdown; reports to the game server when it is shown
// and each time the promotion is tapped.
class UIDiversion : public Diversion::FUIDiversion {
  public:
    // Seconds of the countdown left.
    int leftTIme = 5;
    // The promotion record kept at opening.
    std::shared_ptr<const ServerTable> bookInfo;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void LeftTimeCall(const std::any& param);
    // Opens the promoted application's link and reports the tap; the window stays.
    void OnClickLike();
    void OnClickClose();

  private:
    void Report(int type) const;
};

}  // namespace diceboard
