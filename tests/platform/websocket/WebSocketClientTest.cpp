/*
 * Runs a WebSocketClient against a TestServer that plays the other side from a WsScript, over
 * plain and TLS connections. The client reports only through its four callbacks, which a Recorder
 * turns into lists and counters, and those callbacks arrive while the test polls the event loop.
 * Most tests therefore set a script, build a client, attach the recorder, connect, poll until a
 * condition holds and then check what was recorded and the client's final state. A connection that
 * fails reports one error and no close, while an orderly end reports a close and no error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common/Hex.h"
#include "platform/core/Log.h"
#include "platform/websocket/WebSocketClient.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard::platform::websocket {
namespace {

using diceboard::testing::ByteString;
using diceboard::testing::FromHex;
using diceboard::testing::PollIdle;
using diceboard::testing::PollUntil;
using diceboard::testing::TestServer;
using diceboard::testing::WsScript;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What one client reported, in order of arrival.
struct Recorder {
    int opened = 0;
    std::vector<std::string> errors;
    // Holds the latest close only, because each report overwrites it; the counter below is what
    // shows a repeated one.
    std::optional<std::pair<std::uint16_t, std::string>> closed;
    int closes = 0;
    std::vector<ByteString> binary;
    std::vector<std::string> texts;
    // The one list shared by all four handlers. The relative order of, say, a text and a binary
    // message is lost in the separate vectors and kept here.
    std::vector<std::string> order;

    // Sets all four handlers, replacing any set before. They capture this recorder's address, so
    // it must stay in place and be alive whenever the event loop can deliver something from the
    // client.
    void Attach(WebSocketClient& client) {
        client.on_open = [this] {
            ++opened;
            order.push_back("open");
        };
        client.on_error = [this](const std::string& e) {
            errors.push_back(e);
            order.push_back("error");
        };
        client.on_close = [this](std::uint16_t code, const std::string& reason) {
            closed = {code, reason};
            ++closes;
            order.push_back("close");
        };
        client.on_binary = [this](std::span<const std::uint8_t> bytes) {
            // A span only views the bytes, so they are copied to stay valid after the callback
            // returns.
            binary.emplace_back(bytes.begin(), bytes.end());
            order.push_back("binary");
        };
        client.on_text = [this](const std::string& text) {
            texts.push_back(text);
            order.push_back("text");
        };
    }
    // True after either kind of ending. Waits include it so that a failed connection stops them at
    // once, and the assertions that follow show the recorded error instead of a wait for something
    // that can no longer come.
    bool Ended() const { return !errors.empty() || closed.has_value(); }
};

// Limits connecting to two seconds and leaves the other options at their defaults; the time-out
// test sets its own, shorter limits.
WebSocketOptions Quick() {
    WebSocketOptions options;
    options.connect_timeout = std::chrono::milliseconds(2000);
    return options;
}

TEST(WebSocketClientTest, ExchangesBinaryAndTextMessagesInOrder) {
    TestServer server;
    server.SetScript(WsScript()
                         .Expect(FromHex("0d 01 a2 0f"))
                         .Send(FromHex("5d 01 a4 0f 01 10"))
                         .SendText("ignored by the game")
                         .Send(FromHex("00")));
    WebSocketClient client(server.WsUrl("/"));
    Recorder events;
    events.Attach(client);
    // The state does not tell a client that was never started from one that is under way: it is
    // Connecting both before and after Connect.
    EXPECT_EQ(client.State(), Connecting);
    client.Connect();
    EXPECT_EQ(client.State(), Connecting);
    EXPECT_EQ(events.opened, 0) << "notifications come from the event loop only";
    ASSERT_TRUE(PollUntil([&] { return events.opened == 1 || events.Ended(); }));
    ASSERT_THAT(events.errors, IsEmpty());
    EXPECT_EQ(client.State(), Open);
    client.Send(FromHex("0d 01 a2 0f"));
    // The second binary message is the last thing the script sends, so once it has arrived the
    // text sent before it must be there too.
    ASSERT_TRUE(PollUntil([&] { return events.binary.size() == 2 || events.Ended(); }));
    EXPECT_THAT(events.binary, ElementsAre(FromHex("5d 01 a4 0f 01 10"), FromHex("00")));
    EXPECT_THAT(events.texts, ElementsAre("ignored by the game"));
    // The text keeps its place between the two binary messages although it goes through a
    // different handler.
    EXPECT_THAT(events.order, ElementsAre("open", "binary", "text", "binary"));
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST(WebSocketClientTest, QueuesABurstAndClosesBehindIt) {
    TestServer server;
    WebSocketClient client(server.WsUrl("/"), Quick());
    Recorder events;
    events.Attach(client);
    client.Send(FromHex("01"));  // not open yet: dropped
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return events.opened == 1 || events.Ended(); }));
    std::vector<ByteString> sent;
    // Each of the fifty messages is 1000 bytes filled with its own index, so a lost, repeated or
    // swapped message makes the comparison with the sent list fail.
    for (int i = 0; i < 50; ++i) {
        sent.push_back(ByteString(1000, static_cast<std::uint8_t>(i)));
        client.Send(sent.back());
    }
    // One write in flight at a time, and the close frame only after all of them.
    client.Close(1000, "bye");
    // Close only begins the ending. The state is Closing at once and becomes Closed after the loop
    // has written the queue and finished the close.
    EXPECT_EQ(client.State(), Closing);
    client.Send(FromHex("02"));  // closing: dropped
    ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
    EXPECT_THAT(events.errors, IsEmpty());
    ASSERT_TRUE(events.closed.has_value());
    EXPECT_EQ(events.closed->first, 1000);
    EXPECT_EQ(events.closed->second, "bye");
    EXPECT_EQ(client.State(), Closed);
    // The server may notice the end later than the client does, so its messages are read only
    // after it has counted the connection as ended.
    ASSERT_TRUE(PollUntil([&] { return server.EndedConnections() == 1; }));
    // Exactly the fifty: neither the 01 sent before opening nor the 02 sent while closing is among
    // them.
    EXPECT_EQ(server.ClientMessages(), sent);
    client.Close();  // already closed: nothing more
    // Gives a second close report the chance to arrive. Without this turn of the loop the count
    // could be 1 merely because nothing more had been delivered.
    PollIdle();
    EXPECT_EQ(events.closes, 1);
}

TEST(WebSocketClientTest, ServerCloseReportsItsCodeAndReason) {
    TestServer server;
    // Codes from 4000 to 4999 are left to applications by the WebSocket protocol, so this checks
    // that such a code and its reason reach the handler unchanged.
    server.SetScript(WsScript().Close(4001, "go away"));
    WebSocketClient client(server.WsUrl("/"), Quick());
    Recorder events;
    events.Attach(client);
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
    EXPECT_THAT(events.errors, IsEmpty());
    ASSERT_TRUE(events.closed.has_value());
    EXPECT_EQ(events.closed->first, 4001);
    EXPECT_EQ(events.closed->second, "go away");
    EXPECT_EQ(client.State(), Closed);
}

TEST(WebSocketClientTest, ADroppedConnectionIsAnUnexpectedClose) {
    TestServer server;
    // The message before the drop must still be delivered: the order checked below is open,
    // binary, error.
    server.SetScript(WsScript().Send(FromHex("aa")).Drop());
    WebSocketClient client(server.WsUrl("/"), Quick());
    Recorder events;
    events.Attach(client);
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
    ASSERT_EQ(events.errors.size(), 1u);
    // This phrase marks a connection that was lost, and OtherFailuresUseNeitherPhrase checks that
    // other errors do not contain it.
    EXPECT_THAT(events.errors[0], HasSubstr("closed unexpectedly by the remote server"));
    EXPECT_THAT(events.order, ElementsAre("open", "binary", "error"));
    EXPECT_EQ(client.State(), Closed);
    PollIdle();
    EXPECT_EQ(events.closes, 0) << "an error is not followed by a close";
}

TEST(WebSocketClientTest, AFrameThatBreaksTheProtocolEndsTheConnectionWithAnError) {
    TestServer server;
    struct Case {
        const char* name;
        WsScript script;
        // Given to the client as max_message_size.
        std::size_t limit;
    };
    // Each script first sends aa, so the bad frame meets a connection that is known to work. In c2
    // the bit 0x40 is reserved and must be clear without an extension, and the bytes ff and fe
    // never occur in UTF-8. The size cases go over by a single byte, for example 65 bytes against
    // a limit of 64.
    const Case cases[] = {
        {"a reserved bit set", WsScript().Send(FromHex("aa")).SendRaw(FromHex("c2 01 00")), 64},
        {"a text frame that is not UTF-8",
         WsScript().Send(FromHex("aa")).SendRaw(FromHex("81 02 ff fe")), 64},
        {"a message over the limit", WsScript().Send(FromHex("aa")).Send(ByteString(65, 0x11)), 64},
        {"a message over the default limit",
         WsScript()
             .Send(FromHex("aa"))
             .Send(ByteString(WebSocketOptions{}.max_message_size + 1, 1)),
         WebSocketOptions{}.max_message_size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One server serves all the cases, so its script has to be replaced before the next client
        // connects.
        server.SetScript(c.script);
        WebSocketOptions options = Quick();
        options.max_message_size = c.limit;
        WebSocketClient client(server.WsUrl("/"), options);
        Recorder events;
        events.Attach(client);
        client.Connect();
        ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
        // Only the leading aa is recorded before the error, so nothing of the offending frame or
        // message reaches a handler.
        EXPECT_THAT(events.order, ElementsAre("open", "binary", "error"));
        ASSERT_EQ(events.errors.size(), 1u);
        EXPECT_THAT(events.errors[0], HasSubstr("WebSocket error: "));
        EXPECT_EQ(client.State(), Closed);
        client.Send(FromHex("bb"));  // dropped: the connection is over
        PollIdle();
        EXPECT_EQ(events.closes, 0);
    }
}

TEST(WebSocketClientTest, TimeOutsSayConnectionTimedOut) {
    TestServer server;
    struct Case {
        const char* name;
        WsScript script;
        // Whether the handshake completes, and with it which of the two limits ends the case.
        bool opens;
    };
    const Case cases[] = {
        {"upgrade never answered", WsScript().StallHandshake(), false},
        {"peer stops answering", WsScript().Freeze(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetScript(c.script);
        WebSocketOptions options;
        // The unanswered upgrade runs into the 300 ms for connecting. The frozen peer has already
        // opened, so it runs into the 400 ms of idle time instead. Both must give the same phrase.
        options.connect_timeout = std::chrono::milliseconds(300);
        options.idle_timeout = std::chrono::milliseconds(400);
        WebSocketClient client(server.WsUrl("/"), options);
        Recorder events;
        events.Attach(client);
        client.Connect();
        ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
        EXPECT_EQ(events.opened, c.opens ? 1 : 0);
        ASSERT_EQ(events.errors.size(), 1u);
        EXPECT_THAT(events.errors[0], HasSubstr("Connection Timed Out"));
        EXPECT_EQ(client.State(), Closed);
    }
}

TEST(WebSocketClientTest, OtherFailuresUseNeitherPhrase) {
    std::string refused;
    {
        // The server is destroyed at the end of this block, which leaves a URL whose port no
        // longer accepts connections.
        TestServer gone;
        refused = gone.WsUrl("/");
    }
    struct Case {
        std::string url;
        const char* error;
    };
    // Names under .invalid are reserved and never resolve. The http address is well formed but has
    // the wrong scheme, and it must fail in the same way as text that is no URL.
    const Case cases[] = {
        {refused, "Connection refused"},
        {"ws://nonexistent.invalid/", "could not resolve host"},
        {"http://127.0.0.1/", "invalid WebSocket URL"},
        {"not a url", "invalid WebSocket URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebSocketClient client(c.url, Quick());
        Recorder events;
        events.Attach(client);
        client.Connect();
        // Even a URL that can be rejected without any network traffic must not report from inside
        // Connect; its error comes through the event loop like the others.
        EXPECT_THAT(events.errors, IsEmpty());
        ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
        ASSERT_EQ(events.errors.size(), 1u);
        EXPECT_THAT(events.errors[0], HasSubstr(c.error));
        EXPECT_THAT(events.errors[0], Not(HasSubstr("closed unexpectedly by the remote server")));
        EXPECT_THAT(events.errors[0], Not(HasSubstr("Connection Timed Out")));
        EXPECT_EQ(client.State(), Closed);
    }
}

TEST(WebSocketClientTest, ClosingWhileConnectingOrBeforeReportsAClose) {
    TestServer server;
    server.SetScript(WsScript().StallHandshake());
    // The stalled handshake keeps the first client from opening before Close reaches it. The
    // second client never calls Connect, and its Close must still be reported through the loop.
    for (bool started : {true, false}) {
        SCOPED_TRACE(started ? "connecting" : "never connected");
        WebSocketClient client(server.WsUrl("/"), Quick());
        Recorder events;
        events.Attach(client);
        if (started) {
            client.Connect();
        }
        client.Close(1000, "");
        ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
        EXPECT_EQ(events.opened, 0);
        EXPECT_THAT(events.errors, IsEmpty());
        EXPECT_EQ(events.closes, 1);
        EXPECT_EQ(client.State(), Closed);
    }
}

TEST(WebSocketClientTest, DestroyingAnOpenClientClosesQuietly) {
    TestServer server;
    // Held by pointer so that the client can be destroyed while the server and the recorder live
    // on.
    auto client = std::make_unique<WebSocketClient>(server.WsUrl("/"), Quick());
    Recorder events;
    events.Attach(*client);
    client->Connect();
    ASSERT_TRUE(PollUntil([&] { return events.opened == 1 || events.Ended(); }));
    client->Send(FromHex("01 02"));
    // Comes straight after Send, with no polling between them. The message must still reach the
    // server, as the check of its messages below demands.
    client.reset();
    ASSERT_TRUE(PollUntil([&] { return server.EndedConnections() == 1; }));
    EXPECT_EQ(server.ClientMessages(), std::vector<ByteString>{FromHex("01 02")});
    // A destroyed client must not call its handlers, so neither an error nor a close is recorded
    // although the connection has ended.
    EXPECT_FALSE(events.Ended());
}

TEST(WebSocketClientTest, AHandlerMayDestroyItsClient) {
    TestServer server;
    server.SetScript(WsScript().Drop());
    auto client = std::make_unique<WebSocketClient>(server.WsUrl("/"), Quick());
    bool failed = false;
    client->on_error = [&](const std::string&) {
        // Set before the reset, because destroying the client may also destroy the handler that is
        // running, together with its captured references. The client in turn must not use its own
        // members after this handler returns.
        failed = true;
        client.reset();
    };
    client->Connect();
    ASSERT_TRUE(PollUntil([&] { return failed; }));
    EXPECT_EQ(client, nullptr);
}

TEST(WebSocketClientTest, AThrowingHandlerIsLoggedAndTheConnectionGoesOn) {
    TestServer server;
    server.SetScript(WsScript().Send(FromHex("01")).Send(FromHex("02")));
    WebSocketClient client(server.WsUrl("/"), Quick());
    platform::LogCapture log;
    std::vector<ByteString> got;
    client.on_binary = [&](std::span<const std::uint8_t> bytes) {
        got.emplace_back(bytes.begin(), bytes.end());
        // The message is stored before the throw, so the first one still counts and the wait for
        // two ends only if the second is delivered after the exception.
        if (got.size() == 1) {
            throw std::runtime_error("listener broke");
        }
    };
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_EQ(client.State(), Open);
}

struct TlsCase {
    TestServer::Tls tls;
    // Whether the client is given the test CA file; if not, the default trust settings apply.
    bool trust_test_ca;
    const char* error;  // nullptr: must open
};

TEST(WebSocketClientTest, WssVerifiesTheCertificateAndTheHostName) {
    // The first two rows serve the same kind of certificate and differ only in what the client
    // trusts. In the last row the CA is trusted and the check of the address fails instead.
    const TlsCase cases[] = {
        {TestServer::Tls::Trusted, true, nullptr},
        {TestServer::Tls::Trusted, false, "unable to get local issuer certificate"},
        {TestServer::Tls::Untrusted, true, "unable to get local issuer certificate"},
        {TestServer::Tls::WrongHost, true, "IP address mismatch"},
    };
    for (const TlsCase& c : cases) {
        // Joins both fields in one number: a certificate kind with value 2 and a trusted CA gives
        // 21, without the CA 20.
        SCOPED_TRACE(static_cast<int>(c.tls) * 10 + c.trust_test_ca);
        // The certificate is chosen when the server is built, so each case needs a server of its
        // own.
        TestServer server(c.tls);
        server.SetScript(
            WsScript().Expect(FromHex("0d 01 a2 0f")).Send(FromHex("5d 01 a4 0f 01 10")));
        WebSocketOptions options = Quick();
        if (c.trust_test_ca) {
            options.ca_file = TestServer::TrustedCaFile();
        }
        WebSocketClient client(server.WsUrl("/"), options);
        Recorder events;
        events.Attach(client);
        // Replaces the handler that Attach set, so the count is raised by hand and "open" is not
        // added to the order list. Sending from inside the handler also shows that the client is
        // ready to send by then.
        client.on_open = [&] {
            ++events.opened;
            client.Send(FromHex("0d 01 a2 0f"));
        };
        client.Connect();
        ASSERT_TRUE(PollUntil([&] { return !events.binary.empty() || events.Ended(); }));
        if (c.error == nullptr) {
            EXPECT_THAT(events.errors, IsEmpty());
            EXPECT_THAT(events.binary, ElementsAre(FromHex("5d 01 a4 0f 01 10")));
            EXPECT_THAT(server.Failures(), IsEmpty());
        } else {
            // A failed check must end the attempt before the WebSocket upgrade: the client never
            // opens and the server counts no WebSocket connection.
            EXPECT_EQ(events.opened, 0);
            ASSERT_EQ(events.errors.size(), 1u);
            EXPECT_THAT(events.errors[0], HasSubstr(c.error));
            EXPECT_EQ(server.WebSocketConnections(), 0);
        }
    }
}

TEST(WebSocketClientTest, ADroppedTlsConnectionIsAnUnexpectedClose) {
    TestServer server(TestServer::Tls::Trusted);
    server.SetScript(WsScript().Drop());
    WebSocketOptions options = Quick();
    options.ca_file = TestServer::TrustedCaFile();
    WebSocketClient client(server.WsUrl("/"), options);
    Recorder events;
    events.Attach(client);
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return events.Ended(); }));
    EXPECT_EQ(events.opened, 1);
    ASSERT_EQ(events.errors.size(), 1u);
    // The same phrase as for a dropped plain connection, so the TLS layer's own wording does not
    // replace it.
    EXPECT_THAT(events.errors[0], HasSubstr("closed unexpectedly by the remote server"));
}

}  // namespace
}  // namespace diceboard::platform::websocket
