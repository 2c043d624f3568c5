#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/ClientData.h"
#include "sdk/VostrelBannerAdListener.h"
#include "sdk/VostrelCallbacks.h"
#include "sdk/VostrelClientListener.h"
#include "sdk/VostrelInterstitialAdListener.h"
#include "sdk/VostrelPMaxListener.h"
#include "sdk/VostrelRewardedVideoAdListener.h"

namespace diceboard {

// Turns the plug-in's messages into listener calls and cached values. All
// state is static and lives for the whole process; main thread only.
class VostrelCallbackManager {
  public:
    static inline const std::string TAG = "[VostrelCallbackManager] ";

    static VostrelCallbackManager& getInstance();

    static inline ClientData clientData;

    static inline InitSuccessCallback successCallback;
    static inline InitFailedCallback failedCallback;

    static inline std::shared_ptr<VostrelClientListener> clientListener;
    static inline std::shared_ptr<VostrelBannerAdListener> bannerAdListener;
    static inline std::shared_ptr<VostrelInterstitialAdListener> interstitialAdListener;
    static inline std::shared_ptr<VostrelRewardedVideoAdListener> rewardedVideoAdListener;
    static inline std::shared_ptr<VostrelPMaxListener> pMaxListener;

    // Stores the listener and replays a cached switch and invite code to it.
    static void setVostrelClientListener(std::shared_ptr<VostrelClientListener> listener);
    static void setVostrelPMaxListener(std::shared_ptr<VostrelPMaxListener> listener);

    static void sdkLog(std::string_view s);
    // The live table of payout configurations, by decimal id.
    static std::map<std::string, std::shared_ptr<PMaxConfigItem>>& getPMaxConfig();

    // Runs the handler named `method`; false when there is none. The payout
    // handlers (the last four) only when `withPayout`.
    static bool Dispatch(std::string_view method, const std::string& args, bool withPayout);

    // Empties the cache, the listeners and the callbacks; for tests.
    static void ResetForTests();

    void onPluginInitSuccess(const std::string& args);
    void onPluginInitFailed(const std::string& args);
    void onStuffTurnChanged(const std::string& args);
    void onInviteCode(const std::string& args);
    void onBannerShow(const std::string& args);
    void onBannerClicked(const std::string& args);
    void onBannerClose(const std::string& args);
    void onInterstitialAdShow(const std::string& args);
    void onInterstitialAdClicked(const std::string& args);
    void onInterstitialAdClose(const std::string& args);
    void onRewardedVideoAdPlayStart(const std::string& args);
    void onRewardedVideoAdPlayClicked(const std::string& args);
    void onReward(const std::string& args);
    void onRewardedVideoAdClosed(const std::string& args);
    void onPMaxConfig(const std::string& args);
    void onOrderPush(const std::string& args);
    void onOrderHistory(const std::string& args);
    void onOrderCreateStatus(const std::string& args);
};

}  // namespace diceboard
