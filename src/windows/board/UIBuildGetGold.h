#pragma once

#include <memory>

#include "game/board/BuildData.h"
#include "views/Main/FUIBuildGetGold.h"

namespace diceboard {

// The building's gold offer: free grants for a rewarded video and the exchanges left.
// It closes once an exchange or a free grant has been answered.
class UIBuildGetGold : public Main::FUIBuildGetGold {
  public:
    std::shared_ptr<BuildData> data;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void OnFreeClick();
    void OnClose();
};

}  // namespace diceboard
