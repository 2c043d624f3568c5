#pragma once

#include <memory>
#include <string>

#include "platform/app/AsyncOperation.h"

namespace diceboard::platform::scene {

class Scene;

// An asynchronous scene load; done on a later frame, with the scene (none when
// the name is unknown).
class SceneLoadOperation : public app::AsyncOperation {
  public:
    explicit SceneLoadOperation(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::shared_ptr<Scene> scene;

  private:
    std::string name_;
};

}  // namespace diceboard::platform::scene
