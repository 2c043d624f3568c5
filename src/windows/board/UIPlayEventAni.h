#pragma once

#include <memory>
#include <string>

#include "game/board/TyEventData.h"
#include "platform/skeleton/TrackEntry.h"
#include "views/Main/FUIPlayEventAni.h"

namespace diceboard {

// The banner shown before a special cell event's window: its text animation plays once,
// then the event is handed on to KorvanManager.SpecialEvents and the banner closes.
class UIPlayEventAni : public Main::FUIPlayEventAni {
  public:
    // The event to hand on.
    TyEventData item;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    // Keeps the event and plays the animation once; without the banner's art the event
    // is handed on and the banner closes at once.
    void PlayAni(const std::string& aniName, const TyEventData& data);

  private:
    void CompleteCall(std::shared_ptr<platform::skeleton::TrackEntry> track);
    // Hands the event on, then closes and disposes the banner.
    void HandOnAndClose();
};

}  // namespace diceboard
