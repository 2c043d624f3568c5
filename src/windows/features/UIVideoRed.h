#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "config/Tables.h"
#include "views/Common/FUIVideoRed.h"

namespace diceboard {

// An offer card: an open button, and a close button that shows after three seconds.
// Nothing in the game opens it yet.
class UIVideoRed : public Common::FUIVideoRed {
  public:
    std::function<void()> openCall;
    std::function<void()> closeCall;
    // The advert placement of the offer; not read.
    std::optional<AddPlaceDB> placeData;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void ShowClose(const std::any& param);
    void OnClickOpen();
    void OnClickClose();
};

}  // namespace diceboard
