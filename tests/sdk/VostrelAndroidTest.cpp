/*
 * Runs the phone implementation of the bridge over a recording transport and checks what would
 * reach Java: the class, the method, the typed arguments and the result type. A table covers the
 * single operations, and one loop runs every row through the facade. The other tests cover
 * answers, failures and start-up. Several of them also compare opened with released handles, which
 * must balance after a call that throws as well as after one that succeeds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/core/Log.h"
#include "platform/plugin/PluginCallError.h"
#include "sdk/SdkWorld.h"
#include "sdk/VostrelAndroid.h"

namespace diceboard {
namespace {

using platform::plugin::JavaArg;
using platform::plugin::JavaType;
using platform::plugin::PluginCallError;

// This helper and the two below name the JavaArg alternative outright. The tests compare the
// stored type as well as the value, so the choice is not left to a conversion.
JavaArg S(std::string v) {
    return JavaArg(std::in_place_type<std::string>, std::move(v));
}
JavaArg I(std::int32_t v) {
    return JavaArg(std::in_place_type<std::int32_t>, v);
}
JavaArg Z(bool v) {
    return JavaArg(std::in_place_type<bool>, v);
}

class VostrelAndroidTest : public testing::SdkWorld {
  protected:
    // With a transport set, the facade that a test makes is the phone implementation and not the
    // desktop substitute.
    VostrelAndroidTest() : SdkWorld(true) {}
};

struct CallCase {
    // A label for failure messages only; it need not be a method name, as "showBannerAd top"
    // shows.
    const char* operation;
    // Takes the base class, so a row can use just the methods that the phone implementation shares
    // with any other one.
    std::function<void(VostrelBase&)> call;
    // The Java name, which can differ from the C++ one: onEventK and onEventKV both call onEvent,
    // and awsCreate calls stuffCreate.
    const char* method;
    // The arguments as Java gets them, after conversion. bottomCenter becomes 1 and topCenter 2,
    // maps and lists become JSON text, and the second argument of reportError is not sent.
    std::vector<JavaArg> args;
    // The return type asked of Java. It is checked even though the rows ignore the returned value,
    // so a long read as another type would be noticed.
    JavaType result;
};

// Every Java-backed operation of the bridge, with the one static call it makes.
std::vector<CallCase> CallCases() {
    // "b" is put in before "a", and the expected JSON has the same order. A map that sorts its
    // keys would give "a" first and fail the three rows that use it.
    VostrelStringMap map{{"b", "2"}, {"a", "1"}};
    return {
        {"showBannerAd",
         [](VostrelBase& s) { s.showBannerAd(BannerADPosition::bottomCenter); },
         "showBannerAd",
         {I(1)},
         JavaType::Void},
        {"showBannerAd top",
         [](VostrelBase& s) { s.showBannerAd(BannerADPosition::topCenter); },
         "showBannerAd",
         {I(2)},
         JavaType::Void},
        {"dismissBannerAd",
         [](VostrelBase& s) { s.dismissBannerAd(); },
         "dismissBannerAd",
         {},
         JavaType::Void},
        {"hasInterstitialAd",
         [](VostrelBase& s) { s.hasInterstitialAd("VIDEO_AD"); },
         "hasInterstitialAd",
         {S("VIDEO_AD")},
         JavaType::Boolean},
        {"showInterstitialAd",
         [](VostrelBase& s) { s.showInterstitialAd("Interstitial_AD"); },
         "showInterstitialAd",
         {S("Interstitial_AD")},
         JavaType::Void},
        {"hasRewardedVideoAd",
         [](VostrelBase& s) { s.hasRewardedVideoAd(""); },
         "hasRewardedVideoAd",
         {S("")},
         JavaType::Boolean},
        {"showRewardedVideoAd",
         [](VostrelBase& s) { s.showRewardedVideoAd(""); },
         "showRewardedVideoAd",
         {S("")},
         JavaType::Void},
        {"logEvent",
         [](VostrelBase& s) { s.logEvent("stuff_homepage", true); },
         "logEvent",
         {S("stuff_homepage"), Z(true)},
         JavaType::Void},
        {"logEventStatus",
         [](VostrelBase& s) { s.logEventStatus("stuff_turn_on", "1", true); },
         "logEventStatus",
         {S("stuff_turn_on"), S("1"), Z(true)},
         JavaType::Void},
        {"logEventNormal",
         [map](VostrelBase& s) { s.logEventNormal("n", map, false); },
         "logEventNormal",
         {S("n"), S(R"({"b":"2","a":"1"})"), Z(false)},
         JavaType::Void},
        {"reportError",
         [](VostrelBase& s) { s.reportError("x", "EXCEPTION"); },
         "reportError",
         {S("x")},
         JavaType::Void},
        {"onEventK", [](VostrelBase& s) { s.onEventK("a"); }, "onEvent", {S("a")}, JavaType::Void},
        {"onEventKV",
         [](VostrelBase& s) { s.onEventKV("a", "b"); },
         "onEvent",
         {S("a"), S("b")},
         JavaType::Void},
        {"onEventKMap",
         [map](VostrelBase& s) { s.onEventKMap("a", map); },
         "onEventMap",
         {S("a"), S(R"({"b":"2","a":"1"})")},
         JavaType::Void},
        {"onEventKMapValue",
         [map](VostrelBase& s) { s.onEventKMapValue("a", map, 7); },
         "onEventValue",
         {S("a"), S(R"({"b":"2","a":"1"})"), I(7)},
         JavaType::Void},
        {"countryLanguageCode",
         [](VostrelBase& s) { s.countryLanguageCode(); },
         "countryLanguageCode",
         {},
         JavaType::String},
        {"countryCode",
         [](VostrelBase& s) { s.countryCode(); },
         "countryCode",
         {},
         JavaType::String},
        {"serverTimeMillis",
         [](VostrelBase& s) { s.serverTimeMillis(); },
         "serverTimeMillis",
         {},
         JavaType::Long},
        {"isNetworkAvailable",
         [](VostrelBase& s) { s.isNetworkAvailable(); },
         "isNetworkAvailable",
         {},
         JavaType::Boolean},
        {"showMediationDebugger",
         [](VostrelBase& s) { s.showMediationDebugger(); },
         "showMediationDebugger",
         {},
         JavaType::Void},
        {"ipCountryCode",
         [](VostrelBase& s) { s.ipCountryCode(); },
         "ipCountryCode",
         {},
         JavaType::String},
        {"vibrateOneShot",
         [](VostrelBase& s) { s.vibrateOneShot(100, 255); },
         "vibrateOneShot",
         {I(100), I(255)},
         JavaType::Void},
        {"vibrateWaveform",
         [](VostrelBase& s) {
             // The list crosses as one string, a JSON object with the numbers under "pattern",
             // while the second argument stays a separate int.
             s.vibrateWaveform({0, 100, 50}, -1);
         },
         "vibrateWaveform",
         {S(R"({"pattern":[0,100,50]})"), I(-1)},
         JavaType::Void},
        {"vibrateCancel",
         [](VostrelBase& s) { s.vibrateCancel(); },
         "vibrateCancel",
         {},
         JavaType::Void},
        {"pMaxGetConfig",
         [](VostrelBase& s) {
             // Sent as JSON text under "conf_ids". An empty list makes no call at all and so has a
             // test of its own instead of a row here.
             s.pMaxGetConfig({1, 2});
         },
         "pMaxGetConfig",
         {S(R"({"conf_ids":[1,2]})")},
         JavaType::Void},
        {"pMaxCreate",
         [](VostrelBase& s) { s.pMaxCreate(124, "acc", "Ana"); },
         "pMaxCreate",
         {I(124), S("acc"), S("Ana")},
         JavaType::Void},
        {"awsCreate",
         [](VostrelBase& s) { s.awsCreate(5, "a@b.c"); },
         "stuffCreate",
         {I(5), S("a@b.c")},
         JavaType::Void},
        {"orderHistory",
         [](VostrelBase& s) { s.orderHistory(R"({"all":1})"); },
         "orderHistory",
         {S(R"({"all":1})")},
         JavaType::Void},
        {"updateOrderState",
         [](VostrelBase& s) { s.updateOrderState("[]"); },
         "updateOrderState",
         {S("[]")},
         JavaType::Void},
        {"openAppInPlay",
         [](VostrelBase& s) { s.openAppInPlay("com.x"); },
         "openAppInPlay",
         {S("com.x")},
         JavaType::Void},
        {"getEnableFunc",
         [](VostrelBase& s) { s.getEnableFunc("f"); },
         "getEnableFunc",
         {S("f")},
         JavaType::Boolean},
        {"adFlyShowIconAd",
         [](VostrelBase& s) { s.adFlyShowIconAd("2017", 10, 20, 30, 40, true); },
         "adFlyShowIconAd",
         {S("2017"), I(10), I(20), I(30), I(40), Z(true)},
         JavaType::Void},
        {"adFlyHideIconAd",
         [](VostrelBase& s) { s.adFlyHideIconAd("2017"); },
         "adFlyHideIconAd",
         {S("2017")},
         JavaType::Void},
        {"okSpinLoadIconAd",
         [](VostrelBase& s) { s.okSpinLoadIconAd("8080"); },
         "okSpinLoadIconAd",
         {S("8080")},
         JavaType::Void},
        {"okSpinIsIconReady",
         [](VostrelBase& s) { s.okSpinIsIconReady("8080"); },
         "okSpinIsIconReady",
         {S("8080")},
         JavaType::Boolean},
        {"okSpinShowIconAd",
         [](VostrelBase& s) { s.okSpinShowIconAd("8081", 1, 2, 3, 4); },
         "okSpinShowIconAd",
         {S("8081"), I(1), I(2), I(3), I(4)},
         JavaType::Void},
        {"okSpinHideIconAd",
         [](VostrelBase& s) { s.okSpinHideIconAd("8081"); },
         "okSpinHideIconAd",
         {S("8081")},
         JavaType::Void},
        {"okSpinIsInteractiveReady",
         [](VostrelBase& s) { s.okSpinIsInteractiveReady("6898"); },
         "okSpinIsInteractiveReady",
         {S("6898")},
         JavaType::Boolean},
        {"okSpinOpenInteractive",
         [](VostrelBase& s) { s.okSpinOpenInteractive("6898"); },
         "okSpinOpenInteractive",
         {S("6898")},
         JavaType::Void},
    };
}

TEST_F(VostrelAndroidTest, EachOperationMakesOneStaticCallWithItsTypedArguments) {
    VostrelSDK& sdk = VostrelSDK::getInstance();
    // Without this check a desktop substitute would show up only as missing calls in every row.
    ASSERT_FALSE(sdk.usesSubstitute());
    for (const CallCase& c : CallCases()) {
        SCOPED_TRACE(c.operation);
        // Cleared for each row, so the single call found below can only come from this operation.
        transport->Clear();
        // Read after the clearing and compared by difference, so the check holds whether or not
        // Clear resets the count.
        int opened = transport->opened();
        c.call(sdk);
        auto calls = transport->Calls();
        // Stops the test before calls[0] is read when nothing was recorded, and also rules out a
        // second, unexpected call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, "com.vostrel.plugin.VostrelPlugin");
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, c.args);
        EXPECT_EQ(calls[0].result, c.result);
        EXPECT_EQ(transport->opened(), opened + 1);
        // Released equals opened as soon as the operation returns, so no handle stays open from
        // one call to the next.
        EXPECT_EQ(transport->released(), transport->opened());
    }
}

TEST_F(VostrelAndroidTest, ResultsComeBackAsThePluginGivesThem) {
    // Answers are set by Java method name and hold for the calls made later in this test.
    transport->Answer("hasInterstitialAd", true);
    transport->Answer("countryCode", std::string("BR"));
    transport->Answer("countryLanguageCode", std::string(""));
    transport->Answer("okSpinIsIconReady", true);
    VostrelSDK& sdk = VostrelSDK::getInstance();
    EXPECT_TRUE(sdk.hasInterstitialAd("VIDEO_AD"));
    // No answer was set for this method, and the result is false.
    EXPECT_FALSE(sdk.hasRewardedVideoAd(""));
    EXPECT_EQ(sdk.countryCode(), "BR");
    // An empty string is passed on as it is and not replaced by a default.
    EXPECT_EQ(sdk.countryLanguageCode(), "");
    EXPECT_TRUE(sdk.okSpinIsIconReady("8080"));
}

TEST_F(VostrelAndroidTest, ServerTimeKeepsEveryMillisecond) {
    // Through a 32-bit float these would come back as 1,700,000,038,912 and
    // a multiple of 131,072.
    for (std::int64_t ms : {std::int64_t{1'700'000'000'000}, std::int64_t{(1LL << 40) + 1},
                            std::numeric_limits<std::int64_t>::max()}) {
        // The largest 64-bit value would not survive a double either: with 53 bits of precision it
        // rounds up to 2^63. All three values come back only if the time stays an integer the
        // whole way.
        transport->Answer("serverTimeMillis", ms);
        EXPECT_EQ(VostrelSDK::getInstance().serverTimeMillis(), ms);
    }
}

TEST_F(VostrelAndroidTest, EmptyConfigListSendsNothing) {
    // Nothing is sent, not even a call with an empty "conf_ids" list.
    VostrelSDK::getInstance().pMaxGetConfig({});
    EXPECT_TRUE(transport->Calls().empty());
}

TEST_F(VostrelAndroidTest, FailedCallReachesTheCallerAfterTheHandleIsReleased) {
    transport->Fail("showBannerAd");
    platform::LogCapture log;
    // The error goes on to the caller; it is neither swallowed nor turned into a default result.
    EXPECT_THROW(VostrelSDK::getInstance().showBannerAd(BannerADPosition::bottomCenter),
                 PluginCallError);
    // Read after the exception has left the call, so the handle must have been released while the
    // stack was unwound.
    EXPECT_EQ(transport->released(), transport->opened());
    // This failure concerns the class and not one method, so dismissBannerAd throws although it
    // was never told to fail itself.
    transport->FailClass();
    EXPECT_THROW(VostrelSDK::getInstance().dismissBannerAd(), PluginCallError);
}

TEST_F(VostrelAndroidTest, InitStartsThePluginThenSendsBothVersionEvents) {
    platform::LogCapture log;
    bool succeeded = false;
    VostrelSDK& sdk = VostrelSDK::getInstance();
    // The second callback is null, and init must get through its three calls without needing it.
    sdk.init([&](const InitSuccessResult&) { succeeded = true; }, nullptr);

    auto calls = transport->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "init");
    // The same version string appears again in the first version event and in the log line that
    // the last test looks for.
    EXPECT_EQ(calls[0].args, std::vector<JavaArg>{S("1.0.14")});
    // JNI notation for a method that takes one String and returns void.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].method, "logEventNormal");
    // Name and value travel as one JSON text, with "name" first, and the last flag is false.
    EXPECT_EQ(calls[1].args,
              (std::vector<JavaArg>{S("quendrix_lib_ver"),
                                    S(R"({"name":"vostrel_sdk","value":"1.0.14"})"), Z(false)}));
    EXPECT_EQ(calls[2].method, "logEventNormal");
    // Built from EngineVersion() and not from a fixed number, so the expected text follows
    // whatever that function returns.
    EXPECT_EQ(testing::Text(calls[2].args[1]),
              R"({"name":"game_engine","value":")" + VostrelBase::EngineVersion() + R"("})");

    std::vector<std::string> steps;
    for (auto& line : log.Lines()) {
        // The blank before the closing bracket is part of the logged tag; without it no line would
        // match and the list would stay empty.
        if (line.text.starts_with("[VostrelAndroid ] _init")) {
            steps.push_back(line.text);
        }
    }
    // Three numbered steps, each logged once and in this order.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"[VostrelAndroid ] _init -1", "[VostrelAndroid ] _init -2",
                                        "[VostrelAndroid ] _init -3"}));
    // The success callback waits for the plug-in's message.
    EXPECT_FALSE(succeeded);
    // Calls the receiver directly in place of the plug-in's message. Only now does the callback
    // kept since init run.
    VostrelCallbackManager::getInstance().onPluginInitSuccess("");
    EXPECT_TRUE(succeeded);
}

TEST_F(VostrelAndroidTest, FailedInitReleasesItsHandleAndSendsNoVersionEvents) {
    transport->Fail("init");
    // Both callbacks are null here, so the exception is the only way the failure can reach the
    // caller.
    EXPECT_THROW(VostrelSDK::getInstance().init(nullptr, nullptr), PluginCallError);
    // The failed call is recorded too. The exception leaves init there, so there is one call where
    // a successful start makes three.
    EXPECT_EQ(transport->Calls().size(), 1u);
    EXPECT_EQ(transport->released(), transport->opened());
}

TEST_F(VostrelAndroidTest, MakingTheFacadeStartsTheReceiverOnce) {
    // Capturing has to begin before the facade is made, because the lines checked below are logged
    // while that happens.
    platform::LogCapture log;
    VostrelSDK::getInstance();
    // Another object is built, yet the success line must be logged only once: the start-up is
    // shared and does not belong to each instance.
    VostrelAndroid second;
    EXPECT_EQ(log.Count("static VostrelAndroid success"), 1);
    EXPECT_TRUE(log.Contains("PluginSDK-version-1.0.14"));
    // Looked up by name in the scene, which shows that making the facade has also created the
    // receiver's node.
    auto node = platform::scene::SceneManager::Instance().FindNode("VostrelCallbackManager");
    ASSERT_NE(node, nullptr);
    // Kept across scene loads.
    EXPECT_EQ(node->scene(), platform::scene::SceneManager::Instance().persistentScene());
}

}  // namespace
}  // namespace diceboard
