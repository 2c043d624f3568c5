#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "shell/MonoSingletonTemplate.h"
#include "windows/passing/UIMapPassing.h"

namespace diceboard {

// Loads a scene behind the map curtain: the curtain closes, the scene replaces the
// current one at the curtain's "best", and the curtain opens once the scene is up.
class TransitionCtrl : public MonoSingletonTemplate<TransitionCtrl> {
  public:
    using SceneCallback = std::function<void(const std::shared_ptr<platform::scene::Scene>&)>;

    // The scene of the last load asked for, its completion, and its curtain.
    std::string path;
    SceneCallback callback;
    std::shared_ptr<UIMapPassing> pass;

    // The callback runs with the loaded scene, before the curtain opens; a scene that
    // cannot be loaded is logged by the scene manager and the curtain opens all the same.
    void LoadScene(const std::string& path, SceneCallback callback);

  private:
    // Each load carries its own scene, completion and curtain, so a second load does not
    // open the first one's curtain.
    platform::scene::Routine AsyncLoadScene(std::string scenePath, SceneCallback done,
                                            std::shared_ptr<UIMapPassing> curtain);
};

}  // namespace diceboard
