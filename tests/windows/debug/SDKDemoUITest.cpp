// The SDK test screen over a recording plug-in transport: each button's bridge call with
// its fixed arguments, its log lines and heights, and the lines of every bridge callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/plugin/MessageChannel.h"
#include "sdk/PMaxHistoryQueryCondition.h"
#include "sdk/SdkWorld.h"
#include "sdk/VostrelJson.h"
#include "windows/debug/SDKDemoUI.h"
#include "windows/debug/SDKDoc.h"

namespace diceboard::debugtest {
namespace {

using platform::plugin::JavaArg;
using platform::plugin::MessageChannel;

JavaArg S(std::string v) {
    return JavaArg(std::in_place_type<std::string>, std::move(v));
}
JavaArg I(std::int32_t v) {
    return JavaArg(std::in_place_type<std::int32_t>, v);
}
JavaArg Z(bool v) {
    return JavaArg(std::in_place_type<bool>, v);
}

// Fixture that opens the test screen on top of the SDK world and watches it from both sides. Press
// drives a button and the recording transport shows which plug-in calls came out; Deliver plays
// the plug-in and the screen's log shows what came back. The strong pointer taken from INSTANCE
// gives the test bodies direct access to the screen's fields.
class SDKDemoUITest : public diceboard::testing::SdkWorld {
  protected:
    SDKDemoUITest() : SdkWorld(true) {}

    void SetUp() override {
        SdkWorld::SetUp();
        SDKDemoUI::CreateScreen();
        screen = SDKDemoUI::INSTANCE.lock();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use screen
        // without checking it again.
        ASSERT_NE(screen, nullptr);
        Run(1.0 / 60);  // the first frame binds the buttons
        // Opening the screen and its first frame may already call the plug-in or write lines.
        // Clearing both after that frame means a test sees only what it caused itself.
        transport->Clear();
        screen->ClearLog();
    }

    // False means that the node is missing, that it has no Button, or that the button refused the
    // press. Tests that depend on the press therefore assert the result, so that a renamed node is
    // not mistaken for a button that does nothing.
    bool Press(const std::string& name) {
        auto node = screen->node()->FindChild(name);
        auto button = node ? node->GetComponent<platform::scene::Button>() : nullptr;
        return button != nullptr && button->Press();
    }
    // The plug-in's message, handled on the main thread at the next frame.
    void Deliver(const std::string& method, const std::string& arg) {
        // Sending from a second thread imitates a plug-in callback arriving off the main thread.
        // The join comes before the frame, so the message is already waiting when that frame runs,
        // and the lambda's references to method and arg stay valid for as long as the thread uses
        // them.
        std::thread plugin(
            [&] { MessageChannel::Main().Send("VostrelCallbackManager", method, arg); });
        plugin.join();
        Run(1.0 / 60);
    }
    // Each log line is written with a newline in front, so the expected texts start with "\n" and
    // an empty string means that nothing was logged.
    std::string Log() const { return screen->logText->text; }
    float Height() const { return screen->logSize.height; }

    std::shared_ptr<SDKDemoUI> screen;
};

// One row of the button table. Calls and log are separate expectations because they can differ:
// btnOnEventKV sends "u_value" but logs "value", and the private event button sends seven events
// but logs four names.
struct ButtonCase {
    const char* button;
    // The plug-in calls in order, each with its arguments; empty for none.
    std::vector<std::pair<std::string, std::vector<JavaArg>>> calls;
    // The log after the press (the log starts empty).
    std::string log;
};

// Holds 43 buttons. The server time, clear, all-configurations, custom test and build error
// buttons have tests of their own below, which accounts for the 48 names the screen lists. JSON
// arguments are built with the same VostrelJson helpers and SDKDemoUI constants the screen offers,
// so a changed test value needs no edit here, while literal ones such as "6898" do.
std::vector<ButtonCase> ButtonCases() {
    const VostrelStringMap map{{"value1", "value1"}};
    PMaxHistoryQueryCondition all;
    all.all = 1;
    const std::string game = "game";
    return {
        {"btnInit", {}, ""},
        {"btnShowBanner", {{"showBannerAd", {I(1)}}}, "\nshow banner"},
        {"btnHideBanner", {{"dismissBannerAd", {}}}, "\nhide banner"},
        {"btnHasInterstitial", {{"hasInterstitialAd", {S(game)}}}, "\nHasInterstitialAd + True"},
        {"btnShowInterstitial", {{"showInterstitialAd", {S(game)}}}, "\nshow InterstitialAd"},
        {"btnHashVideo", {{"hasRewardedVideoAd", {S(game)}}}, "\nHas Video + False"},
        {"btnShowVideo", {{"showRewardedVideoAd", {S(game)}}}, "\nshowRewardedVideoAd"},
        {"btnMediationDebugger", {{"showMediationDebugger", {}}}, ""},
        {"adFlyShowIconAdBtn",
         {{"adFlyShowIconAd", {S("1951"), I(200), I(200), I(100), I(200), Z(false)}}},
         "\nadFlyShowIconAdBtnClick"},
        {"adFlyHideIconAdBtn", {{"adFlyHideIconAd", {S("1951")}}}, "\nadFlyHideIconAdBtnClick"},
        {"okSpinLoadIconAdBtn", {{"okSpinLoadIconAd", {S("6898")}}}, "\nokSpinLoadIconAdBtnClick"},
        {"okSpinIsIconReadyBtn",
         {{"okSpinIsIconReady", {S("6898")}}},
         "\nokSpinIsIconReadyBtnClick: True"},
        {"okSpinShowIconAdBtn",
         {{"okSpinShowIconAd", {S("6898"), I(200), I(200), I(100), I(200)}}},
         "\nokSpinShowIconAdBtnClick"},
        {"okSpinHideIconAdBtn", {{"okSpinHideIconAd", {S("6898")}}}, "\nokSpinHideIconAdBtnClick"},
        {"okSpinIsInteractiveReadyBtn",
         {{"okSpinIsInteractiveReady", {S("6898")}}},
         "\nokSpinIsInteractiveReadyBtnClick: False"},
        {"okSpinOpenInteractiveBtn",
         {{"okSpinOpenInteractive", {S("6898")}}},
         "\nokSpinOpenInteractiveBtnClick"},
        {"btnLogEvent",
         {{"logEvent", {S("vostrel_sdk_test"), Z(false)}}},
         "\nLogEvent name: vostrel_sdk_test"},
        {"btnLogEventStatus",
         {{"logEventStatus", {S("vostrel_sdk_test"), S("test"), Z(false)}}},
         "\nLogEventStatus name: vostrel_sdk_test value: test"},
        {"btnOnEventK", {{"onEvent", {S("testClick1")}}}, "\nOnBtnOnEventKClick name: testClick1"},
        {"btnOnEventKV",
         {{"onEvent", {S("testClick2"), S("u_value")}}},
         "\nOnBtnOnEventKVClick name: testClick2 value: value"},
        {"btnOnEventMap",
         {{"onEventMap", {S("testClick3"), S(R"({"value1":"value1"})")}}},
         "\nOnBtnOnEventMapClick name: testClick3 data: {\"value1\":\"value1\"}"},
        {"btnOnEventValue",
         {{"onEventValue", {S("testClick4"), S(R"({"value1":"value1"})"), I(3)}}},
         "\nOnBtnOnEventValueClick name: testClick4 data: {\"value1\":\"value1\"} value: 3"},
        {"onCountryLangCodeBtn",
         {{"countryLanguageCode", {}}},
         "\nonCountryLangCodeBtnClick: pt-BR"},
        {"onCountryCodeBtn", {{"countryCode", {}}}, "\nonCountryCodeBtnClick: BR"},
        {"onIpCountryCodeBtn", {{"ipCountryCode", {}}}, "\nonIpCountryCodeBtnClick: "},
        {"onVibrateOneShotBtn",
         {{"vibrateOneShot", {I(1000), I(-1)}}},
         "\nonVibrateOneShotBtnClick:"},
        {"onVibrateWaveformBtn",
         {{"vibrateWaveform", {S(VostrelJson::Pattern(SDKDemoUI::kWaveform)), I(-1)}}},
         "\nonVibrateWaveformBtnClick:"},
        {"onVibrateWaveformRepeatBtn",
         {{"vibrateWaveform", {S(VostrelJson::Pattern(SDKDemoUI::kWaveform)), I(0)}}},
         "\nonVibrateWaveformRepeatBtnClick:"},
        {"onVibrateCancelBtn", {{"vibrateCancel", {}}}, "\nonVibrateCancelBtnClick:"},
        {"onIsNetworkAvailableBtn",
         {{"isNetworkAvailable", {}}},
         "\nonIsNetworkAvailableBtnClick: True"},
        {"onAdjustPrivateEventBtn",
         {{"logEvent", {S("stuff_homepage"), Z(true)}},
          {"logEvent", {S("stuff_impression"), Z(true)}},
          {"logEvent", {S("stuff_click"), Z(true)}},
          {"logEvent", {S("stuff_get_success"), Z(true)}},
          {"logEvent", {S("stuff_impression_free"), Z(true)}},
          {"logEvent", {S("stuff_click_free"), Z(true)}},
          {"logEvent", {S("stuff_get_success_free"), Z(true)}}},
         "\nstuff_homepage,stuff_impression,stuff_click,stuff_get_success"},
        {"onOpenAppInPlayBtn", {{"openAppInPlay", {S("")}}}, "\nopenAppInPlay"},
        {"onGetEnableFuncBtn", {{"getEnableFunc", {S("enable_gm")}}}, "\ngetEnableFunc + True"},
        {"pMaxGetConfigBtn",
         {{"pMaxGetConfig", {S(VostrelJson::ConfIds(SDKDemoUI::kConfigIds))}}},
         "\nonPMaxGetConfigBtnClick:"},
        {"pMaxHistoryBtn",
         {{"orderHistory", {S(VostrelJson::HistoryQuery(all))}}},
         "\nonPMaxHistoryBtnClick:"},
        {"pMaxCreatePAGBANKBtn",
         {{"pMaxCreate", {I(124), S(SDKDemoUI::kPagbankAccount), S("")}}},
         ""},
        {"pMaxCreateOVOBtn",
         {{"pMaxCreate", {I(125), S(SDKDemoUI::kPhone12), S(SDKDemoUI::kFirstName)}}},
         "\nonPMaxCreateOVOBtnClick:"},
        {"pMaxCreateDANABtn",
         {{"pMaxCreate", {I(126), S(SDKDemoUI::kPhone12), S("")}}},
         "\nonPMaxCreateDANABtnClick:"},
        {"pMaxCreateGCASHBtn",
         {{"pMaxCreate", {I(127), S(SDKDemoUI::kPhone11), S(SDKDemoUI::kSurname)}}},
         "\nonPMaxCreateGCASHBtnClick:"},
        {"pMaxCreateCOINSBtn",
         {{"pMaxCreate", {I(128), S(SDKDemoUI::kPhone11), S(SDKDemoUI::kSurname)}}},
         "\nonPMaxCreateCOINSBtnClick:"},
        {"pMaxCreatePAYMAYABtn",
         {{"pMaxCreate", {I(129), S(SDKDemoUI::kPhone11), S(SDKDemoUI::kSurname)}}},
         "\nonPMaxCreatePAYMAYABtnClick:"},
        {"pMaxCreateGRABPAYBtn",
         {{"pMaxCreate", {I(130), S(SDKDemoUI::kPhone11), S(SDKDemoUI::kSurname)}}},
         "\nonPMaxCreateGRABPAYBtnClick:"},
        {"awsCreateBtn",
         {{"stuffCreate", {I(135), S(SDKDemoUI::kAwsEmail)}}},
         "\nonAwsCreateBtnClick:"},
    };
}

TEST_F(SDKDemoUITest, EveryButtonCallsItsBridgeOperationWithTheTestValues) {
    // Only the results that must differ from the transport's default are set. Methods left out
    // show that default in the table: hasRewardedVideoAd and okSpinIsInteractiveReady log False,
    // and ipCountryCode logs an empty text.
    transport->Answer("hasInterstitialAd", true);
    transport->Answer("okSpinIsIconReady", true);
    transport->Answer("countryLanguageCode", std::string("pt-BR"));
    transport->Answer("countryCode", std::string("BR"));
    transport->Answer("isNetworkAvailable", true);
    transport->Answer("getEnableFunc", true);
    for (const auto& c : ButtonCases()) {
        SCOPED_TRACE(c.button);
        // Clearing between rows drops the recorded calls but has to keep the prepared answers,
        // since they are set once before the loop.
        transport->Clear();
        screen->ClearLog();
        ASSERT_TRUE(Press(c.button));
        // Method and arguments are gathered into the table's own shape, so one comparison covers
        // the number of calls, their order, and the type and value of each argument.
        std::vector<std::pair<std::string, std::vector<JavaArg>>> made;
        for (const auto& call : transport->Calls()) {
            made.emplace_back(call.method, call.args);
        }
        EXPECT_EQ(made, c.calls);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(SDKDemoUITest, EveryButtonFieldIsBoundToItsNode) {
    const auto names = SDKDemoUI::ButtonNames();
    // The count and both ends pin the list itself. A button added to the screen changes these
    // numbers and should get a row in ButtonCases or its own test.
    EXPECT_EQ(names.size(), 48u);
    EXPECT_EQ(names.front(), "btnInit");
    EXPECT_EQ(names.back(), "pMaxCustomTestBtn");
    for (const auto& name : names) {
        auto node = screen->node()->FindChild(name);
        // Stops the test at a missing node, because the next line dereferences it.
        ASSERT_NE(node, nullptr) << name;
        EXPECT_NE(node->GetComponent<platform::scene::Button>(), nullptr) << name;
    }
    // Finding a node by name does not show that the field was filled, so one field is compared
    // with the component on its node.
    EXPECT_EQ(screen->btnShowBanner,
              screen->node()->FindChild("btnShowBanner")->GetComponent<platform::scene::Button>());
    ASSERT_NE(screen->toastTools, nullptr);
}

TEST_F(SDKDemoUITest, ServerTimeIsWrittenAsMillisecondsAndAsADate) {
    // 2021-03-04 05:06:07.890 UTC, on a device three hours ahead of UTC.
    clock->SetUtcOffset(std::chrono::hours(3));
    transport->Answer("serverTimeMillis", std::int64_t{1614834367890});
    ASSERT_TRUE(Press("onSeverTimeBtn"));
    EXPECT_EQ(Log(),
              "\nonSeverTimeBtnClick: 1614834367890\nonSeverTimeBtnClick: 2021-03-04_08-06-07");
    // The empty log is 100 high; the two lines add 24 and 50, which makes 174.
    EXPECT_EQ(Height(), 100 + 24 + 50);
}

TEST_F(SDKDemoUITest, LogGrowsByItsLineHeightsAndClearingSetsItBack) {
    EXPECT_EQ(Height(), 100);
    Press("btnShowBanner");
    Press("btnHideBanner");
    // Two ordinary lines of 24 on the base of 100.
    EXPECT_EQ(Height(), 148);
    Deliver("onOrderHistory", R"([{"id":1},{"id":2}])");
    // A history record takes 100, so two of them raise 148 to 348.
    EXPECT_EQ(Height(), 348);

    Press("btnClearLog");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Height(), 100);

    Press("btnShowBanner");
    Press("pMaxCustomTestBtn");
    // The banner line is gone: the custom test button empties the log before writing, so the
    // height is 100 + 24 and not 148.
    EXPECT_EQ(Log(), "\ncustom test:");
    EXPECT_EQ(Height(), 124);
}

TEST_F(SDKDemoUITest, AllConfigurationsWithoutAnyHeldLogOnlyTheNoConfigurationLine) {
    ASSERT_TRUE(Press("pMaxAllConfigBtn"));
    // The Chinese line reads "editor mode - no configuration". It is written without a plug-in
    // call, as the empty call list below shows, because this button only lists what has been
    // received earlier.
    EXPECT_EQ(Log(), "\nonPMaxAllConfigBtnClick:\n编辑器模式-无配置");
    EXPECT_THAT(transport->Calls(), ::testing::IsEmpty());
}

TEST_F(SDKDemoUITest, AllConfigurationsListsEachItemAndOneVideoCondition) {
    // The items arrive as 125, then 124, but are listed by ascending id. The second has neither
    // form nor condition, which come out as an empty list and null, and the quotes inside the
    // comment must be escaped again on output.
    Deliver("onPMaxConfig",
            R"([{"id":125,"form":[{"field":"phone","name":"Phone","comment":"\"x\""}],)"
            R"("condition":{"video":4,"online_time":60}},{"id":124}])");
    // Removes whatever the delivery itself logged, so that only the button's lines are compared.
    screen->ClearLog();
    ASSERT_TRUE(Press("pMaxAllConfigBtn"));
    EXPECT_EQ(Log(),
              "\nonPMaxAllConfigBtnClick:\n所有配置"
              "\n{\"id\":124,\"form\":[],\"condition\":null}"
              "\n{\"id\":125,\"form\":[{\"field\":\"phone\",\"name\":\"Phone\",\"comment\":"
              "\"\\\"x\\\"\"}],\"condition\":{\"video\":4,\"online_time\":60}}"
              "\n测试一个视频限制\n0");
}

TEST_F(SDKDemoUITest, EveryBridgeCallbackWritesItsLine) {
    struct Callback {
        const char* method;
        const char* arg;
        std::string line;
    };
    // The argument passes through a typed value before it is logged, which is why "true" comes
    // back as "True". The order rows are parsed and written again, so their text also pins the
    // field names and their order.
    const Callback callbacks[] = {
        {"onPluginInitSuccess", "", "init success"},
        {"onPluginInitFailed", "no network", "init failed msg: no network"},
        {"onStuffTurnChanged", "true", "[Listener] onStuffTurnChanged: True"},
        {"onStuffTurnChanged", "false", "[Listener] onStuffTurnChanged: False"},
        {"onInviteCode", "K9X2", "[Listener] onInviteCode-邀请码: K9X2"},
        {"onBannerShow", "e1", "[BannerAdListener] onBannerShow: e1"},
        {"onBannerClicked", "e1", "[BannerAdListener] onBannerClicked: e1"},
        {"onBannerClose", "e1", "[BannerAdListener] onBannerClose: e1"},
        {"onInterstitialAdShow", "e2", "[InterstitialAdListener] onInterstitialAdShow: e2"},
        {"onInterstitialAdClicked", "e2", "[InterstitialAdListener] onInterstitialAdClicked: e2"},
        {"onInterstitialAdClose", "e2", "[InterstitialAdListener] onInterstitialAdClose: e2"},
        {"onRewardedVideoAdPlayStart", "e3",
         "[RewardedVideoAdListener] onRewardedVideoAdPlayStart: e3"},
        {"onRewardedVideoAdClosed", "e3", "[RewardedVideoAdListener] onRewardedVideoAdClosed: e3"},
        {"onRewardedVideoAdPlayClicked", "e3",
         "[RewardedVideoAdListener] onRewardedVideoAdPlayClicked: e3"},
        {"onReward", "e3", "[RewardedVideoAdListener] onReward: e3"},
        {"onOrderCreateStatus", R"({"status":1,"type":"PIX","conf_id":124,"err":"none"})",
         R"([onCreateStatus]: {"status":1,"type":"PIX","conf_id":124,"err":"none"})"},
        {"onOrderPush",
         R"({"id":5,"conf_id":124,"currency":"BRL","amount":1.5,"create_time":"t","state":"done",)"
         R"("type":"PIX","code":"c"})",
         R"([onPMaxPush]: {"id":5,"conf_id":124,"currency":"BRL","amount":1.5,)"
         R"("create_time":"t","state":"done","type":"PIX","code":"c"})"},
    };
    for (const auto& c : callbacks) {
        SCOPED_TRACE(c.method);
        screen->ClearLog();
        Deliver(c.method, c.arg);
        EXPECT_EQ(Log(), "\n" + c.line);
        // Even the long order lines count as one line of 24; the height does not follow the length
        // of the text.
        EXPECT_EQ(Height(), 124);
    }
}

TEST_F(SDKDemoUITest, OrderHistoryWritesOneTallLinePerRecordAndNothingForNone) {
    Deliver("onOrderHistory", R"([{"id":1,"state":"a"},{"id":2,"state":"b"}])");
    // Fields absent from the record are still written, with 0 for numbers and an empty text for
    // strings.
    EXPECT_EQ(Log(),
              "\n[onPMaxHistory]: "
              R"({"id":1,"conf_id":0,"currency":"","amount":0,"create_time":"","state":"a",)"
              R"("type":"","code":""})"
              "\n[onPMaxHistory]: "
              R"({"id":2,"conf_id":0,"currency":"","amount":0,"create_time":"","state":"b",)"
              R"("type":"","code":""})");
    EXPECT_EQ(Height(), 300);

    screen->ClearLog();
    // An empty list and a JSON null both count as no records. The log is not cleared between them,
    // so a line from either one would show.
    for (const char* none : {"[]", "null"}) {
        Deliver("onOrderHistory", none);
    }
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Height(), 100);
}

TEST_F(SDKDemoUITest, BuildErrorGoesToThePluginsErrorReportAndTheScreenGoesOn) {
    // The press still reports success: the error raised inside the handler does not reach the
    // caller but goes to the plug-in as one reportError call.
    ASSERT_TRUE(Press("btnBuildError"));
    auto reports = transport->CallsOf("reportError");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(diceboard::testing::Text(reports[0].args[0]),
                ::testing::AllOf(::testing::StartsWith("ERROR: "),
                                 ::testing::HasSubstr("index out of range")));
    EXPECT_TRUE(Press("btnShowBanner"));
    // The log holds just the later press, so the failed one wrote nothing to the screen.
    EXPECT_EQ(Log(), "\nshow banner");
}

TEST_F(SDKDemoUITest, ToastShowsItsLineForOneAndAHalfSecondsOfGameTime) {
    auto toast = screen->toastTools;
    auto node = toast->node();
    EXPECT_FALSE(node->activeSelf());
    // A scale other than 1 tells game time from real time. The final check comes 1.1 s of real
    // time after the second toast, when a real-time timer of 1.5 s would still show it, but 1.65 s
    // of game time has passed.
    platform::app::Application::Instance().set_timeScale(1.5);
    toast->Toast("first");
    EXPECT_TRUE(node->activeSelf());
    EXPECT_EQ(toast->text->text, "first");
    Run(0.5);  // 0.75 s of game time
    // A new toast restarts the time. When the next check runs, 1.875 s of game time have passed
    // since the first one, so a timer left over from it would already have hidden the node.
    toast->Toast("second");
    Run(0.75);  // 1.125 s since the second
    EXPECT_TRUE(node->activeSelf());
    EXPECT_EQ(toast->text->text, "second");
    Run(0.35);
    EXPECT_FALSE(node->activeSelf());
    // The finished timer is released as well, not just the node hidden.
    EXPECT_FALSE(toast->timer);
    // The screen's own Toast shows nothing.
    screen->Toast("ignored");
    EXPECT_FALSE(node->activeSelf());
}

TEST_F(SDKDemoUITest, TheUsageSampleWalksTheBridgeInItsOrder) {
    // The sample object is a temporary and is gone after this statement, so the banner listener it
    // leaves behind must work without it; the delivery at the end relies on that.
    SDKDoc().Doc();
    std::vector<std::string> methods;
    for (const auto& call : transport->Calls()) {
        methods.push_back(call.method);
    }
    EXPECT_THAT(
        methods,
        // The bridge's start sends its two version events itself.
        ::testing::ElementsAre("init", "logEventNormal", "logEventNormal", "hasRewardedVideoAd",
                               "showRewardedVideoAd", "hasInterstitialAd", "showInterstitialAd",
                               "showBannerAd", "dismissBannerAd", "logEvent", "logEventStatus",
                               "onEvent", "onEvent", "onEventMap", "onEventValue", "logEvent",
                               "logEvent", "logEvent", "logEvent"));
    // Its banner listener writes the screen's banner lines.
    screen->ClearLog();
    Deliver("onBannerShow", "doc");
    // Exactly one line is expected, so the sample's listener and the screen's own must not both
    // write for the same callback.
    EXPECT_EQ(Log(), "\n[BannerAdListener] onBannerShow: doc");
}

}  // namespace
}  // namespace diceboard::debugtest
