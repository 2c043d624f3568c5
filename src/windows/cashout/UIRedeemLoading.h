#pragma once

#include <memory>

#include "platform/core/Delegate.h"
#include "ui/LayerEnum.h"
#include "platform/skeleton/AnimationState.h"
#include "views/ENAddition/FUIRedeemLoading.h"

namespace diceboard {

// The loading animation before an order request: it plays "loading" once, then runs the
// action the opener set and closes itself.
class UIRedeemLoading : public ENAddition::FUIRedeemLoading {
  public:
    // Set by the opener right after the window is shown (or by SetData); may be empty.
    platform::Delegate<void()> overFunc;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void SetData(platform::Delegate<void()> action) { overFunc = std::move(action); }
    void AniOverCall(std::shared_ptr<platform::skeleton::TrackEntry> entry);

    // As UIHourglass::Open: above the asker, the previous wait of this name closed first.
    static std::shared_ptr<UIRedeemLoading> Open(LayerEnum layer, platform::Delegate<void()> done);

  private:
    bool over_ = false;
};

}  // namespace diceboard
