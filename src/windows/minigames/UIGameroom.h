#pragma once

#include <any>
#include <memory>
#include <string>

#include "game/board/RunState.h"
#include "messages/ACTIVE.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIObject.h"
#include "views/Gameroom/FUIGameroom.h"

namespace diceboard {

// The game room of the GAMEROOM cell ("Gameroom"): the first press swings the needle, the
// second stops it, and a second later the zone it stands in decides the kind of the cash
// reward it asks for. Its own preview opens the card; the reward re-enables the start
// button, closing the card resets the room.
class UIGameroom : public Gameroom::FUIGameroom {
  public:
    // Reused for every request.
    ACTIVE_CS_EXPECT_MONEY_PROTO proto;
    // +1 or -1; carries over from one swing to the next.
    int leftRight = 1;
    float minTime = 0;
    // Degrees per frame.
    float speed = 0;
    RunState state = RunState::Normal;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // The reset, also when the card is closed.
    void Init();
    void OnTouchBegin();
    void OnCloseClick();
    void StartRotate();
    void OnUpdate(const std::any& parameter);
    void Rotate();
    void ShowResult();
    // The room's own preview: the card.
    void RefreshData();
    void OnMoneyAdd();

    // The needle's rotation in degrees; 0 without the view.
    float Rotation() const;

    static constexpr float kSwingTime = 1.5f;
    static constexpr float kStopWait = 1.0f;

  private:
    // A card was closed; only the room's own resets it.
    void OnMoneyEventClose(std::string asker);
    void SetRotation(float degrees);

    platform::uikit::Timers::Callback onUpdate_;
    platform::Delegate<void()> onPreview_;
};

}  // namespace diceboard
