#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace diceboard {

// The login scene's component: on every load of the scene it waits one frame, runs the
// game manager's Init(), waits for its start assets and opens the login window.
class GameInit : public platform::scene::Component {
  public:
    GameInit() = default;

  protected:
    void Start() override;

  private:
    platform::scene::Routine Run();
};

}  // namespace diceboard
