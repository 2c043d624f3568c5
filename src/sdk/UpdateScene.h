#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "shell/ServerTable.h"

namespace diceboard {

namespace platform::http {
struct HttpResponse;
}

// The update scene's component: the optional resource update, the server configuration
// and the wait for the plug-in's remote switch; then the login scene. What it keeps of
// the configuration lives for the whole process. It starts the SDK bridge and reports to
// the analytics, so it sits in their layer.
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

    // The scene loaded when the wait ends.
    inline static std::string loginScene = "Login";

    // Skip the resource update and go straight to the server configuration.
    bool skipUpdate = true;
    // Longest wait for the remote switch, in real seconds.
    double sdkTimeout = 10;
    bool sdkWaiting = false;
    double sdkWaitTime = 0;
    // The scene's asset cache; emptied when the scene ends.
    std::vector<std::shared_ptr<const void>> assets;

    // What the scene shows (headless: kept as texts and numbers).
    std::string packageVersionText;
    std::string resVersionText;
    std::string message;
    double progress = 0;
    double progressMax = 1;

    void StartUpdate();
    void GetServerConfigs();
    void OnGetServerConfig(const platform::http::HttpResponse& answer);
    // Records a newer package from the configuration's "package" object.
    static void CheckNewPackage(const ServerTable& package);
    // True when `version` is a dotted version number strictly greater than `current`
    // (missing parts count as 0; a part that is not a number makes it not greater).
    static bool IsNewerVersion(const std::string& version, const std::string& current);
    void Quit();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::scene::Routine ResourceUpdate();
    // A configuration that cannot be fetched or read: ask to retry or quit.
    void ShowConfigError(const std::string& why);
    void EndWait();
};

}  // namespace diceboard
