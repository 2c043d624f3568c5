#pragma once

#include <memory>

#include "views/Main/FUIContactView.h"

namespace diceboard {

// The contact window of the settings panel; its texts come from the layout.
class UIContactView : public Main::FUIContactView {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

  private:
    void OnClose();
};

}  // namespace diceboard
