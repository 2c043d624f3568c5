#pragma once

#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// A manager without work of its own; the game manager does not start it.
class LoginManager : public SingletonTemplate<LoginManager>, public I_Manager {
  public:
    LoginManager() = default;
    void Init() override {}
    void Dispose() override {}
};

}  // namespace diceboard
