#pragma once

#include <any>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "shell/DelayMsgHandler.h"

namespace diceboard {

// A frame-counting scheduler of delayed calls, a component on the node
// "DelayCallManager" that survives scene loads. Its per-frame work runs only
// while calls are pending.
class DelayCallManager : public platform::scene::Component {
  public:
    DelayCallManager() = default;

    // The scheduler, created with its node on first use.
    static DelayCallManager& Instance();

    void AddDelay(DelayCallback callback, std::any msgArg, int delayFrame,
                  bool isSameFunctionCallOnce, bool isSameFunctionChangeArg, bool isResetDelay);
    void AddDelayRepeat(DelayCallbackRepeat callbackRepeat, std::any msgArg, int delayFrame,
                        bool isSameFunctionCallOnce, bool isSameFunctionChangeArg,
                        bool isResetDelay);
    // Marks every pending call of the callback for removal.
    void RemoveDelay(const DelayCallback& callback);
    void RemoveDelayRepeat(const DelayCallbackRepeat& callbackRepeat);

    const std::vector<std::shared_ptr<DelayMsgHandler>>& handlers() const { return handlers_; }

  protected:
    void Update() override;
    void OnApplicationQuit() override;

  private:
    void Add(std::shared_ptr<DelayMsgHandler> handler, int delayFrame, bool isSameFunctionCallOnce,
             bool isSameFunctionChangeArg, bool isResetDelay);
    bool SameCallback(const DelayMsgHandler& a, const DelayMsgHandler& b) const;
    void Run(DelayMsgHandler& handler);

    std::vector<std::shared_ptr<DelayMsgHandler>> handlers_;
};

// AddDelay with call-once on, change-argument off and reset-delay on.
class SimpleDelayCall {
  public:
    SimpleDelayCall() = delete;
    static void AddDelay(DelayCallback callback, std::any args, int delayFrame);
};

}  // namespace diceboard
