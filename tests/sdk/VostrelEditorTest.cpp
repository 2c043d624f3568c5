/*
 * Checks the desktop substitute for the plug-in, which answers without any Java side. Init reports
 * success at once and starts timers that later deliver the switch and the invite code; Run moves
 * game time forward to reach them. Adverts call their listeners inside the show call, and event
 * calls become log lines. The timers belong to the receiver's node, so they stop when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "sdk/Listeners.h"
#include "sdk/SdkWorld.h"
#include "sdk/VostrelCallbackBase.h"
#include "sdk/VostrelEditor.h"

namespace diceboard {
namespace {

using testing::RecordingListeners;

// Passing false selects the substitute. The listener is not registered here, because several tests
// depend on when that happens.
class VostrelEditorTest : public testing::SdkWorld {
  protected:
    VostrelEditorTest() : SdkWorld(false) {}

    std::shared_ptr<RecordingListeners> listeners = std::make_shared<RecordingListeners>();
};

TEST_F(VostrelEditorTest, DesktopFacadeIsTheSubstitute) {
    EXPECT_TRUE(VostrelSDK::getInstance().usesSubstitute());
}

// The checks sit just before and after each timer: 1.49 s and 1.51 s around the first, 7.91 s and
// 8.01 s around the second. A login flag of 2 means off and 1 means on; 0 is the test's own start
// value, so it shows that nothing has been reported yet.
TEST_F(VostrelEditorTest, SwitchGoesOffAfterOneAndAHalfSecondsAndOnAfterEight) {
    int loginFlag = 0;
    MyVostrelClientListener::setLoginFlag = [&](int flag) { loginFlag = flag; };
    bool succeeded = false;
    VostrelInit::Init([&](const InitSuccessResult&) { succeeded = true; }, nullptr);
    EXPECT_TRUE(succeeded);  // at once

    Run(1.49);
    EXPECT_EQ(loginFlag, 0);
    EXPECT_FALSE(settings().HasKey("inviteCode"));
    Run(0.02);
    EXPECT_EQ(loginFlag, 2);
    EXPECT_EQ(settings().GetInt("loginFlag"), 2);
    // The default "none" would reveal a missing key, so these checks tell a stored value from one
    // that was never written.
    EXPECT_EQ(settings().GetString("inviteCode", "none"), "test_inviteCode");
    EXPECT_TRUE(settings().HasKey("countryLang"));
    EXPECT_EQ(settings().GetString("countryLang", "none"), "");
    EXPECT_EQ(settings().GetString("countryCode", "none"), "");

    Run(6.4);  // 7.91 s
    EXPECT_EQ(loginFlag, 2);
    Run(0.1);
    EXPECT_EQ(loginFlag, 1);
    EXPECT_EQ(settings().GetInt("loginFlag"), 1);
}

// At a scale of 1.5, 0.98 s of real time is 1.47 s of game time, just short of the 1.5 s timer.
// Another 0.05 s brings it to about 1.55 s and the timer fires. Timers on real time would still be
// silent there.
TEST_F(VostrelEditorTest, TimersRunOnScaledGameTime) {
    platform::app::Application::Instance().set_timeScale(1.5);
    VostrelSDK::getInstance().setClientListener(listeners);
    VostrelSDK::getInstance().init(nullptr, nullptr);
    Run(0.98);  // 1.47 s of game time
    EXPECT_TRUE(listeners->calls.empty());
    Run(0.05);
    EXPECT_EQ(listeners->calls, (std::vector<std::string>{"onStuffTurnChanged(false)",
                                                          "onInviteCode(test_inviteCode)"}));
    Run(4.3);  // 8.01 s of game time
    EXPECT_EQ(listeners->calls.back(), "onStuffTurnChanged(true)");
}

// A setting is either a word or a list of "seconds:state" steps. With "on" the switch comes on
// early and does not change again, and with "never" it stays off. With "0.5:off, 20:on" it is off
// by the first check at 2 s and on by the second at 30 s; the space after the comma is accepted.
// The invite code comes once, after the first switch.
TEST_F(VostrelEditorTest, SettingChoosesTheSwitch) {
    struct Case {
        const char* setting;
        std::vector<std::string> after2s;
        std::vector<std::string> after30s;
    };
    const std::string off = "onStuffTurnChanged(false)";
    const std::string on = "onStuffTurnChanged(true)";
    const std::string code = "onInviteCode(test_inviteCode)";
    const Case cases[] = {
        {"on", {on, code}, {on, code}},
        {"never", {off, code}, {off, code}},
        {"0.5:off, 20:on", {off, code}, {off, code, on}},
        {"", {off, code}, {off, code, on}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Every case starts from a reset world and has a listener of its own, so calls from the
        // case before cannot appear in its list.
        Reset();
        auto options = VostrelEditorOptions::Parse(c.setting);
        ASSERT_TRUE(options);
        VostrelSDK::SetSubstituteOptions(*options);
        auto listener = std::make_shared<RecordingListeners>();
        VostrelSDK::getInstance().setClientListener(listener);
        VostrelSDK::getInstance().init(nullptr, nullptr);
        Run(2);
        EXPECT_EQ(listener->calls, c.after2s);
        // Adds to the 2 s already run, so the second check is at 30 s, past the latest step in the
        // table.
        Run(28);
        EXPECT_EQ(listener->calls, c.after30s);
    }
}

TEST_F(VostrelEditorTest, OnAtOnceReportsOnTheFirstFrame) {
    VostrelSDK::SetSubstituteOptions(*VostrelEditorOptions::Parse("on"));
    int loginFlag = 0;
    MyVostrelClientListener::setLoginFlag = [&](int flag) { loginFlag = flag; };
    VostrelInit::Init(nullptr, nullptr);
    // A single frame is enough: "on" does not wait for the usual first delay of 1.5 s.
    Run(1.0 / 60);
    EXPECT_EQ(loginFlag, 1);
}

// A step needs a number that is not negative, a colon and a known state. "1.5" lacks the state,
// "1.5:maybe" has an unknown one, and "x:on" has no number. A rejected text gives an empty result,
// not default options.
TEST_F(VostrelEditorTest, MalformedSwitchSettingsAreRejected) {
    for (const char* text : {"sometimes", "1.5", "1.5:maybe", "-1:on", "x:on", "1.5:on,"}) {
        SCOPED_TRACE(text);
        if (std::string_view(text) == "1.5:on,") {
            EXPECT_TRUE(VostrelEditorOptions::Parse(text));  // a trailing comma is harmless
        } else {
            EXPECT_FALSE(VostrelEditorOptions::Parse(text));
        }
    }
}

TEST_F(VostrelEditorTest, TimersEndWithTheirReceiver) {
    VostrelSDK::getInstance().setClientListener(listeners);
    VostrelSDK::getInstance().init(nullptr, nullptr);
    auto receiver = VostrelCallbackBase::instance();
    ASSERT_NE(receiver, nullptr);
    // Destroying the node cancels both pending timers. The 10 s that follow go past 1.5 s and 8 s,
    // so either one would have shown up.
    receiver->node()->Destroy();
    Run(10);
    EXPECT_TRUE(listeners->calls.empty());
}

// Unlike VostrelCallbackManager, the substitute keeps nothing for a listener that comes later. The
// off at 1.5 s has already passed when the listener is set at 2 s, and registering does not repeat
// it.
TEST_F(VostrelEditorTest, ListenerSetAfterTheSwitchGetsNoReplay) {
    VostrelSDK::getInstance().init(nullptr, nullptr);
    Run(2);
    VostrelSDK::getInstance().setClientListener(listeners);
    EXPECT_TRUE(listeners->calls.empty());
}

TEST_F(VostrelEditorTest, FakedAdvertsCallTheirListenersInOrder) {
    auto& sdk = VostrelSDK::getInstance();
    platform::LogCapture log;
    sdk.showRewardedVideoAd("x");  // no listener yet: nothing but the line
    EXPECT_TRUE(log.Contains("ShowRewardVideoAd"));
    sdk.setRewardedVideoAdListener(listeners);
    sdk.setInterstitialAdListener(listeners);
    sdk.setBannerAdListener(listeners);
    // No frame is run from here on, so every callback must arrive before its call returns. The
    // advert entry is passed through to the listener; banners are shown by position and have no
    // entry, so they report "editor".
    sdk.showRewardedVideoAd("x");
    sdk.showInterstitialAd("VIDEO_AD");
    sdk.showBannerAd(BannerADPosition::bottomCenter);
    sdk.dismissBannerAd();
    EXPECT_EQ(listeners->calls,
              (std::vector<std::string>{
                  "onRewardedVideoAdPlayStart(x)", "onRewardedVideoAdPlayClicked(x)", "onReward(x)",
                  "onRewardedVideoAdClosed(x)", "onInterstitialAdShow(VIDEO_AD)",
                  "onInterstitialAdClicked(VIDEO_AD)", "onInterstitialAdClose(VIDEO_AD)",
                  "onBannerShow(editor)", "onBannerClicked(editor)", "onBannerClose(editor)"}));
}

// The readiness questions get fixed answers and leave no trace in the log, while the three code
// getters each write their own name.
TEST_F(VostrelEditorTest, FixedAnswers) {
    auto& sdk = VostrelSDK::getInstance();
    platform::LogCapture log;
    EXPECT_TRUE(sdk.hasInterstitialAd("VIDEO_AD"));
    EXPECT_TRUE(sdk.hasRewardedVideoAd(""));
    EXPECT_TRUE(sdk.isNetworkAvailable());
    EXPECT_FALSE(sdk.getEnableFunc("f"));
    EXPECT_FALSE(sdk.okSpinIsIconReady("8080"));
    EXPECT_FALSE(sdk.okSpinIsInteractiveReady("6898"));
    EXPECT_EQ(sdk.countryLanguageCode(), "");
    EXPECT_EQ(sdk.countryCode(), "");
    EXPECT_EQ(sdk.ipCountryCode(), "");
    std::vector<std::string> lines;
    for (auto& l : log.Lines()) {
        lines.push_back(l.text);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"countryLanguageCode", "countryCode", "ipCountryCode"}));
    // Server time comes from the world's clock, down to the millisecond, so a test can set it.
    clock->SetUtcNow(std::chrono::sys_time<std::chrono::milliseconds>(
        std::chrono::milliseconds(1'700'000'000'123)));
    EXPECT_EQ(sdk.serverTimeMillis(), 1'700'000'000'123);
}

// The bool arguments do not appear in the text. Maps are written as JSON in insertion order, "k"
// before "a", so sorting the keys would change these lines.
TEST_F(VostrelEditorTest, EventsAreLoggedInTheirOwnWords) {
    auto& sdk = VostrelSDK::getInstance();
    platform::LogCapture log;
    VostrelStringMap data{{"k", "v"}, {"a", "b"}};
    sdk.logEvent("stuff_click", true);
    sdk.logEventStatus("stuff_turn_on", "1", true);
    sdk.logEventNormal("quendrix_lib_ver", data, false);
    sdk.onEventK("a");
    sdk.onEventKV("a", "b");
    sdk.onEventKMap("a", data);
    sdk.onEventKMapValue("a", data, 3);
    sdk.reportError("m", "ERROR");
    std::vector<std::string> lines;
    for (auto& l : log.Lines()) {
        lines.push_back(l.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "LogEvent name stuff_click",
                         "LogEventStatus name: stuff_turn_on value: 1",
                         R"(LogEventNormal name: quendrix_lib_ver value: {"k":"v","a":"b"})",
                         "OnEventK name a",
                         "OnEventKV name: a value: b",
                         R"(OnEventKMap name: a data: {"k":"v","a":"b"})",
                         R"(OnEventValue name: a data: {"k":"v","a":"b"} value 3)",
                     }));
    // The error report's line follows on the main thread.
    Run(1.0 / 60);
    EXPECT_TRUE(log.Contains("ReportError msg: m title: ERROR"));
}

TEST_F(VostrelEditorTest, LoggedErrorsReachTheSubstituteWithoutDeadlock) {
    VostrelSDK::getInstance().init(nullptr, nullptr);  // makes the receiver
    platform::LogCapture log;
    // The hook answers this entry with reportError, which in the substitute writes a log line
    // itself. Writing it on the spot would enter the log again from inside its own hook, so it is
    // put off to the next frame.
    platform::Log::Error("boom");
    Run(1.0 / 60);
    // The report's two lines arrive as one log line, its line break escaped like any
    // control byte.
    EXPECT_TRUE(log.Contains("ReportError msg: ERROR: boom\\x0a|->EndReportError title: ERROR"));
}

}  // namespace
}  // namespace diceboard
