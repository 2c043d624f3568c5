#pragma once

#include <memory>

#include "messages/BUILD.h"
#include "views/Main/FUIBuildUpdate.h"

namespace diceboard {

// The building's level-up window: level, base money, cell gold range, reform progress
// and cost, with the reform and level-up requests. One request per redraw.
class UIBuildUpdate : public Main::FUIBuildUpdate {
  public:
    BUILD_CS_UP_PROTO upProto;
    BUILD_CS_REFORM_PROTO reformProto;
    // Until the first redraw the bar is set, afterwards it tweens.
    bool isFirst = true;
    // A request may be sent.
    bool isClick = false;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    // After a level-up: the bar fills again from 0.
    void UpRefreshData();
    void OnClickUp();
    void OnClickReform();

  private:
    void Close();
};

}  // namespace diceboard
