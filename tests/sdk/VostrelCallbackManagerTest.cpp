/*
 * Posts plug-in messages from a second thread, lets the main thread handle them at the next frame,
 * and checks what comes out. The results show in three places: a recording listener, the static
 * data of VostrelCallbackManager, and the Java calls kept by the transport. The facade has to
 * exist before a message is sent, because creating it also creates the receiver. The later tests
 * follow the opposite path, from log entries through the receiver's hook to reportError calls on
 * the same transport.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Log.h"
#include "platform/plugin/MessageChannel.h"
#include "sdk/Listeners.h"
#include "sdk/SdkWorld.h"
#include "sdk/VostrelApiAndroid2Game.h"
#include "sdk/VostrelCallbackAndroid.h"
#include "sdk/VostrelCallbackBase.h"

namespace diceboard {
namespace {

using platform::plugin::MessageChannel;
using testing::RecordingListeners;

// Runs the facade over the recorded Java transport; VostrelEditorTest passes false instead and
// gets the desktop substitute.
class VostrelCallbackManagerTest : public testing::SdkWorld {
  protected:
    VostrelCallbackManagerTest() : SdkWorld(true) {}

    void SetUp() override {
        SdkWorld::SetUp();
        VostrelSDK::getInstance();  // makes the receiver
        // Drops the calls recorded while the facade was created, so that the counts in the tests
        // start from zero.
        transport->Clear();
    }

    // What the plug-in does: a message from its own thread, handled on the
    // main thread at the next frame.
    void Send(const std::string& method, const std::string& arg) {
        // The lambda may capture method and arg by reference because the thread is joined before
        // Send returns. The join also puts the message in the channel before Run advances the
        // frame; otherwise the frame could pass first and the checks would find nothing.
        std::thread plugin(
            [&] { MessageChannel::Main().Send("VostrelCallbackManager", method, arg); });
        plugin.join();
        Run(1.0 / 60);
    }

    // One object plays every listener role, so calls of different kinds land in a single list in
    // the order they arrived.
    std::shared_ptr<RecordingListeners> listeners = std::make_shared<RecordingListeners>();
};

// The whole payload is compared with "true", ignoring case. Nothing is trimmed, so " true" with
// its leading space counts as off, and so does "1". Each message also sends one stuff_turn_on
// status event, whose value is the text "1" or "0" and not a bool.
TEST_F(VostrelCallbackManagerTest, SwitchIsOnOnlyForTrueInAnyCase) {
    VostrelSDK::getInstance().setClientListener(listeners);
    const std::pair<const char*, bool> cases[] = {{"true", true},  {"TRUE", true}, {"True", true},
                                                  {"1", false},    {"yes", false}, {"", false},
                                                  {" true", false}};
    for (auto [payload, on] : cases) {
        SCOPED_TRACE(payload);
        // Both records grow with each message, so they are emptied per case; otherwise the second
        // payload would be compared with two calls.
        listeners->calls.clear();
        transport->Clear();
        Send("onStuffTurnChanged", payload);
        EXPECT_EQ(listeners->calls, std::vector<std::string>{on ? "onStuffTurnChanged(true)"
                                                                : "onStuffTurnChanged(false)"});
        EXPECT_EQ(VostrelCallbackManager::clientData.stuffTurn, on);
        auto status = transport->CallsOf("logEventStatus");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(testing::Text(status[0].args[0]), "stuff_turn_on");
        EXPECT_EQ(testing::Text(status[0].args[1]), on ? "1" : "0");
        EXPECT_EQ(std::get<bool>(status[0].args[2]), true);
    }
}

TEST_F(VostrelCallbackManagerTest, SwitchAndInviteCodeWaitForTheClientListener) {
    // With no listener registered, both values are kept and later handed over by setClientListener
    // itself, without a frame in between.
    Send("onStuffTurnChanged", "True");
    Send("onInviteCode", "ABC");
    // No listener yet: the status event still goes out.
    EXPECT_EQ(transport->CallsOf("logEventStatus").size(), 1u);

    VostrelSDK::getInstance().setClientListener(listeners);
    EXPECT_EQ(listeners->calls,
              (std::vector<std::string>{"onStuffTurnChanged(true)", "onInviteCode(ABC)"}));
    // A second listener gets the same replay.
    auto second = std::make_shared<RecordingListeners>();
    // A replay does not use up the kept values, so a listener that replaces another still learns
    // the current state.
    VostrelSDK::getInstance().setClientListener(second);
    EXPECT_EQ(second->calls, listeners->calls);

    // A message that reaches a listener ends the replay of that value.
    Send("onStuffTurnChanged", "false");
    auto third = std::make_shared<RecordingListeners>();
    VostrelSDK::getInstance().setClientListener(third);
    EXPECT_EQ(third->calls, std::vector<std::string>{"onInviteCode(ABC)"});
}

TEST_F(VostrelCallbackManagerTest, AdvertMessagesReachTheirListeners) {
    auto& sdk = VostrelSDK::getInstance();
    sdk.setBannerAdListener(listeners);
    sdk.setInterstitialAdListener(listeners);
    sdk.setRewardedVideoAdListener(listeners);
    const char* messages[] = {"onBannerShow",
                              "onBannerClicked",
                              "onBannerClose",
                              "onInterstitialAdShow",
                              "onInterstitialAdClicked",
                              "onInterstitialAdClose",
                              "onRewardedVideoAdPlayStart",
                              "onRewardedVideoAdPlayClicked",
                              "onReward",
                              "onRewardedVideoAdClosed"};
    std::vector<std::string> expected;
    platform::LogCapture log;
    for (const char* m : messages) {
        // The message name is also the name of the listener method, so a handler wired to the
        // wrong callback shows up as a different string at that position.
        Send(m, "entry");
        expected.push_back(std::string(m) + "(entry)");
    }
    EXPECT_EQ(listeners->calls, expected);
    EXPECT_TRUE(log.Contains("[VostrelCallbackManager]  onReward...entry"));
}

// The receiver must outlive the scene it was created in, since the plug-in addresses it by node
// name at any time. A rewarded advert that ends after a scene change would otherwise lose its
// reward.
TEST_F(VostrelCallbackManagerTest, ReceiverSurvivesSceneLoads) {
    auto& scenes = platform::scene::SceneManager::Instance();
    scenes.RegisterScene("Login", [](platform::scene::Scene&) {});
    scenes.LoadScene("Login");
    VostrelSDK::getInstance().setRewardedVideoAdListener(listeners);
    Send("onReward", "after-load");
    EXPECT_EQ(listeners->calls, std::vector<std::string>{"onReward(after-load)"});
}

// A missing listener is a normal state: the handler still writes its log line and then has nobody
// to call.
TEST_F(VostrelCallbackManagerTest, MessageWithoutListenerIsOnlyLogged) {
    platform::LogCapture log;
    Send("onReward", "entry");
    Send("onPluginInitSuccess", "");
    EXPECT_TRUE(log.Contains("[VostrelCallbackManager]  onReward...entry"));
    EXPECT_TRUE(log.Contains("[VostrelCallbackManager]  onPluginInitSuccess..."));
}

// The payload becomes the message unchanged, while the code does not come from the plug-in at all.
TEST_F(VostrelCallbackManagerTest, InitFailureGivesCode100AndThePluginsText) {
    std::optional<InitFailedResult> failed;
    VostrelCallbackManager::failedCallback = [&](const InitFailedResult& r) { failed = r; };
    Send("onPluginInitFailed", "timeout");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, 100);
    EXPECT_EQ(failed->message, "timeout");
}

// The table is keyed by the id written as text, so id 7 is found under "7". When one payload holds
// the same id twice, the later entry wins: "second" replaces "first". The online_time of
// 5,000,000,000 does not fit in 32 bits and must come through whole.
TEST_F(VostrelCallbackManagerTest, ConfigurationsReplaceByIdAndBadPayloadsChangeNothing) {
    auto& table = VostrelCallbackManager::getPMaxConfig();
    Send("onPMaxConfig", R"([{"id":7,"form":[{"field":"a","name":"first","comment":""}]},)"
                         R"( {"id":7,"form":[{"field":"b","name":"second","comment":"c"}],)"
                         R"(  "condition":{"video":3,"online_time":5000000000}}])");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at("7")->form.at(0).name, "second");
    ASSERT_NE(table.at("7")->condition, nullptr);
    EXPECT_EQ(table.at("7")->condition->online_time, 5'000'000'000);

    // An entry is replaced as a whole and not merged: the new 7 has no form, so the old form is
    // gone. Entry 9 shows that a null condition is accepted and read as no condition.
    Send("onPMaxConfig", R"([{"id":7},{"id":9,"condition":null}])");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.at("7")->form.empty());
    EXPECT_EQ(table.at("9")->condition, nullptr);

    platform::LogCapture log;
    // One fault rejects the whole payload. In the fourth case id 1 is valid, but 2.5 is not an
    // integer, so 1 is not stored either. The value 3000000000 is above 2147483647, the largest
    // 32-bit signed integer; the others have the wrong shape or type.
    const char* bad[] = {"not json",
                         R"({"id":1})",
                         R"([{"id":"1"}])",
                         R"([{"id":1},{"id":2.5}])",
                         R"([{"id":3000000000}])",
                         R"([{"id":1,"form":{}}])"};
    for (const char* payload : bad) {
        SCOPED_TRACE(payload);
        Send("onPMaxConfig", payload);
        EXPECT_EQ(table.size(), 2u);
    }
    // Six payloads give six lines, so each rejection is logged exactly once.
    EXPECT_EQ(log.Count("nothing stored"), 6);
}

// The first three payloads have the expected shape, and a null text field such as "type" does not
// spoil the list. The last three fail on a string id, an object in place of an array, and text
// that is not JSON; the listener hears nothing of them.
TEST_F(VostrelCallbackManagerTest, OrderPayloadsReachThePMaxListenerOnlyWhenTheyParse) {
    VostrelSDK::getInstance().setPMaxListener(listeners);
    Send("onOrderPush", R"({"id":5,"conf_id":124,"currency":"BRL","amount":1.5,"state":"done"})");
    Send("onOrderHistory", R"([{"id":1},{"id":2,"type":null}])");
    Send("onOrderCreateStatus", R"({"status":1,"type":"PIX","conf_id":124,"err":""})");
    Send("onOrderPush", R"({"id":"5"})");
    Send("onOrderHistory", R"({"id":1})");
    Send("onOrderCreateStatus", "]");
    EXPECT_EQ(listeners->calls,
              (std::vector<std::string>{"onPMaxPush(5,done)", "onPMaxHistory(1,2)",
                                        "onCreateStatus(1,PIX,124,)"}));
}

// The largest finite float is about 3.4028e38, so 3.4e38 and -3.4e38 fit while 1e39 and -1e300 do
// not. An amount out of range is not clamped or turned into infinity.
TEST_F(VostrelCallbackManagerTest, AnAmountBeyondTheFloatRangeDropsItsPayload) {
    VostrelSDK::getInstance().setPMaxListener(listeners);
    Send("onOrderPush", R"({"id":5,"amount":1e39,"state":"done"})");
    Send("onOrderPush", R"({"id":6,"amount":-1e300})");
    // The first order is in range, but the second is not, and the list is dropped as a whole.
    Send("onOrderHistory", R"([{"id":1,"amount":3.4e38},{"id":2,"amount":1e39}])");
    Send("onOrderPush", R"({"id":7,"amount":-3.4e38,"state":"done"})");
    EXPECT_EQ(listeners->calls, std::vector<std::string>{"onPMaxPush(7,done)"});
}

TEST_F(VostrelCallbackManagerTest, OlderReceiverHasNoPayoutMessages) {
    platform::scene::SceneManager::Instance().DestroyAll();  // drop the bridge's receiver
    // The other receiver has to go first, because a second one removes itself while one is in
    // place.
    auto receiver = VostrelCallbackAndroid::getCallbackComponent();
    VostrelSDK::getInstance().setRewardedVideoAdListener(listeners);
    // ReceiveMessage is called directly, with no channel or frame, and returns whether the
    // receiver knows the method. This one knows the advert messages but not onPMaxConfig.
    EXPECT_TRUE(receiver->ReceiveMessage("onReward", "e"));
    EXPECT_FALSE(receiver->ReceiveMessage("onPMaxConfig", "[]"));
    EXPECT_EQ(listeners->calls, std::vector<std::string>{"onReward(e)"});
}

TEST_F(VostrelCallbackManagerTest, SecondReceiverRemovesItselfAndWarns) {
    auto first = VostrelCallbackBase::instance();
    ASSERT_NE(first, nullptr);
    platform::LogCapture log;
    VostrelCallbackBase::initCallback();
    EXPECT_EQ(VostrelCallbackBase::instance(), first);
    EXPECT_TRUE(log.Contains("already sits on the node \"VostrelCallbackManager\""));
    // Errors are still reported once, by the one receiver.
    transport->Clear();
    // Two receivers hooked to the log would each send a report, so a count of one shows that the
    // rejected one left no hook behind.
    platform::Log::Error("C");
    EXPECT_EQ(transport->CallsOf("reportError").size(), 1u);
}

// Of the three levels logged here, only the error is sent to Java. The report is the level marker,
// the message, a line break, the stack trace and the end marker; Log::Error brings no trace, so
// the end marker directly follows the break.
TEST_F(VostrelCallbackManagerTest, ErrorEntriesAreReportedWithTheirMarkers) {
    platform::LogCapture log;
    platform::Log::Error("C");
    platform::Log::Warning("W");
    platform::Log::Info("I");
    auto reports = transport->CallsOf("reportError");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args,
              std::vector<platform::plugin::JavaArg>{std::string("ERROR: C\n|->EndReportError")});

    // The hook itself, with a stack trace and an exception entry.
    transport->Clear();
    auto receiver = VostrelCallbackBase::instance();
    receiver->onLogReceivedCallback("C", "T", VostrelLogType::Error);
    receiver->onLogReceivedCallback("E", "at X", VostrelLogType::Exception);
    // The assert entry is not reported, which is why three calls leave two reports.
    receiver->onLogReceivedCallback("A", "", VostrelLogType::Assert);
    reports = transport->CallsOf("reportError");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(testing::Text(reports[0].args[0]), "ERROR: C\nT|->EndReportError");
    EXPECT_EQ(testing::Text(reports[1].args[0]), "EXCEPTION: E\nat X|->EndReportError");
}

TEST_F(VostrelCallbackManagerTest, ErrorsBeforeTheFacadeExistsAreNotReported) {
    auto receiver = VostrelCallbackBase::instance();
    // The receiver is fetched before the facade goes, so the hook can still be called. It must not
    // create a facade just to report, or an error logged early would start the whole bridge.
    VostrelSDK::DestroyForTests();
    receiver->onLogReceivedCallback("C", "T", VostrelLogType::Error);
    EXPECT_TRUE(transport->CallsOf("reportError").empty());
}

// If a failed report were logged as an error, the hook would report that too, fail again, and go
// on without end.
TEST_F(VostrelCallbackManagerTest, FailingReportDoesNotComeBackToTheLog) {
    transport->Fail("reportError");
    platform::LogCapture log;
    platform::Log::Error("C");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);  // the entry itself, nothing about the failed report
}

// The hook runs on whichever thread logs, so reports from eight workers meet the main thread's own
// calls on the same bridge. The workers log 8 x 200 = 1600 errors, and none may be lost or
// doubled.
TEST_F(VostrelCallbackManagerTest, ErrorsFromManyThreadsAreEachReportedOnce) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    platform::LogCapture log;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The worker number is captured by value because the loop changes t while the threads are
        // already running.
        threads.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kPerThread; ++i) {
                platform::Log::Errorf("worker {} failed {}", t, i);
            }
        });
    }
    // The workers spin until this point, so that they start logging together and overlap as much
    // as possible.
    go = true;
    // The main thread keeps using the bridge meanwhile.
    for (int i = 0; i < 200; ++i) {
        VostrelSDK::getInstance().logEvent("stuff_click", true);
    }
    for (auto& th : threads) {
        th.join();
    }
    // Read after the joins, when no worker can still add a report.
    auto reports = transport->CallsOf("reportError");
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kThreads * kPerThread));
    int fromThree = 0;
    for (auto& r : reports) {
        const std::string text = testing::Text(r.args[0]);
        EXPECT_TRUE(text.starts_with("ERROR: worker ")) << text;
        EXPECT_TRUE(text.ends_with("\n|->EndReportError")) << text;
        fromThree += text.starts_with("ERROR: worker 3 ") ? 1 : 0;
    }
    // The total alone could hide one worker's loss behind another's duplicate, so one worker is
    // counted separately.
    EXPECT_EQ(fromThree, kPerThread);
    EXPECT_EQ(transport->CallsOf("logEvent").size(), 200u);
    // Whatever the transport opened for these calls must have been released again, on the worker
    // threads too.
    EXPECT_EQ(transport->released(), transport->opened());
}

}  // namespace
}  // namespace diceboard
