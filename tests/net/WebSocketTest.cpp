/*
 * Runs the WebSocket client against a scripted TestServer and checks what reaches the owner's
 * handlers, the EventManager and the log. A test gives the server its script, connects, and then
 * polls until the wanted result or an ending shows up; the asserts after that explain which of the
 * two it was. Binary frames from the server are decoded and handed to the listeners registered for
 * their protocol id, which file them in the fixture. The EventManager is a single shared instance,
 * so the fixture empties it before and after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "common/Hex.h"
#include "messages/FRAME.h"
#include "messages/MsgHeader.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "platform/core/Log.h"
#include "platform/http/TlsSettings.h"
#include "platform/websocket/WebSocketClient.h"
#include "shell/EventManager.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard {
namespace {

using platform::LogLevel;
using testing::ByteString;
using ::testing::ElementsAre;
using testing::FromHex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::PollIdle;
using testing::PollUntil;
using testing::TestServer;
using testing::WsScript;

const char* kHeartBeat = "0d 01 a2 0f";              // FRAME_CS_HEART_BEAT_PROTO
const char* kHeartBeatAnswer = "5d 01 a4 0f 01 10";  // FRAME_SC_HEART_BEAT_PROTO, tick 7
const char* kGarbage = "ff 03 de ad";                // a dense run cut short

// A connection to the test server with what its owner and the bus heard.
class WebSocketTest : public ::testing::Test {
  protected:
    // The listeners capture this fixture, so they have to leave the shared EventManager before the
    // fixture is destroyed. Clearing it beforehand as well keeps entries from elsewhere out of the
    // counts.
    void SetUp() override { EventManager::Instance().Dispose(); }
    void TearDown() override { EventManager::Instance().Dispose(); }

    // The handlers are set before Connect() so that no event can slip past them. Tests that put in
    // their own OnOpen afterwards rely on nothing being delivered until they poll; such a
    // replacement also takes over the counting of opened.
    std::unique_ptr<WebSocket> Connect(const TestServer& server) {
        auto socket = std::make_unique<WebSocket>(server.WsUrl("/"));
        socket->OnOpen = [this] { ++opened; };
        socket->OnError = [this](const std::string& e) { errors.push_back(e); };
        socket->OnClose = [this](std::uint16_t code, const std::string& reason) {
            closes.emplace_back(code, reason);
        };
        socket->Connect();
        return socket;
    }

    // Messages are filed under the id they were registered for. The listener is returned because
    // removing it again takes the same listener object.
    ProtoListener Listen(std::int64_t id) {
        ProtoListener listener =
            ProtoListener::Lambda([this, id](std::shared_ptr<sproto::SprotoRecord> message) {
                heard[id].push_back(std::move(message));
            });
        EventManager::Instance().AddProtoListener(id, listener);
        return listener;
    }

    // The second way out of the poll conditions: a connection that fails or closes ends the wait
    // early, and the asserts that follow then show the cause instead of a bare timeout.
    bool Ended() const { return !errors.empty() || !closes.empty(); }

    // Compares level and whole text, so an extra line break or prefix makes a line not match.
    std::vector<platform::LogLine> LinesAt(LogLevel level, std::string_view text) const {
        std::vector<platform::LogLine> out;
        for (const auto& line : log.Lines()) {
            if (line.level == level && line.text == text) {
                out.push_back(line);
            }
        }
        return out;
    }

    platform::LogCapture log;
    int opened = 0;
    std::vector<std::string> errors;
    std::vector<std::pair<std::uint16_t, std::string>> closes;
    // Reading with [] creates an empty list for an id nothing was heard on, so empty() and size()
    // can be asked without a lookup first.
    std::map<std::int64_t, std::vector<std::shared_ptr<sproto::SprotoRecord>>> heard;
};

TEST_F(WebSocketTest, HeartBeatGoesOutAsOneFrameAndItsAnswerReachesTheBus) {
    // The answer once more, with a field at tag 5 this client does not know.
    const sproto::Bytes with_unknown_field =
        sproto::Pack(FromHex("01 00 a4 0f  03 00 10 00 07 00 08 00"));
    TestServer server;
    server.SetScript(WsScript()
                         .Expect(FromHex(kHeartBeat))
                         .Send(FromHex(kHeartBeatAnswer))
                         .Send(with_unknown_field));
    // Registered before connecting, because a frame that finds no listener is dropped and not kept
    // for a later one.
    Listen(2001);
    auto socket = Connect(server);
    EXPECT_EQ(socket->state(), WebSocket::Connecting);
    FRAME_CS_HEART_BEAT_PROTO beat;
    // Sends from inside the handler, the first moment the connection is open. It captures socket
    // by reference, so the pointer must stay in place while polling.
    socket->OnOpen = [&] {
        ++opened;
        socket->SendProto(beat);
    };
    // Two messages are due under one id: the plain answer and the one with the extra field.
    ASSERT_TRUE(PollUntil([&] { return heard[2001].size() == 2 || Ended(); }));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(socket->state(), WebSocket::Open);
    ASSERT_EQ(heard[2001].size(), 2u);
    for (const auto& message : heard[2001]) {
        // The cast shows that the bus delivers the concrete class belonging to the id, not just a
        // generic record.
        auto answer = std::dynamic_pointer_cast<FRAME_SC_HEART_BEAT_PROTO>(message);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->tick(), 7);
    }
    EXPECT_THAT(server.ClientMessages(), ElementsAre(FromHex(kHeartBeat)));
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST_F(WebSocketTest, AMessageClassWithoutAnIdIsSentWithIdZero) {
    TestServer server;
    server.SetScript(WsScript().Expect(
        "a frame whose header carries id 0",
        [](std::span<const std::uint8_t> frame) { return ReadFrame(frame).msgId == 0; }));
    auto socket = Connect(server);
    MsgHeader not_a_message;  // a record without a protocol id
    // This 5 is body data. The header of the frame must still read 0, which shows that the id is
    // taken from the message's class and not from a field that happens to be called msgId.
    not_a_message.set_msgId(5);
    socket->OnOpen = [&] { socket->SendProto(not_a_message); };
    ASSERT_TRUE(PollUntil([&] { return !server.ClientMessages().empty() || Ended(); }));
    EXPECT_THAT(server.ClientMessages(), ElementsAre(PackSproto(not_a_message)));
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST_F(WebSocketTest, FramesWithoutListenersAreDroppedWithAWarningUnlessTheirEntryStays) {
    // An encoded header with nothing after it already serves as a complete frame.
    MsgHeader unknown;  // a frame for id 4242, which has no class and no listener
    unknown.set_msgId(4242);
    FRAME_SC_MESSAGE_PROTO notice;  // 2002: a class, but nobody listens
    notice.set_param("hello");
    MsgHeader notice_header;
    notice_header.set_msgId(2002);
    // Header and body go into the same buffer and are packed together afterwards, since the
    // receiver unpacks a frame as one piece.
    sproto::Bytes notice_frame = notice_header.encode();
    notice.encode(notice_frame);
    notice_frame = sproto::Pack(notice_frame);
    // 2001's listener was added and removed: its entry stays and takes the frame silently.
    EventManager::Instance().RemoveProtoListener(2001, Listen(2001));

    TestServer server;
    server.SetScript(WsScript()
                         .Send(sproto::Pack(unknown.encode()))
                         .Send(notice_frame)
                         .Send(FromHex(kHeartBeatAnswer))
                         .Send(notice_frame));
    auto socket = Connect(server);
    // The second 2002 frame is the last in the script, so its warning means that all four frames
    // have been handled and the counts below are final.
    ASSERT_TRUE(PollUntil([&] {
        return log.Count("TriggerProto Error: ProtoId 2002, No Listeners") == 2 || Ended();
    }));
    EXPECT_EQ(LinesAt(LogLevel::Warning, "TriggerProto Error: ProtoId 4242, No Listeners").size(),
              1u);
    EXPECT_EQ(LinesAt(LogLevel::Warning, "TriggerProto Error: ProtoId 2002, No Listeners").size(),
              2u);
    EXPECT_EQ(log.Count("ProtoId 2001"), 0);
    EXPECT_TRUE(heard[2001].empty());
    EXPECT_EQ(socket->state(), WebSocket::Open);
}

TEST_F(WebSocketTest, AFrameThatDoesNotDecodeIsLoggedAndTheNextOneArrives) {
    // Makes sure that these bytes really throw, so that the log line checked later has a known
    // cause.
    ASSERT_THROW(ReadFrame(FromHex(kGarbage)), sproto::DecodeError);
    TestServer server;
    server.SetScript(WsScript()
                         .Send(FromHex(kGarbage))
                         .SendText("text frames carry nothing")
                         .Send(FromHex(kHeartBeatAnswer)));
    Listen(2001);
    auto socket = Connect(server);
    // The answer is sent last; its arrival shows that neither the broken frame nor the text frame
    // ended the connection.
    ASSERT_TRUE(PollUntil([&] { return !heard[2001].empty() || Ended(); }));
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_TRUE(log.Contains("sproto unpack"));
    EXPECT_EQ(log.Count("TriggerProto Error"), 0) << "the text frame must be ignored";
    EXPECT_EQ(socket->state(), WebSocket::Open);
}

TEST_F(WebSocketTest, ADroppedConnectionReportsTheUnexpectedClose) {
    TestServer server;
    server.SetScript(WsScript().Drop());
    auto socket = Connect(server);
    ASSERT_TRUE(PollUntil([&] { return Ended(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("closed unexpectedly by the remote server"));
    // The message's own line end ends the log line.
    EXPECT_EQ(LinesAt(LogLevel::Error, "Error: " + errors[0]).size(), 1u);
    // A lost connection is reported through OnError alone. An owner that waits for OnClose would
    // not hear of it.
    EXPECT_THAT(closes, IsEmpty());
    EXPECT_EQ(socket->state(), WebSocket::Closed);
    EXPECT_FALSE(socket->Close());
}

TEST_F(WebSocketTest, ServerCloseIsLoggedAndReported) {
    TestServer server;
    server.SetScript(WsScript().Close(1001, "maintenance"));
    auto socket = Connect(server);
    ASSERT_TRUE(PollUntil([&] { return Ended(); }));
    // The counterpart of a drop: an orderly close by the server comes through OnClose with its
    // code and reason and is no error to the owner, although the log line has error level.
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(closes, ElementsAre(std::pair<std::uint16_t, std::string>(1001, "maintenance")));
    EXPECT_EQ(LinesAt(LogLevel::Error, "Socket_OnClose").size(), 1u);
}

TEST_F(WebSocketTest, CloseIsTrueUntilTheConnectionHasClosed) {
    TestServer server;
    auto socket = Connect(server);
    ASSERT_TRUE(PollUntil([&] { return opened == 1 || Ended(); }));
    // Close only starts the closing; the state stays Closing until polling has brought the end of
    // the connection.
    EXPECT_TRUE(socket->Close());
    EXPECT_EQ(socket->state(), WebSocket::Closing);
    ASSERT_TRUE(PollUntil([&] { return Ended(); }));
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(socket->state(), WebSocket::Closed);
    EXPECT_FALSE(socket->Close());
    socket->SendProto(FRAME_CS_HEART_BEAT_PROTO());  // closed: dropped, nothing breaks
    // Gives late events the chance to run, so that a second OnClose would be counted.
    PollIdle();
    EXPECT_EQ(closes.size(), 1u);

    socket->socket.reset();
    EXPECT_FALSE(socket->Close()) << "no client";
    EXPECT_EQ(socket->state(), WebSocket::Unknown);
}

TEST_F(WebSocketTest, AnOwnerMayDropTheConnectionFromItsErrorHandler) {
    TestServer server;
    server.SetScript(WsScript().Drop());
    auto socket = std::make_unique<WebSocket>(server.WsUrl("/"));
    std::string error;
    // The handler destroys the WebSocket that is calling it. The text is copied first because e
    // may belong to that object, and nothing captured may be used after the reset, since the
    // handler itself is stored there.
    socket->OnError = [&](const std::string& e) {
        error = e;
        socket.reset();  // as the game manager's lost-connection handling does
    };
    socket->Connect();
    ASSERT_TRUE(PollUntil([&] { return !error.empty(); }));
    EXPECT_EQ(socket, nullptr);
    // Runs whatever is still queued now that the object is gone.
    PollIdle();
}

TEST_F(WebSocketTest, WssTrustsOnlyVerifiedServers) {
    struct Case {
        TestServer::Tls tls;
        bool opens;
    };
    const Case cases[] = {{TestServer::Tls::Trusted, true}, {TestServer::Tls::Untrusted, false}};
    // Set before the first connection and taken back after the loop, so that later tests do not
    // inherit the extra authority.
    platform::http::TlsSettings::SetExtraCaFile(TestServer::TrustedCaFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tls));
        // Both rounds share the fixture, so what the first one collected has to go before the
        // second is judged.
        opened = 0;
        errors.clear();
        heard.clear();
        TestServer server(c.tls);
        server.SetScript(WsScript().Expect(FromHex(kHeartBeat)).Send(FromHex(kHeartBeatAnswer)));
        Listen(2001);
        auto socket = Connect(server);
        socket->OnOpen = [&] {
            ++opened;
            socket->SendProto(FRAME_CS_HEART_BEAT_PROTO());
        };
        ASSERT_TRUE(PollUntil([&] { return !heard[2001].empty() || Ended(); }));
        if (c.opens) {
            EXPECT_THAT(errors, IsEmpty());
            EXPECT_EQ(heard[2001].size(), 1u);
        } else {
            // The refusal comes before OnOpen, so no heartbeat is sent over an unverified
            // connection.
            EXPECT_EQ(opened, 0);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], HasSubstr("certificate verify failed"));
        }
        // Each round calls Listen(2001) again; without this the listeners would add up and a
        // message would be heard twice.
        EventManager::Instance().Dispose();
    }
    platform::http::TlsSettings::SetExtraCaFile({});
}

}  // namespace
}  // namespace diceboard
