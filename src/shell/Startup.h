#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace diceboard {

using platform::LoadMode;

// The startup scene's component: hands the bundle key to the engine, posts activation
// step 1, stores the start time, prepares the asset manager and loads the next scene.
class Startup : public platform::scene::Component {
  public:
    Startup() = default;

    // The scene loaded next: the update scene.
    std::string nextScene = "Update";
    // Whether Logger and the asset manager's log write anything.
    bool loggable = true;
    // Folders whose assets are addressed by file name.
    std::vector<std::string> keys{"Scenes", "Prefabs"};
    LoadMode loadMode = LoadMode::LoadByCustom;

    // The package version shown to the player; the application version unless set before.
    inline static std::string packageVersion;

    // The fixed suffix of the asset-bundle key: a setting of the executable, never
    // written into the code or the log. Empty: the key is built from the application
    // identifier alone.
    inline static std::string bundleKeySuffix;

    // The 16-character bundle key: the last 16 characters of the application
    // identifier followed by the suffix, repeated when that is shorter.
    static std::string BuildBundleKey(std::string_view identifier, std::string_view suffix);

    // Posts activation step 1 (step, imei, model); the answer is ignored.
    static void PostActiveStep1();

  protected:
    void Start() override;

  private:
    platform::scene::Routine Run();
};

}  // namespace diceboard
