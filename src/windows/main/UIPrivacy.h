#pragma once

#include <memory>
#include <string>

#include "views/Policy/FUIPolicy.h"

namespace diceboard {

// The privacy policy, on the Policy package's text box; its title comes from the layout.
class UIPrivacy : public Policy::FUIPolicy {
  public:
    UIPrivacy();

    std::string license;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

  private:
    void OnClose();
};

}  // namespace diceboard
