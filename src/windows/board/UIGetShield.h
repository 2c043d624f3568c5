#pragma once

#include <memory>

#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/UIObject.h"
#include "views/GetShield/FUIGetShield.h"

namespace diceboard {

// The shield animation of a shield cell: plays once over the whole screen, then
// announces the new shield (OnAddShield) and closes.
class UIGetShield : public GetShield::FUIGetShield {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

  private:
    void OnComplete(std::shared_ptr<platform::skeleton::TrackEntry> track);
};

}  // namespace diceboard
