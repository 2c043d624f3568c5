#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "shell/ServerTable.h"

namespace diceboard {

// The update scene's component. Here: what it keeps of the server configuration for the
// whole process, which the game manager and the login window read.
class UpdateScene : public platform::scene::Component {
  public:
    UpdateScene() = default;

    // The "servers" object of the configuration; nullptr before it has been read.
    inline static std::shared_ptr<const ServerTable> ServerInfo;
    // The remote switch: 0 no report yet, 1 on (the release entry), 2 off or review.
    inline static int loginFlag = 0;
    // A newer package announced by the configuration; empty when none.
    inline static std::string newPackageVersion;
    inline static std::string newPackageUrl;
};

}  // namespace diceboard
