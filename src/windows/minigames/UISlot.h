#pragma once

#include <any>
#include <memory>

#include "platform/core/Delegate.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIObject.h"
#include "views/Slot/FUISlot.h"
#include "windows/minigames/MachineComponent.h"

namespace diceboard {

// The slot machine of the TIGER cell ("Slot"): the start button asks for the reward
// preview; the preview spins the three reels, the draw brakes them onto its symbols, the
// star light plays, and the preview card offers the reward. The start button comes back
// half a second after the star light.
class UISlot : public Slot::FUISlot {
  public:
    // The reel controller on the machine view.
    std::shared_ptr<MachineComponent> mathine;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void Init();
    void OnClickExplain();
    void ResetMaskNode();
    void HistoryMaxDataBack();
    void OnJackpot();
    void OnTigerStop();
    void OnComplete(std::shared_ptr<platform::skeleton::TrackEntry> track);
    void ShowResult(const std::any& parameter);
    void LeverPlayEndCall();
    void OnClickLookVideo();
    // The slot's own reward preview has arrived.
    void OnVideoCall();

    // The two texts of the explanation box.
    static constexpr int kExplainTitleTip = 37;
    static constexpr int kExplainTextTip = 38;
    static constexpr int kSpinSound = 26;
    static constexpr double kRearmDelay = 0.5;

  private:
    void SetMatte(int page);

    platform::uikit::Timers::Callback showResult_;
    platform::Delegate<void()> onPreview_;
};

}  // namespace diceboard
