#pragma once

#include <memory>
#include <string>

#include "views/Policy/FUIPolicy.h"

namespace diceboard {

// The user agreement, on the Policy package's text box.
class UILicense : public Policy::FUIPolicy {
  public:
    UILicense();

    std::string license;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

  private:
    void OnClose();
};

}  // namespace diceboard
