/*
 * Runs a test screen on which each button exercises one SDK call or log function and the outcome
 * appears as text. CreateScreen builds the nodes from the kButtons table, Awake finds them again
 * by name and registers the SDK listeners, and Start connects each button to its action. Actions
 * write to the log directly through LogPrint, while SDK callbacks go through the static Print,
 * which finds the current screen by the weak INSTANCE. The payout records that arrive are written
 * as JSON by PMaxJsonText.
 */
#include "windows/debug/SDKDemoUI.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "sdk/VostrelJson.h"
#include "sdk/VostrelPMaxUtils.h"
#include "sdk/VostrelSDK.h"
#include "sdk/VostrelSDKUtils.h"
#include "windows/debug/PMaxJsonText.h"

namespace diceboard {

using platform::Log;
using platform::scene::Button;
using platform::scene::Node;
using platform::scene::Text;

namespace {

// Ties together the three things a button needs: the node name used to create and find it, the
// member that holds it, and the method its click runs. CreateScreen, ButtonNames, Awake and Start
// all loop over these entries, so a new button needs one table row besides its member and method.
struct ButtonEntry {
    const char* name;
    std::shared_ptr<Button> SDKDemoUI::*field;
    void (SDKDemoUI::*action)();
};

// Field order: the screen's buttons as they stand in the class.
const ButtonEntry kButtons[] = {
    {"btnInit", &SDKDemoUI::btnInit, &SDKDemoUI::OnBtnInitClick},
    {"btnClearLog", &SDKDemoUI::btnClearLog, &SDKDemoUI::OnBtnClearLogClick},
    {"btnBuildError", &SDKDemoUI::btnBuildError, &SDKDemoUI::OnBtnBuildErrorClick},
    {"btnShowBanner", &SDKDemoUI::btnShowBanner, &SDKDemoUI::OnBtnShowBannerClick},
    {"btnHideBanner", &SDKDemoUI::btnHideBanner, &SDKDemoUI::OnBtnHideBannerClick},
    {"btnHasInterstitial", &SDKDemoUI::btnHasInterstitial, &SDKDemoUI::OnBtnHasInterstitialClick},
    {"btnShowInterstitial", &SDKDemoUI::btnShowInterstitial,
     &SDKDemoUI::OnBtnShowInterstitialClick},
    {"btnHashVideo", &SDKDemoUI::btnHashVideo, &SDKDemoUI::OnBtnHashVideoClick},
    {"btnShowVideo", &SDKDemoUI::btnShowVideo, &SDKDemoUI::OnBtnShowVideoClick},
    {"btnMediationDebugger", &SDKDemoUI::btnMediationDebugger,
     &SDKDemoUI::OnBtnMediationDebuggerClick},
    {"adFlyShowIconAdBtn", &SDKDemoUI::adFlyShowIconAdBtn, &SDKDemoUI::OnAdFlyShowIconAdBtnClick},
    {"adFlyHideIconAdBtn", &SDKDemoUI::adFlyHideIconAdBtn, &SDKDemoUI::OnAdFlyHideIconAdBtnClick},
    {"okSpinLoadIconAdBtn", &SDKDemoUI::okSpinLoadIconAdBtn,
     &SDKDemoUI::OnOkSpinLoadIconAdBtnClick},
    {"okSpinIsIconReadyBtn", &SDKDemoUI::okSpinIsIconReadyBtn,
     &SDKDemoUI::OnOkSpinIsIconReadyBtnClick},
    {"okSpinShowIconAdBtn", &SDKDemoUI::okSpinShowIconAdBtn,
     &SDKDemoUI::OnOkSpinShowIconAdBtnClick},
    {"okSpinHideIconAdBtn", &SDKDemoUI::okSpinHideIconAdBtn,
     &SDKDemoUI::OnOkSpinHideIconAdBtnClick},
    {"okSpinIsInteractiveReadyBtn", &SDKDemoUI::okSpinIsInteractiveReadyBtn,
     &SDKDemoUI::OnOkSpinIsInteractiveReadyBtnClick},
    {"okSpinOpenInteractiveBtn", &SDKDemoUI::okSpinOpenInteractiveBtn,
     &SDKDemoUI::OnOkSpinOpenInteractiveBtnClick},
    {"btnLogEvent", &SDKDemoUI::btnLogEvent, &SDKDemoUI::OnBtnLogEventClick},
    {"btnLogEventStatus", &SDKDemoUI::btnLogEventStatus, &SDKDemoUI::OnBtnLogEventStatusClick},
    {"btnOnEventK", &SDKDemoUI::btnOnEventK, &SDKDemoUI::OnBtnOnEventKClick},
    {"btnOnEventKV", &SDKDemoUI::btnOnEventKV, &SDKDemoUI::OnBtnOnEventKVClick},
    {"btnOnEventMap", &SDKDemoUI::btnOnEventMap, &SDKDemoUI::OnBtnOnEventMapClick},
    {"btnOnEventValue", &SDKDemoUI::btnOnEventValue, &SDKDemoUI::OnBtnOnEventValueClick},
    {"onSeverTimeBtn", &SDKDemoUI::onSeverTimeBtn, &SDKDemoUI::OnSeverTimeBtnClick},
    {"onCountryLangCodeBtn", &SDKDemoUI::onCountryLangCodeBtn,
     &SDKDemoUI::OnCountryLangCodeBtnClick},
    {"onCountryCodeBtn", &SDKDemoUI::onCountryCodeBtn, &SDKDemoUI::OnCountryCodeBtnClick},
    {"onIpCountryCodeBtn", &SDKDemoUI::onIpCountryCodeBtn, &SDKDemoUI::OnIpCountryCodeBtnClick},
    {"onVibrateOneShotBtn", &SDKDemoUI::onVibrateOneShotBtn, &SDKDemoUI::OnVibrateOneShotBtnClick},
    {"onVibrateWaveformBtn", &SDKDemoUI::onVibrateWaveformBtn,
     &SDKDemoUI::OnVibrateWaveformBtnClick},
    {"onVibrateWaveformRepeatBtn", &SDKDemoUI::onVibrateWaveformRepeatBtn,
     &SDKDemoUI::OnVibrateWaveformRepeatBtnClick},
    {"onVibrateCancelBtn", &SDKDemoUI::onVibrateCancelBtn, &SDKDemoUI::OnVibrateCancelBtnClick},
    {"onIsNetworkAvailableBtn", &SDKDemoUI::onIsNetworkAvailableBtn,
     &SDKDemoUI::OnIsNetworkAvailableBtnClick},
    {"onAdjustPrivateEventBtn", &SDKDemoUI::onAdjustPrivateEventBtn,
     &SDKDemoUI::OnAdjustPrivateEventBtnClick},
    {"onOpenAppInPlayBtn", &SDKDemoUI::onOpenAppInPlayBtn, &SDKDemoUI::OnOpenAppInPlayBtnClick},
    {"onGetEnableFuncBtn", &SDKDemoUI::onGetEnableFuncBtn, &SDKDemoUI::OnGetEnableFuncBtnClick},
    {"pMaxGetConfigBtn", &SDKDemoUI::pMaxGetConfigBtn, &SDKDemoUI::OnPMaxGetConfigBtnClick},
    {"pMaxHistoryBtn", &SDKDemoUI::pMaxHistoryBtn, &SDKDemoUI::OnPMaxHistoryBtnClick},
    {"pMaxAllConfigBtn", &SDKDemoUI::pMaxAllConfigBtn, &SDKDemoUI::OnPMaxAllConfigBtnClick},
    {"pMaxCreatePAGBANKBtn", &SDKDemoUI::pMaxCreatePAGBANKBtn,
     &SDKDemoUI::OnPMaxCreatePAGBANKBtnClick},
    {"pMaxCreateOVOBtn", &SDKDemoUI::pMaxCreateOVOBtn, &SDKDemoUI::OnPMaxCreateOVOBtnClick},
    {"pMaxCreateDANABtn", &SDKDemoUI::pMaxCreateDANABtn, &SDKDemoUI::OnPMaxCreateDANABtnClick},
    {"pMaxCreateGCASHBtn", &SDKDemoUI::pMaxCreateGCASHBtn, &SDKDemoUI::OnPMaxCreateGCASHBtnClick},
    {"pMaxCreateCOINSBtn", &SDKDemoUI::pMaxCreateCOINSBtn, &SDKDemoUI::OnPMaxCreateCOINSBtnClick},
    {"pMaxCreatePAYMAYABtn", &SDKDemoUI::pMaxCreatePAYMAYABtn,
     &SDKDemoUI::OnPMaxCreatePAYMAYABtnClick},
    {"pMaxCreateGRABPAYBtn", &SDKDemoUI::pMaxCreateGRABPAYBtn,
     &SDKDemoUI::OnPMaxCreateGRABPAYBtnClick},
    {"awsCreateBtn", &SDKDemoUI::awsCreateBtn, &SDKDemoUI::OnAwsCreateBtnClick},
    {"pMaxCustomTestBtn", &SDKDemoUI::pMaxCustomTestBtn, &SDKDemoUI::OnPMaxCustomTestBtnClick},
};

// Writes booleans with a capital letter for the log lines, where fmt or a stream would give "true"
// or 1.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Built on first use and shared by the map events, so the map that is sent and the map written to
// the log are the same.
const VostrelStringMap& TestMap() {
    static const VostrelStringMap map = {{"value1", "value1"}};
    return map;
}

VostrelSDK& Sdk() {
    return VostrelSDK::getInstance();
}

}  // namespace

// ---- screen --------------------------------------------------------------------

std::shared_ptr<Node> SDKDemoUI::CreateScreen() {
    // The names "logText" and "toast" must match the ones Awake searches for; a mismatch leaves
    // the pointer unset, and log lines are then dropped without an error.
    auto root = Node::Create("SDKDemoUI");
    auto log = Node::Create("logText");
    log->AddComponent<Text>();
    log->SetParent(root);
    auto toast = Node::Create("toast");
    toast->AddComponent<Text>();
    toast->AddComponent<ToastTools>();
    toast->SetParent(root);
    // The toast starts hidden, but its node stays a child of the root.
    toast->SetActive(false);
    for (const auto& entry : kButtons) {
        auto button = Node::Create(entry.name);
        button->AddComponent<Button>();
        button->SetParent(root);
    }
    // Added after the children exist, because Awake looks them up by name. Were it added first and
    // woken at once, it would find no buttons and Start would have nothing to connect.
    root->AddComponent<SDKDemoUI>();
    return root;
}

// Gives the names in table order, the same order in which CreateScreen adds the button nodes.
std::vector<std::string> SDKDemoUI::ButtonNames() {
    std::vector<std::string> names;
    for (const auto& entry : kButtons) {
        names.emplace_back(entry.name);
    }
    return names;
}

void SDKDemoUI::Awake() {
    // Set before init and the listeners below, since their callbacks print through INSTANCE and a
    // line that comes while it is empty is lost. A later screen that wakes takes the place over,
    // and callbacks then print there.
    INSTANCE = std::static_pointer_cast<SDKDemoUI>(shared_from_this());
    if (auto root = node()) {
        if (auto log = root->FindChild("logText")) {
            logText = log->GetComponent<Text>();
        }
        if (auto toast = root->FindChild("toast")) {
            toastTools = toast->GetComponent<ToastTools>();
        }
        for (const auto& entry : kButtons) {
            auto child = root->FindChild(entry.name);
            // Writes through the pointer to member, so the row for "btnInit" fills btnInit. A
            // missing child stores null, which Start skips.
            this->*entry.field = child ? child->GetComponent<Button>() : nullptr;
        }
    }
    // The callbacks capture nothing and use the static Print, so they hold no pointer to this
    // screen and may run after it is gone.
    Sdk().init([](const InitSuccessResult&) { Print("init success"); },
               [](const InitFailedResult& result) { Print("init failed msg: " + result.message); });
    // The listeners are separate objects without a link to the screen, for the same reason as the
    // init callbacks.
    Sdk().setClientListener(std::make_shared<ClientListener>());
    Sdk().setBannerAdListener(std::make_shared<BannerListener>());
    Sdk().setInterstitialAdListener(std::make_shared<InterstitialListener>());
    Sdk().setRewardedVideoAdListener(std::make_shared<RewardedVideoListener>());
    Sdk().setPMaxListener(std::make_shared<PMaxListener>());
}

// Connects each button that Awake found, so it relies on Awake having run first.
void SDKDemoUI::Start() {
    std::weak_ptr<SDKDemoUI> self = std::static_pointer_cast<SDKDemoUI>(shared_from_this());
    for (const auto& entry : kButtons) {
        if (const auto& button = this->*entry.field) {
            // The click handler holds the screen weakly. A strong pointer would let a button own
            // the screen that owns the button, and neither would be freed. The action is copied
            // into the handler, and a click after the screen has gone does nothing.
            button->onClick.AddListener([self, action = entry.action] {
                if (auto screen = self.lock()) {
                    ((*screen).*action)();
                }
            });
        }
    }
}

void SDKDemoUI::OnDestroy() {
    // Clears INSTANCE only when it still refers to this screen. If a newer screen has already
    // woken, destroying the old one must not cut the new one off from callback output.
    if (INSTANCE.lock().get() == this) {
        INSTANCE.reset();
    }
}

// The way in for code without a screen pointer, such as the listeners; with no living screen the
// line is dropped.
void SDKDemoUI::Print(const std::string& s, int h) {
    if (auto screen = INSTANCE.lock()) {
        screen->LogPrint(s, h);
    }
}

void SDKDemoUI::LogPrint(const std::string& s, int h) {
    // The height grows by h for every line, even when there is no text component. Callers pass a
    // larger h for lines expected to take more room, such as 100 for each history item.
    logSize.height += static_cast<float>(h);
    if (logText) {
        // The break goes before the line, so after ClearLog the text begins with an empty line:
        // printing "a" and then "b" gives "\na\nb".
        logText->text += "\n" + s;
    }
}

void SDKDemoUI::Toast(const std::string& /*str*/) {}

void SDKDemoUI::ClearLog() {
    if (logText) {
        logText->text.clear();
    }
    // The height goes back to its base value together with the text; otherwise it would keep the
    // space of the removed lines.
    logSize.height = kClearedHeight;
}

std::string SDKDemoUI::EpochPlus(std::int64_t milliseconds) {
    using namespace std::chrono;
    // Uses the application's clock for the zone offset. The offset asked for is the one in force
    // at the epoch, and it is applied to whatever value is passed.
    auto& clock = platform::app::Application::Instance().clock();
    // The epoch in local time, then the milliseconds added.
    const auto offset = clock.UtcOffset(system_clock::time_point{});
    // Rounds down to whole seconds, so 1999 ms counts as 1 second and -1 ms as -1 second. With an
    // offset of zero, 1700000000000 ms gives "2023-11-14_22-13-20".
    const sys_seconds local{offset + floor<seconds>(std::chrono::milliseconds{milliseconds})};
    const auto days = floor<std::chrono::days>(local);
    const year_month_day date{days};
    // What is left after taking off the whole days. As days are rounded down too, this is never
    // negative, even before 1970: second -1 is 23:59:59 on 1969-12-31.
    const hh_mm_ss<seconds> time{local - days};
    return fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

// ---- button actions --------------------------------------------------------------

void SDKDemoUI::OnBtnInitClick() {}

void SDKDemoUI::OnBtnClearLogClick() {
    ClearLog();
}

void SDKDemoUI::OnBtnBuildErrorClick() {
    const std::vector<int> list = {1, 2, 3};
    try {
        // The list has three elements, so at(4) throws before anything is logged here. Plain
        // indexing would be undefined behaviour and not a dependable error.
        Log::Infof("element 4: {}", list.at(4));
    } catch (const std::out_of_range& e) {
        // As the engine logs an error thrown out of a click; the log's error hook
        // forwards it to the plug-in's error report.
        Log::Errorf("[SDKDemoUI] index out of range: {}", e.what());
    }
}

void SDKDemoUI::OnBtnShowBannerClick() {
    // Written before the SDK call, so that lines from the banner listener follow it even if the
    // SDK reports during the call. The other show buttons keep this order too.
    LogPrint("show banner");
    Sdk().showBannerAd(BannerADPosition::bottomCenter);
}

void SDKDemoUI::OnBtnHideBannerClick() {
    LogPrint("hide banner");
    Sdk().dismissBannerAd();
}

void SDKDemoUI::OnBtnHasInterstitialClick() {
    // Asks about GAME_ENTRY, the same entry the show button uses, so the answer applies to what
    // that button would show.
    LogPrint(std::string("HasInterstitialAd + ") + TrueFalse(Sdk().hasInterstitialAd(GAME_ENTRY)));
}

void SDKDemoUI::OnBtnShowInterstitialClick() {
    LogPrint("show InterstitialAd");
    Sdk().showInterstitialAd(GAME_ENTRY);
}

void SDKDemoUI::OnBtnHashVideoClick() {
    // Only asks and logs the answer; showing the video is left to btnShowVideo, which does not
    // check first.
    LogPrint(std::string("Has Video + ") + TrueFalse(Sdk().hasRewardedVideoAd(GAME_ENTRY)));
}

void SDKDemoUI::OnBtnShowVideoClick() {
    LogPrint("showRewardedVideoAd");
    Sdk().showRewardedVideoAd(GAME_ENTRY);
}

void SDKDemoUI::OnBtnMediationDebuggerClick() {
    Sdk().showMediationDebugger();
}

void SDKDemoUI::OnAdFlyShowIconAdBtnClick() {
    LogPrint("adFlyShowIconAdBtnClick");
    // Show and hide pass the same placement, which is how the hide button addresses the icon shown
    // here.
    Sdk().adFlyShowIconAd(kAdFlyPlacement, 200, 200, 100, 200, false);
}

void SDKDemoUI::OnAdFlyHideIconAdBtnClick() {
    LogPrint("adFlyHideIconAdBtnClick");
    Sdk().adFlyHideIconAd(kAdFlyPlacement);
}

void SDKDemoUI::OnOkSpinLoadIconAdBtnClick() {
    LogPrint("okSpinLoadIconAdBtnClick");
    // The load, ready, show and hide buttons for this icon share kOkSpinPlacement. Each is a
    // separate click, and none of them runs or checks another, so the tester chooses the order.
    Sdk().okSpinLoadIconAd(kOkSpinPlacement);
}

void SDKDemoUI::OnOkSpinIsIconReadyBtnClick() {
    LogPrint(std::string("okSpinIsIconReadyBtnClick: ") +
             TrueFalse(Sdk().okSpinIsIconReady(kOkSpinPlacement)));
}

void SDKDemoUI::OnOkSpinShowIconAdBtnClick() {
    LogPrint("okSpinShowIconAdBtnClick");
    Sdk().okSpinShowIconAd(kOkSpinPlacement, 200, 200, 100, 200);
}

void SDKDemoUI::OnOkSpinHideIconAdBtnClick() {
    LogPrint("okSpinHideIconAdBtnClick");
    Sdk().okSpinHideIconAd(kOkSpinPlacement);
}

void SDKDemoUI::OnOkSpinIsInteractiveReadyBtnClick() {
    // The interactive pair uses the same placement as the icon buttons but has its own ready
    // check.
    LogPrint(std::string("okSpinIsInteractiveReadyBtnClick: ") +
             TrueFalse(Sdk().okSpinIsInteractiveReady(kOkSpinPlacement)));
}

void SDKDemoUI::OnOkSpinOpenInteractiveBtnClick() {
    LogPrint("okSpinOpenInteractiveBtnClick");
    Sdk().okSpinOpenInteractive(kOkSpinPlacement);
}

void SDKDemoUI::OnBtnLogEventClick() {
    // The event goes out first and the line is written after the call returns, so the line marks a
    // finished call, not a confirmed delivery.
    Sdk().logEvent("vostrel_sdk_test", false);
    LogPrint("LogEvent name: vostrel_sdk_test");
}

void SDKDemoUI::OnBtnLogEventStatusClick() {
    Sdk().logEventStatus("vostrel_sdk_test", "test", false);
    LogPrint("LogEventStatus name: vostrel_sdk_test value: test");
}

void SDKDemoUI::OnBtnOnEventKClick() {
    Sdk().onEventK("testClick1");
    LogPrint("OnBtnOnEventKClick name: testClick1");
}

void SDKDemoUI::OnBtnOnEventKVClick() {
    Sdk().onEventKV("testClick2", "u_value");
    LogPrint("OnBtnOnEventKVClick name: testClick2 value: value");
}

void SDKDemoUI::OnBtnOnEventMapClick() {
    Sdk().onEventKMap("testClick3", TestMap());
    // Writes the map as a JSON object, built from the same TestMap() that was sent.
    LogPrint("OnBtnOnEventMapClick name: testClick3 data: " + VostrelJson::MapObject(TestMap()));
}

void SDKDemoUI::OnBtnOnEventValueClick() {
    Sdk().onEventKMapValue("testClick4", TestMap(), 3);
    // The numbered fields pick the arguments by position: 0 is the map's JSON text and 1 is the
    // number 3, which must be kept equal to the value sent above.
    LogPrint(fmt::format("OnBtnOnEventValueClick name: testClick4 data: {0} value: {1}",
                         VostrelJson::MapObject(TestMap()), 3));
}

void SDKDemoUI::OnSeverTimeBtnClick() {
    // Read once, so the raw number and the date written below describe the same moment.
    const std::int64_t millis = Sdk().serverTimeMillis();
    LogPrint("onSeverTimeBtnClick: " + std::to_string(millis));
    // The date line asks for a height of 50, while the line with the raw number uses the default.
    LogPrint("onSeverTimeBtnClick: " + EpochPlus(millis), 50);
}

void SDKDemoUI::OnCountryLangCodeBtnClick() {
    LogPrint("onCountryLangCodeBtnClick: " + Sdk().countryLanguageCode());
}

void SDKDemoUI::OnCountryCodeBtnClick() {
    LogPrint("onCountryCodeBtnClick: " + Sdk().countryCode());
}

void SDKDemoUI::OnIpCountryCodeBtnClick() {
    LogPrint("onIpCountryCodeBtnClick: " + Sdk().ipCountryCode());
}

void SDKDemoUI::OnVibrateOneShotBtnClick() {
    LogPrint("onVibrateOneShotBtnClick:");
    Sdk().vibrateOneShot(1000, -1);
}

void SDKDemoUI::OnVibrateWaveformBtnClick() {
    LogPrint("onVibrateWaveformBtnClick:");
    Sdk().vibrateWaveform(kWaveform, -1);
}

void SDKDemoUI::OnVibrateWaveformRepeatBtnClick() {
    LogPrint("onVibrateWaveformRepeatBtnClick:");
    // Differs from OnVibrateWaveformBtnClick only in the second argument, 0 in place of -1; the
    // pattern is the same.
    Sdk().vibrateWaveform(kWaveform, 0);
}

void SDKDemoUI::OnVibrateCancelBtnClick() {
    LogPrint("onVibrateCancelBtnClick:");
    Sdk().vibrateCancel();
}

void SDKDemoUI::OnIsNetworkAvailableBtnClick() {
    LogPrint(std::string("onIsNetworkAvailableBtnClick: ") + TrueFalse(Sdk().isNetworkAvailable()));
}

void SDKDemoUI::OnAdjustPrivateEventBtnClick() {
    LogPrint("stuff_homepage,stuff_impression,stuff_click,stuff_get_success");
    // One click sends the whole chain in the order a user would cause it: home page, reward page,
    // button, success, and then the page, button and success events of the free variant. The
    // single log line above covers them all.
    auto& utils = VostrelSDKUtils::getInstance();
    utils.stuffHomePageImpression();
    utils.stuffRewardPageImpression();
    utils.stuffRewardPageRewardBtnClick();
    utils.stuffRewardPageRewardSuccess();
    utils.stuffRewardPageImpressionFree();
    utils.stuffRewardPageRewardBtnClickFree();
    utils.stuffRewardPageRewardSuccessFree();
}

void SDKDemoUI::OnOpenAppInPlayBtnClick() {
    LogPrint("openAppInPlay");
    Sdk().openAppInPlay("");
}

void SDKDemoUI::OnGetEnableFuncBtnClick() {
    // Queries the SDK's own switch. GMAccess does not use it; the console depends on the server
    // entry's "is_gm" instead.
    LogPrint(std::string("getEnableFunc + ") + TrueFalse(Sdk().getEnableFunc("enable_gm")));
}

void SDKDemoUI::OnPMaxGetConfigBtnClick() {
    LogPrint("onPMaxGetConfigBtnClick:");
    // Passes the fixed list of ids and logs no result. What is held can be read with the
    // all-configurations button.
    VostrelPMaxUtils::getInstance().getAllConfig(kConfigIds);
}

void SDKDemoUI::OnPMaxHistoryBtnClick() {
    LogPrint("onPMaxHistoryBtnClick:");
    // No result is used here; history items are logged one by one in PMaxListener::onPMaxHistory.
    VostrelPMaxUtils::getInstance().getPMaxHistory();
}

void SDKDemoUI::OnPMaxAllConfigBtnClick() {
    LogPrint("onPMaxAllConfigBtnClick:");
    const auto& configs = VostrelPMaxUtils::getInstance().getPMaxAllConfig();
    // Returning here also protects the begin() below, which must not be dereferenced on an empty
    // container. The message says that this is editor mode without configurations.
    if (configs.empty()) {
        LogPrint("编辑器模式-无配置");
        return;
    }
    LogPrint("所有配置");
    for (const auto& [id, item] : configs) {
        // An id may be held with a null record; such entries are passed over without a line.
        if (item) {
            LogPrint(PMaxJsonText::Of(*item));
        }
    }
    // The video condition of the first configuration held.
    const auto& first = configs.begin()->second;
    LogPrint("测试一个视频限制");
    // A printed 0 has three possible causes: the first record is null, it has no condition, or its
    // video number really is 0.
    LogPrint(std::to_string(first && first->condition ? first->condition->video : 0));
}

void SDKDemoUI::OnPMaxCreatePAGBANKBtnClick() {
    // The arguments are the configuration id, the account and the name. The create buttons differ
    // in these values, and each uses a fixed id of its own.
    VostrelPMaxUtils::getInstance().pMaxCreate(124, kPagbankAccount, "");
}

void SDKDemoUI::OnPMaxCreateOVOBtnClick() {
    LogPrint("onPMaxCreateOVOBtnClick:");
    // A status that comes back is logged by PMaxListener::onCreateStatus, not here, so this line
    // shows only that the button was pressed.
    VostrelPMaxUtils::getInstance().pMaxCreate(125, kPhone12, kFirstName);
}

void SDKDemoUI::OnPMaxCreateDANABtnClick() {
    LogPrint("onPMaxCreateDANABtnClick:");
    VostrelPMaxUtils::getInstance().pMaxCreate(126, kPhone12, "");
}

void SDKDemoUI::OnPMaxCreateGCASHBtnClick() {
    LogPrint("onPMaxCreateGCASHBtnClick:");
    // This button and the next three send the same phone number and surname; only the id changes,
    // from 127 to 130.
    VostrelPMaxUtils::getInstance().pMaxCreate(127, kPhone11, kSurname);
}

void SDKDemoUI::OnPMaxCreateCOINSBtnClick() {
    LogPrint("onPMaxCreateCOINSBtnClick:");
    VostrelPMaxUtils::getInstance().pMaxCreate(128, kPhone11, kSurname);
}

void SDKDemoUI::OnPMaxCreatePAYMAYABtnClick() {
    LogPrint("onPMaxCreatePAYMAYABtnClick:");
    VostrelPMaxUtils::getInstance().pMaxCreate(129, kPhone11, kSurname);
}

void SDKDemoUI::OnPMaxCreateGRABPAYBtnClick() {
    LogPrint("onPMaxCreateGRABPAYBtnClick:");
    VostrelPMaxUtils::getInstance().pMaxCreate(130, kPhone11, kSurname);
}

void SDKDemoUI::OnAwsCreateBtnClick() {
    LogPrint("onAwsCreateBtnClick:");
    // Uses a separate call that takes the id and an e-mail address, without a name.
    VostrelPMaxUtils::getInstance().awsCreate(kAwsConfigId, kAwsEmail);
}

void SDKDemoUI::OnPMaxCustomTestBtnClick() {
    // Cleared first, so the line below is the only text left in the log.
    ClearLog();
    LogPrint("custom test:");
}

// ---- listeners ----------------------------------------------------------------------

void SDKDemoUI::ClientListener::onStuffTurnChanged(bool isOpen) {
    // Like the other listeners, it only reports: the event becomes a log line and no state of the
    // screen changes besides the log.
    Print(std::string("[Listener] onStuffTurnChanged: ") + TrueFalse(isOpen));
}

void SDKDemoUI::ClientListener::onInviteCode(const std::string& inviteCode) {
    // The Chinese part of the label means "invite code".
    Print("[Listener] onInviteCode-邀请码: " + inviteCode);
}

void SDKDemoUI::BannerListener::onBannerShow(const std::string& gameEntry) {
    // The game entry is the last part of each advert line, so events of different entries can be
    // told apart.
    Print("[BannerAdListener] onBannerShow: " + gameEntry);
}

void SDKDemoUI::BannerListener::onBannerClicked(const std::string& gameEntry) {
    Print("[BannerAdListener] onBannerClicked: " + gameEntry);
}

void SDKDemoUI::BannerListener::onBannerClose(const std::string& gameEntry) {
    Print("[BannerAdListener] onBannerClose: " + gameEntry);
}

void SDKDemoUI::InterstitialListener::onInterstitialAdShow(const std::string& gameEntry) {
    Print("[InterstitialAdListener] onInterstitialAdShow: " + gameEntry);
}

void SDKDemoUI::InterstitialListener::onInterstitialAdClicked(const std::string& gameEntry) {
    Print("[InterstitialAdListener] onInterstitialAdClicked: " + gameEntry);
}

void SDKDemoUI::InterstitialListener::onInterstitialAdClose(const std::string& gameEntry) {
    Print("[InterstitialAdListener] onInterstitialAdClose: " + gameEntry);
}

void SDKDemoUI::RewardedVideoListener::onRewardedVideoAdPlayStart(const std::string& gameEntry) {
    Print("[RewardedVideoAdListener] onRewardedVideoAdPlayStart: " + gameEntry);
}

void SDKDemoUI::RewardedVideoListener::onRewardedVideoAdClosed(const std::string& gameEntry) {
    // Closing and earning the reward are separate events with separate lines, so the log shows the
    // order in which they arrive.
    Print("[RewardedVideoAdListener] onRewardedVideoAdClosed: " + gameEntry);
}

void SDKDemoUI::RewardedVideoListener::onRewardedVideoAdPlayClicked(const std::string& gameEntry) {
    Print("[RewardedVideoAdListener] onRewardedVideoAdPlayClicked: " + gameEntry);
}

void SDKDemoUI::RewardedVideoListener::onReward(const std::string& gameEntry) {
    // Logs the reward event only; nothing is granted to the player here.
    Print("[RewardedVideoAdListener] onReward: " + gameEntry);
}

void SDKDemoUI::PMaxListener::onCreateStatus(const PMaxCreateStatus& pMaxCreateStatus) {
    // The whole record is written, including its error text, so a refused payout can be read from
    // the log.
    Print("[onCreateStatus]: " + PMaxJsonText::Of(pMaxCreateStatus));
}

void SDKDemoUI::PMaxListener::onPMaxPush(const PMaxHistoryItem& history) {
    // A single item in the same JSON form as the history list, told apart by the label.
    Print("[onPMaxPush]: " + PMaxJsonText::Of(history));
}

void SDKDemoUI::PMaxListener::onPMaxHistory(const std::vector<PMaxHistoryItem>& historyList) {
    for (const auto& item : historyList) {
        // Each item gets its own line and a height of 100, so three items add 300. An empty list
        // writes nothing at all.
        Print("[onPMaxHistory]: " + PMaxJsonText::Of(item), 100);
    }
}

}  // namespace diceboard
