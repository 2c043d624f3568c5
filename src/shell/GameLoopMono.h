#pragma once

#include "platform/scene/Component.h"

namespace diceboard {

// The frame relay: fires GameLoop's notifications from the engine's callbacks.
// All subscribers of one notification run inside one guard: an error is logged
// through Logger::E and the subscribers after it are skipped for that call.
class GameLoopMono : public platform::scene::Component {
  public:
    GameLoopMono() = default;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace diceboard
