/*
 * Looks up each plug-in message by name in a fixed table and runs its handler, which logs it and
 * passes it to a callback or listener. The switch state and the invite code are also cached, so
 * that a client listener set later can be told of them. Payout messages are parsed from JSON
 * first; configurations go into the cached table, while orders and creation statuses go straight
 * to the payout listener. Adverts and start-up results are not cached and are lost when nobody is
 * registered.
 */
#include "sdk/VostrelCallbackManager.h"

#include <array>
#include <utility>

#include "platform/core/Log.h"
#include "sdk/MyVostrelClientListener.h"
#include "sdk/VostrelJson.h"
#include "sdk/VostrelSDK.h"

namespace diceboard {
namespace {

using Handler = void (*)(const std::string&);

// A handler as a plain function. The member is a template argument, so the call is
// direct; a member pointer kept in the table would be called through a check for a
// virtual member that reads past this empty object.
template <void (VostrelCallbackManager::*Member)(const std::string&)>
void Call(const std::string& args) {
    (VostrelCallbackManager::getInstance().*Member)(args);
}

// In message order; the payout messages come last.
constexpr std::array<std::pair<std::string_view, Handler>, 18> kHandlers{{
    {"onPluginInitSuccess", &Call<&VostrelCallbackManager::onPluginInitSuccess>},
    {"onPluginInitFailed", &Call<&VostrelCallbackManager::onPluginInitFailed>},
    {"onStuffTurnChanged", &Call<&VostrelCallbackManager::onStuffTurnChanged>},
    {"onInviteCode", &Call<&VostrelCallbackManager::onInviteCode>},
    {"onBannerShow", &Call<&VostrelCallbackManager::onBannerShow>},
    {"onBannerClicked", &Call<&VostrelCallbackManager::onBannerClicked>},
    {"onBannerClose", &Call<&VostrelCallbackManager::onBannerClose>},
    {"onInterstitialAdShow", &Call<&VostrelCallbackManager::onInterstitialAdShow>},
    {"onInterstitialAdClicked", &Call<&VostrelCallbackManager::onInterstitialAdClicked>},
    {"onInterstitialAdClose", &Call<&VostrelCallbackManager::onInterstitialAdClose>},
    {"onRewardedVideoAdPlayStart", &Call<&VostrelCallbackManager::onRewardedVideoAdPlayStart>},
    {"onRewardedVideoAdPlayClicked", &Call<&VostrelCallbackManager::onRewardedVideoAdPlayClicked>},
    {"onReward", &Call<&VostrelCallbackManager::onReward>},
    {"onRewardedVideoAdClosed", &Call<&VostrelCallbackManager::onRewardedVideoAdClosed>},
    {"onPMaxConfig", &Call<&VostrelCallbackManager::onPMaxConfig>},
    {"onOrderPush", &Call<&VostrelCallbackManager::onOrderPush>},
    {"onOrderHistory", &Call<&VostrelCallbackManager::onOrderHistory>},
    {"onOrderCreateStatus", &Call<&VostrelCallbackManager::onOrderCreateStatus>},
}};
// Index of onPMaxConfig, the first payout entry: 14 entries stand before it and 4 follow from it
// on. Adding or moving a table entry means adjusting this number, or Dispatch will open or close
// the wrong handlers.
constexpr std::size_t kFirstPayout = 14;

void LogMessage(std::string_view name, const std::string& args) {
    VostrelCallbackManager::sdkLog(VostrelCallbackManager::TAG + " " + std::string(name) + "..." +
                                   args);
}

// Form without the payload, used by the payout handlers so that order and configuration data stay
// out of the log.
void LogMessage(std::string_view name) {
    VostrelCallbackManager::sdkLog(VostrelCallbackManager::TAG + " " + std::string(name) + "...");
}

// Changes only the bytes A to Z, whatever the locale, so "TRUE" and "True" both become "true" and
// other bytes pass through.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

VostrelCallbackManager& VostrelCallbackManager::getInstance() {
    // The handlers are non-static members but work on static state; this object only gives them
    // something to be called on.
    static VostrelCallbackManager instance;
    return instance;
}

bool VostrelCallbackManager::Dispatch(std::string_view method, const std::string& args,
                                      bool withPayout) {
    // Without payout the scan covers indexes 0 to 13, so "onReward" at 12 is found, while
    // "onOrderPush" at 15 returns false as an unknown name would. Names must match exactly,
    // including case.
    std::size_t end = withPayout ? kHandlers.size() : kFirstPayout;
    for (std::size_t i = 0; i < end; ++i) {
        if (kHandlers[i].first == method) {
            kHandlers[i].second(args);
            return true;
        }
    }
    return false;
}

void VostrelCallbackManager::setVostrelClientListener(
    std::shared_ptr<VostrelClientListener> listener) {
    // Copied rather than moved, because the replay below still uses the local pointer. It also
    // keeps the listener alive if a replayed call replaces clientListener.
    clientListener = listener;
    if (!listener) {
        return;
    }
    // The flags stay set: every later listener gets the same replay.
    if (clientData.needCallStuffTurn) {
        listener->onStuffTurnChanged(clientData.stuffTurn);
    }
    if (clientData.needCallInviteCode) {
        listener->onInviteCode(clientData.inviteCode);
    }
}

void VostrelCallbackManager::setVostrelPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) {
    pMaxListener = std::move(listener);
}

void VostrelCallbackManager::sdkLog(std::string_view s) {
    // Written at Info level, which the error-report hook ignores, so these lines are never sent
    // back to the plug-in as errors.
    platform::Log::Info(s);
}

std::map<std::string, std::shared_ptr<PMaxConfigItem>>& VostrelCallbackManager::getPMaxConfig() {
    // Returns the map itself, not a copy: later configuration messages show through the reference,
    // and changes made by a caller alter the cache.
    return clientData.pMaxConfigItems;
}

void VostrelCallbackManager::ResetForTests() {
    // Static state outlives a single test, so it is put back by hand. The receiver component and
    // its log hook are not touched here.
    clientData = ClientData{};
    successCallback = nullptr;
    failedCallback = nullptr;
    clientListener.reset();
    bannerAdListener.reset();
    interstitialAdListener.reset();
    rewardedVideoAdListener.reset();
    pMaxListener.reset();
}

void VostrelCallbackManager::onPluginInitSuccess(const std::string& args) {
    LogMessage("onPluginInitSuccess", args);
    // The payload is only logged; the callback gets a default result. It stays registered, so a
    // repeated message calls it again.
    if (successCallback) {
        successCallback(InitSuccessResult{});
    }
}

void VostrelCallbackManager::onPluginInitFailed(const std::string& args) {
    LogMessage("onPluginInitFailed", args);
    if (failedCallback) {
        // Every failure carries the same number, 100; what sets one apart is the plug-in's raw
        // payload, passed on unchanged.
        failedCallback(InitFailedResult(100, args));
    }
}

void VostrelCallbackManager::onStuffTurnChanged(const std::string& args) {
    LogMessage("onStuffTurnChanged", args);
    // Anything but "true" in some mix of case counts as off, including an empty payload, "1" or
    // "true" with a space around it.
    bool isOpen = LowerAscii(args) == "true";
    clientData.stuffTurn = isOpen;
    // The value is cached either way, but the replay flag is raised only if nobody was there to
    // hear it.
    if (clientListener) {
        clientListener->onStuffTurnChanged(isOpen);
        clientData.needCallStuffTurn = false;
    } else {
        clientData.needCallStuffTurn = true;
    }
    // Logged for each message, even when the state is unchanged or no listener is set.
    VostrelSDK::getInstance().logEventStatus("stuff_turn_on", isOpen ? "1" : "0", true);
}

void VostrelCallbackManager::onInviteCode(const std::string& args) {
    // The log line gets the output of Masked, while the cache and the listener get the code as
    // received.
    LogMessage("onInviteCode", MyVostrelClientListener::Masked(args));
    clientData.inviteCode = args;
    if (clientListener) {
        clientListener->onInviteCode(args);
        clientData.needCallInviteCode = false;
    } else {
        clientData.needCallInviteCode = true;
    }
}

void VostrelCallbackManager::onBannerShow(const std::string& args) {
    LogMessage("onBannerShow", args);
    // Advert messages without a listener are logged and dropped; the same holds for the banner,
    // interstitial and rewarded handlers below.
    if (bannerAdListener) {
        bannerAdListener->onBannerShow(args);
    }
}

void VostrelCallbackManager::onBannerClicked(const std::string& args) {
    LogMessage("onBannerClicked", args);
    if (bannerAdListener) {
        bannerAdListener->onBannerClicked(args);
    }
}

void VostrelCallbackManager::onBannerClose(const std::string& args) {
    LogMessage("onBannerClose", args);
    if (bannerAdListener) {
        bannerAdListener->onBannerClose(args);
    }
}

void VostrelCallbackManager::onInterstitialAdShow(const std::string& args) {
    LogMessage("onInterstitialAdShow", args);
    if (interstitialAdListener) {
        interstitialAdListener->onInterstitialAdShow(args);
    }
}

void VostrelCallbackManager::onInterstitialAdClicked(const std::string& args) {
    LogMessage("onInterstitialAdClicked", args);
    if (interstitialAdListener) {
        interstitialAdListener->onInterstitialAdClicked(args);
    }
}

void VostrelCallbackManager::onInterstitialAdClose(const std::string& args) {
    LogMessage("onInterstitialAdClose", args);
    if (interstitialAdListener) {
        interstitialAdListener->onInterstitialAdClose(args);
    }
}

void VostrelCallbackManager::onRewardedVideoAdPlayStart(const std::string& args) {
    LogMessage("onRewardedVideoAdPlayStart", args);
    if (rewardedVideoAdListener) {
        rewardedVideoAdListener->onRewardedVideoAdPlayStart(args);
    }
}

void VostrelCallbackManager::onRewardedVideoAdPlayClicked(const std::string& args) {
    LogMessage("onRewardedVideoAdPlayClicked", args);
    if (rewardedVideoAdListener) {
        rewardedVideoAdListener->onRewardedVideoAdPlayClicked(args);
    }
}

// The reward is a message of its own, apart from the close, and is passed on each time it arrives;
// repeats are not filtered here.
void VostrelCallbackManager::onReward(const std::string& args) {
    LogMessage("onReward", args);
    if (rewardedVideoAdListener) {
        rewardedVideoAdListener->onReward(args);
    }
}

void VostrelCallbackManager::onRewardedVideoAdClosed(const std::string& args) {
    LogMessage("onRewardedVideoAdClosed", args);
    if (rewardedVideoAdListener) {
        rewardedVideoAdListener->onRewardedVideoAdClosed(args);
    }
}

void VostrelCallbackManager::onPMaxConfig(const std::string& args) {
    LogMessage("onPMaxConfig");
    auto items = VostrelJson::ParseConfigItems(args);
    // A payload that fails to parse leaves the stored table as it was.
    if (!items) {
        sdkLog(TAG + "onPMaxConfig: payload is not a list of configurations; nothing stored");
        return;
    }
    for (PMaxConfigItem& item : *items) {
        // The key must be taken before the item is moved from. Id 7 is stored under "7", and
        // because keys are strings, "10" comes before "9" when the map is walked.
        std::string key = std::to_string(item.id);
        // Merges into the table: an id already present gets a new object, ids missing from the
        // payload keep theirs, and the last of two equal ids wins. Code holding the earlier shared
        // pointer still sees the earlier item.
        clientData.pMaxConfigItems[key] = std::make_shared<PMaxConfigItem>(std::move(item));
    }
}

void VostrelCallbackManager::onOrderPush(const std::string& args) {
    LogMessage("onOrderPush");
    // Parsed before looking for a listener, so a malformed order is logged even when nobody
    // listens.
    auto item = VostrelJson::ParseHistoryItem(args);
    if (!item) {
        sdkLog(TAG + "onOrderPush: payload is not an order; dropped");
        return;
    }
    // Orders are not cached: without a payout listener at this moment a valid one is dropped with
    // no further log line.
    if (pMaxListener) {
        pMaxListener->onPMaxPush(*item);
    }
}

void VostrelCallbackManager::onOrderHistory(const std::string& args) {
    LogMessage("onOrderHistory");
    auto list = VostrelJson::ParseHistoryItems(args);
    if (!list) {
        sdkLog(TAG + "onOrderHistory: payload is not a list of orders; dropped");
        return;
    }
    // The whole list goes over in a single call, unlike onOrderPush, which hands over one order.
    if (pMaxListener) {
        pMaxListener->onPMaxHistory(*list);
    }
}

void VostrelCallbackManager::onOrderCreateStatus(const std::string& args) {
    LogMessage("onOrderCreateStatus");
    auto status = VostrelJson::ParseCreateStatus(args);
    if (!status) {
        sdkLog(TAG + "onOrderCreateStatus: payload is not a creation status; dropped");
        return;
    }
    // As with orders, a status that arrives before the listener is set is not replayed by
    // setVostrelPMaxListener.
    if (pMaxListener) {
        pMaxListener->onCreateStatus(*status);
    }
}

}  // namespace diceboard
