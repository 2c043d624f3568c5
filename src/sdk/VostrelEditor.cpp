/*
 * Stands in for the plug-in on the desktop by logging requests and calling the listeners itself.
 * Listeners are kept in VostrelCallbackManager's static fields, but the calls go to them directly,
 * past Dispatch and the cache. Start-up reports run as timed routines on the receiver component,
 * while advert callbacks run inside the show or dismiss call.
 */
#include "sdk/VostrelEditor.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/plugin/MessageChannel.h"
#include "platform/scene/Routine.h"
#include "sdk/VostrelCallbackEditor.h"
#include "sdk/VostrelCallbackManager.h"
#include "sdk/VostrelJson.h"

namespace diceboard {

using platform::Log;

namespace {

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the wait.
platform::scene::Routine Timer(double time, std::function<void()> action) {
    co_await platform::scene::WaitSeconds(time);
    action();
}

}  // namespace

VostrelEditor::VostrelEditor(VostrelEditorOptions options) : options_(std::move(options)) {}

void VostrelEditor::StartTimer(double time, std::function<void()> action) {
    auto receiver = VostrelCallbackBase::instance();
    // A receiver already live is shared, so that its node is not doubled; otherwise a desktop one
    // is made on first use.
    if (!receiver) {
        receiver = VostrelCallbackEditor::getCallbackComponent();
    }
    receiver->StartCoroutine(Timer(time, std::move(action)));
}

void VostrelEditor::init(InitSuccessCallback success, InitFailedCallback /*failed*/) {
    // Success is reported at once, before any timer is started, and the failure callback is never
    // called. A listener set inside the success callback is therefore in place for all the timed
    // reports.
    if (success) {
        success(InitSuccessResult{});
    }
    // The reports of one moment come in the order they are started: the switch
    // before the invite code.
    for (const auto& report : options_.switchReports) {
        // With the invite code at 3 seconds and switch reports at 1, 3 and 5, this loop starts
        // those at 1 and 3, and the one at 5 waits for the second loop.
        if (report.delay <= options_.inviteCodeDelay) {
            // The value is copied into the routine, which then does not depend on this object or
            // its options.
            StartTimer(report.delay, [isOpen = report.isOpen] {
                // The listener is looked up when the timer fires, so one set after init still
                // hears the report. If none is set by then, the report is lost, as nothing is
                // cached for a replay.
                if (auto listener = VostrelCallbackManager::clientListener) {
                    listener->onStuffTurnChanged(isOpen);
                }
            });
        }
    }
    StartTimer(options_.inviteCodeDelay, [code = options_.inviteCode] {
        if (auto listener = VostrelCallbackManager::clientListener) {
            listener->onInviteCode(code);
        }
    });
    for (const auto& report : options_.switchReports) {
        // The exact opposite of the first loop's test, so each report is started once.
        if (report.delay > options_.inviteCodeDelay) {
            StartTimer(report.delay, [isOpen = report.isOpen] {
                if (auto listener = VostrelCallbackManager::clientListener) {
                    listener->onStuffTurnChanged(isOpen);
                }
            });
        }
    }
    logVersion();
}

void VostrelEditor::setClientListener(std::shared_ptr<VostrelClientListener> listener) {
    // Assigned directly, without the replay that setVostrelClientListener performs.
    VostrelCallbackManager::clientListener = std::move(listener);
}
void VostrelEditor::setPMaxListener(std::shared_ptr<VostrelPMaxListener> listener) {
    VostrelCallbackManager::pMaxListener = std::move(listener);
}
void VostrelEditor::setBannerAdListener(std::shared_ptr<VostrelBannerAdListener> listener) {
    VostrelCallbackManager::bannerAdListener = std::move(listener);
}

void VostrelEditor::showBannerAd(BannerADPosition /*position*/) {
    Log::Info("ShowBannerAd");
    // The local copy keeps the listener alive through both calls, even if the first one replaces
    // the registered listener. The other advert methods do the same.
    if (auto listener = VostrelCallbackManager::bannerAdListener) {
        listener->onBannerShow("editor");
        // A click follows each show at once; the close comes only from dismissBannerAd.
        listener->onBannerClicked("editor");
    }
}

void VostrelEditor::dismissBannerAd() {
    if (auto listener = VostrelCallbackManager::bannerAdListener) {
        listener->onBannerClose("editor");
    }
}

void VostrelEditor::setInterstitialAdListener(
    std::shared_ptr<VostrelInterstitialAdListener> listener) {
    VostrelCallbackManager::interstitialAdListener = std::move(listener);
}

bool VostrelEditor::hasInterstitialAd(const std::string& /*gameEntry*/) {
    return options_.advertsReady;
}

void VostrelEditor::showInterstitialAd(const std::string& gameEntry) {
    Log::Info("ShowInterstitialAd");
    // Runs the full life of an advert before returning, so callers must be ready for the close
    // callback inside this call. The advertsReady option is not consulted.
    if (auto listener = VostrelCallbackManager::interstitialAdListener) {
        listener->onInterstitialAdShow(gameEntry);
        listener->onInterstitialAdClicked(gameEntry);
        listener->onInterstitialAdClose(gameEntry);
    }
}

void VostrelEditor::setRewardedVideoAdListener(
    std::shared_ptr<VostrelRewardedVideoAdListener> listener) {
    VostrelCallbackManager::rewardedVideoAdListener = std::move(listener);
}

bool VostrelEditor::hasRewardedVideoAd(const std::string& /*gameEntry*/) {
    return options_.advertsReady;
}

void VostrelEditor::showRewardedVideoAd(const std::string& gameEntry) {
    Log::Info("ShowRewardVideoAd");
    if (auto listener = VostrelCallbackManager::rewardedVideoAdListener) {
        listener->onRewardedVideoAdPlayStart(gameEntry);
        listener->onRewardedVideoAdPlayClicked(gameEntry);
        // The reward comes before the close, so a listener that settles up on close already knows
        // that it was earned.
        listener->onReward(gameEntry);
        listener->onRewardedVideoAdClosed(gameEntry);
    }
}

// The importance flag has no effect here or in the two methods below; the event is only logged.
void VostrelEditor::logEvent(const std::string& name, bool /*important*/) {
    Log::Info("LogEvent name " + name);
}

void VostrelEditor::logEventStatus(const std::string& name, const std::string& value,
                                   bool /*important*/) {
    Log::Info("LogEventStatus name: " + name + " value: " + value);
}

void VostrelEditor::logEventNormal(const std::string& name, const VostrelStringMap& data,
                                   bool /*important*/) {
    Log::Info("LogEventNormal name: " + name + " value: " + VostrelJson::MapObject(data));
}

void VostrelEditor::reportError(const std::string& msg, const std::string& title) {
    // Called from inside the log (the error-report hook), which must not be
    // written to again from there: the line follows on the main thread, as an echo of
    // the line being reported, so that the log folds the two together.
    std::string line = "ReportError msg: " + msg + " title: " + title;
    platform::plugin::MessageChannel::Main().Post(
        [line = std::move(line), of = Log::Observing()] {
            // Empty when reportError was not called from a log observer; the line is then written
            // as an ordinary one. Both paths use Info, which the hook does not report, so no loop
            // arises.
            if (of) {
                Log::Echo(*of, platform::LogLevel::Info, line);
            } else {
                Log::Info(line);
            }
        });
}

void VostrelEditor::onEventK(const std::string& eventName) {
    Log::Info("OnEventK name " + eventName);
}

void VostrelEditor::onEventKV(const std::string& eventName, const std::string& value) {
    Log::Info("OnEventKV name: " + eventName + " value: " + value);
}

void VostrelEditor::onEventKMap(const std::string& eventName, const VostrelStringMap& data) {
    Log::Info("OnEventKMap name: " + eventName + " data: " + VostrelJson::MapObject(data));
}

void VostrelEditor::onEventKMapValue(const std::string& eventName, const VostrelStringMap& data,
                                     std::int32_t value) {
    Log::Infof("OnEventValue name: {0} data: {1} value {2}", eventName,
               VostrelJson::MapObject(data), value);
}

std::string VostrelEditor::countryLanguageCode() {
    Log::Info("countryLanguageCode");
    return {};
}

std::string VostrelEditor::countryCode() {
    Log::Info("countryCode");
    return {};
}

std::int64_t VostrelEditor::serverTimeMillis() {
    // Taken from the application's own UTC clock; no server is asked.
    return platform::app::Application::Instance().UtcNowMilliseconds();
}

bool VostrelEditor::isNetworkAvailable() {
    return true;
}

std::string VostrelEditor::ipCountryCode() {
    Log::Info("ipCountryCode");
    return {};
}

bool VostrelEditor::getEnableFunc(const std::string& /*func*/) {
    return false;
}

bool VostrelEditor::okSpinIsIconReady(const std::string& /*placementId*/) {
    return false;
}

bool VostrelEditor::okSpinIsInteractiveReady(const std::string& /*placementId*/) {
    return false;
}

}  // namespace diceboard
