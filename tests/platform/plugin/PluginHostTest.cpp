/*
 * Checks both directions of the plug-in bridge: static calls going out through PluginHost, and
 * messages coming in through MessageChannel. The outgoing tests put a RecordingTransport in place
 * of the real one, then compare its counts of opened and released class handles with the calls
 * made. The incoming tests bind a Recorder under a name and look at what reaches it, either by
 * Deliver at once or by Send and a later poll of the main loop. Both PluginHost's transport and
 * the channel are shared by the whole process, so the fixtures undo their setup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/app/Io.h"
#include "platform/core/Log.h"
#include "platform/plugin/MessageChannel.h"
#include "platform/plugin/PluginCallError.h"
#include "platform/plugin/PluginHost.h"
#include "platform/plugin/RecordingTransport.h"

namespace diceboard::platform::plugin {
namespace {

using testing::RecordingTransport;

class PluginHostTest : public ::testing::Test {
  protected:
    void SetUp() override { PluginHost::SetTransport(transport); }
    void TearDown() override { PluginHost::SetTransport(nullptr); }

    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
};

TEST(JniSignatureTest, DescribesArgumentsAndResult) {
    struct Case {
        std::vector<JavaArg> args;
        JavaType result;
        const char* signature;
    };
    const Case cases[] = {
        {{}, JavaType::Void, "()V"},
        {{JavaArg(std::string("a"))}, JavaType::Boolean, "(Ljava/lang/String;)Z"},
        {{JavaArg(std::string("a")), JavaArg(std::int32_t{1}), JavaArg(std::int32_t{2}),
          JavaArg(std::int32_t{3}), JavaArg(std::int32_t{4}), JavaArg(true)},
         JavaType::Void,
         "(Ljava/lang/String;IIIIZ)V"},
        {{}, JavaType::String, "()Ljava/lang/String;"},
        {{}, JavaType::Long, "()J"},
        {{}, JavaType::Float, "()F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JniSignature(c.args, c.result), c.signature);
    }
}

TEST_F(PluginHostTest, EachCallOpensAndReleasesItsOwnHandle) {
    transport->Answer("hasRewardedVideoAd", true);
    std::vector<JavaArg> args{JavaArg(std::string("entry"))};
    for (int i = 0; i < 3; ++i) {
        JavaResult r =
            PluginHost::CallStatic("com.example.P", "hasRewardedVideoAd", args, JavaType::Boolean);
        EXPECT_EQ(std::get<bool>(r), true);
        EXPECT_EQ(transport->opened(), i + 1);
        // Checked inside the loop, so a handle kept for reuse or released late would show after
        // the first call.
        EXPECT_EQ(transport->released(), i + 1);
    }
    auto calls = transport->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].className, "com.example.P");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)Z");
}

TEST_F(PluginHostTest, FailedCallReleasesTheHandleAndThrows) {
    transport->Fail("init");
    EXPECT_THROW(PluginHost::CallStatic("C", "init", {}, JavaType::Void), PluginCallError);
    EXPECT_EQ(transport->opened(), 1);
    EXPECT_EQ(transport->released(), 1);
}

TEST_F(PluginHostTest, ResultOfAnotherTypeIsAnError) {
    // The transport answers with a bool where a string is asked for. The host must notice the
    // mismatch itself, and the handle must be released on that path too.
    transport->Answer("countryCode", true);
    EXPECT_THROW(PluginHost::CallStatic("C", "countryCode", {}, JavaType::String), PluginCallError);
    EXPECT_EQ(transport->released(), 1);
}

TEST_F(PluginHostTest, MissingClassOrTransportIsAnError) {
    transport->FailClass();
    EXPECT_THROW(PluginHost::CallStatic("C", "m", {}, JavaType::Void), PluginCallError);
    // The class is still set to fail, but without a transport the call cannot get that far; this
    // is a second, separate way to the same error type.
    PluginHost::SetTransport(nullptr);
    EXPECT_THROW(PluginHost::CallStatic("C", "m", {}, JavaType::Void), PluginCallError);
}

// Gives the channel the three outcomes it has to handle: a message taken (true), a method it does
// not know (false) and a handler that throws.
class Recorder : public MessageReceiver {
  public:
    bool ReceiveMessage(std::string_view method, const std::string& arg) override {
        if (method == "boom") {
            throw std::runtime_error("bad payload");
        }
        if (method != "onReward") {
            return false;
        }
        received.push_back(arg);
        thread = std::this_thread::get_id();
        return true;
    }
    std::vector<std::string> received;
    std::thread::id thread;
};

class MessageChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::IoContext::Main().Poll();  // nothing left over from other tests
        channel.Bind("Receiver", receiver);
    }
    void TearDown() override { channel.Unbind("Receiver", receiver.get()); }

    MessageChannel& channel = MessageChannel::Main();
    std::shared_ptr<Recorder> receiver = std::make_shared<Recorder>();
};

TEST_F(MessageChannelTest, MessageFromAnotherThreadArrivesOnThePollingThread) {
    std::thread sender([&] { channel.Send("Receiver", "onReward", "x"); });
    // Joining first makes sure that Send has finished, so the empty list below means that the
    // message is waiting, not that it was late.
    sender.join();
    EXPECT_TRUE(receiver->received.empty());  // nothing before the loop polls
    app::IoContext::Main().Poll();
    ASSERT_EQ(receiver->received, std::vector<std::string>{"x"});
    EXPECT_EQ(receiver->thread, std::this_thread::get_id());
}

TEST_F(MessageChannelTest, UnknownReceiverMethodOrFailingHandlerIsLoggedAndDropped) {
    LogCapture log;
    // Deliver runs the receiver on the spot, so its result is known without polling. An exception
    // in the handler also ends as false and a log line.
    EXPECT_FALSE(channel.Deliver("Nobody", "onReward", "x"));
    EXPECT_FALSE(channel.Deliver("Receiver", "onNothing", "x"));
    EXPECT_FALSE(channel.Deliver("Receiver", "boom", "x"));
    EXPECT_TRUE(receiver->received.empty());
    EXPECT_TRUE(log.Contains("Nobody"));
    EXPECT_TRUE(log.Contains("onNothing"));
    EXPECT_TRUE(log.Contains("bad payload"));
}

TEST_F(MessageChannelTest, GoneReceiverNoLongerGetsMessages) {
    auto second = std::make_shared<Recorder>();
    channel.Bind("Receiver", second);
    // Two receivers now share the name, and the earlier one gets the message; this is why the
    // second holds just "2" at the end.
    EXPECT_TRUE(channel.Deliver("Receiver", "onReward", "1"));
    // This drops the test's reference. The channel must not keep a receiver alive itself, or the
    // first would go on taking messages.
    receiver.reset();  // the first one goes; the next live one takes over
    EXPECT_TRUE(channel.Deliver("Receiver", "onReward", "2"));
    EXPECT_EQ(second->received, std::vector<std::string>{"2"});
    channel.Unbind("Receiver", second.get());
    EXPECT_FALSE(channel.IsBound("Receiver"));
}

}  // namespace
}  // namespace diceboard::platform::plugin
