#pragma once

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "sdk/VostrelLogType.h"

namespace diceboard {

// Base of the receiver components the plug-in's messages go to. The first
// one created becomes `instance` and survives scene loads; each live one
// forwards the errors of the log to the plug-in (the error-report hook).
class VostrelCallbackBase : public platform::scene::Component {
  public:
    // The one live receiver, or none.
    static std::shared_ptr<VostrelCallbackBase> instance();
    // Creates the bridge's receiver node "VostrelCallbackManager".
    static void initCallback();

    ~VostrelCallbackBase() override;

    // Called for every log entry, on the thread that wrote it: reports errors
    // and exceptions through the bridge facade, once it exists. Never logs.
    void onLogReceivedCallback(const std::string& condition, const std::string& stackTrace,
                               VostrelLogType type);

  protected:
    VostrelCallbackBase() = default;

    void Awake() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();

    static inline std::weak_ptr<VostrelCallbackBase> instance_;
    platform::Log::ObserverId logHook_ = 0;
};

}  // namespace diceboard
