// The dev server's listener over loopback, set up as its program sets it up: it answers
// only requests that name it by a loopback name, takes WebSocket upgrades only from no page
// or its own, keeps no record of what it received, and cuts a peer that stops talking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServingOptions.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard::devserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using diceboard::testing::ByteString;
using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;
using diceboard::testing::TestServer;
using diceboard::testing::WsScript;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ServingTest : public ::testing::Test {
  protected:
    ServingTest() {
        auto options = ServingOptions([this](const std::string& line) {
            std::lock_guard lock(mutex);
            logLines.push_back(line);
        });
        options.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.load()));
        };
        server.emplace(TestServer::Tls::None, 0, std::move(options));
        server->Route("GET", "/jump_version.json", [](const TestHttpRequest&) {
            return TestHttpReply{200, "{}", "application/json"};
        });
        server->Route("POST", "/api/jump_active", [](const TestHttpRequest&) {
            return TestHttpReply{200, "{}", "application/json"};
        });
        server->SetScript(WsScript().ThenAnswer([](std::span<const std::uint8_t> frame) {
            return std::vector<ByteString>{ByteString(frame.begin(), frame.end())};
        }));
        port = server->Port();
    }

    std::string Authority() const { return "127.0.0.1:" + std::to_string(port); }

    tcp::socket Connect() {
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        return socket;
    }

    // The status of one request on `socket`, or nothing when the server ends the
    // connection instead of answering.
    std::optional<unsigned> Ask(tcp::socket& socket, http::verb verb,
                                std::optional<std::string> host, std::string body = {}) {
        http::request<http::string_body> request{verb, "/jump_version.json", 11};
        if (verb == http::verb::post) {
            request.target("/api/jump_active");
        }
        if (host) {
            request.set(http::field::host, *host);
        }
        request.body() = std::move(body);
        request.prepare_payload();
        boost::system::error_code ec;
        http::write(socket, request, ec);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response, ec);
        if (ec) {
            return std::nullopt;
        }
        return response.result_int();
    }
    std::optional<unsigned> Get(std::optional<std::string> host) {
        tcp::socket socket = Connect();
        return Ask(socket, http::verb::get, std::move(host));
    }

    // A WebSocket upgrade with this Origin (none when empty); whether it was taken.
    bool Upgrade(websocket::stream<tcp::socket>& ws, std::optional<std::string> origin) {
        ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        ws.set_option(websocket::stream_base::decorator([origin](websocket::request_type& r) {
            if (origin) {
                r.set(http::field::origin, *origin);
            }
        }));
        boost::system::error_code ec;
        ws.handshake(Authority(), "/", ec);
        return !ec;
    }

    // Whether the server has ended the connection of `fd`: its end of the stream shows
    // within the safety limit (a peer that keeps it open leaves it unread).
    static bool Ended(int fd) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) != 1) {
            return false;
        }
        char byte = 0;
        return ::recv(fd, &byte, 1, MSG_PEEK) <= 0;
    }

    std::vector<std::string> Log() {
        std::lock_guard lock(mutex);
        return logLines;
    }

    asio::io_context io;
    std::atomic<std::int64_t> seconds{1000};
    std::mutex mutex;
    std::vector<std::string> logLines;
    std::optional<TestServer> server;
    std::uint16_t port = 0;
};

TEST_F(ServingTest, OnlyARequestThatNamesTheServerByALoopbackNameIsAnswered) {
    const std::string p = std::to_string(port);
    const std::string other = std::to_string(port == 65535 ? 1 : port + 1);
    struct Case {
        std::optional<std::string> host;
        std::optional<unsigned> status;
    };
    const Case cases[] = {
        {"127.0.0.1:" + p, 200},
        {"localhost:" + p, 200},
        {"LocalHost:" + p, 200},
        {"[::1]:" + p, 200},
        // A page that reached the port through a name of its own (DNS rebinding).
        {"rebind.example:" + p, 403},
        {"rebind.example", 403},
        {"127.0.0.1.rebind.example:" + p, 403},
        {"localhost.:" + p, 403},
        {"127.0.0.1:" + other, 403},
        {"127.0.0.1", 403},  // port 80, which is not this server's
        {"127.0.0.1:" + p + "@rebind.example", 403},
        {"127.0.0.1:+" + p, 403},
        {"[::1]x:" + p, 403},
        {"", 403},
        {std::nullopt, 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.value_or("(no Host header)"));
        EXPECT_EQ(Get(c.host), c.status);
    }
    // The same holds for the WebSocket's upgrade.
    for (const std::string& host :
         {std::string("rebind.example:") + p, std::string("localhost:") + p}) {
        websocket::stream<tcp::socket> ws(io);
        ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        boost::system::error_code ec;
        ws.handshake(host, "/", ec);
        EXPECT_EQ(!ec, host.starts_with("localhost")) << host;
    }
    EXPECT_THAT(Log(), ::testing::Contains(HasSubstr("refused GET /jump_version.json")));
}

TEST_F(ServingTest, AWebSocketIsTakenFromNoPageOrFromAPageOfTheServerItself) {
    const std::string p = std::to_string(port);
    struct Case {
        std::optional<std::string> origin;
        bool taken;
    };
    const Case cases[] = {
        {std::nullopt, true},  // a program such as the client sends none
        {"http://127.0.0.1:" + p, true},
        {"http://localhost:" + p, true},
        {"HTTP://[::1]:" + p, true},
        {"https://localhost:" + p, true},
        {"http://rebind.example:" + p, false},
        {"http://rebind.example", false},
        {"http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1), false},
        {"http://127.0.0.1", false},
        {"null", false},  // a sandboxed page or a local file
        {"", false},
        {"ws://127.0.0.1:" + p, false},
        {"file://", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.value_or("(no Origin header)"));
        websocket::stream<tcp::socket> ws(io);
        ASSERT_EQ(Upgrade(ws, c.origin), c.taken);
        if (c.taken) {
            ws.binary(true);
            const ByteString ping{1, 2, 3};
            ws.write(asio::buffer(ping));
            beast::flat_buffer echo;
            ws.read(echo);
            EXPECT_EQ(echo.size(), ping.size());
            ws.close(websocket::close_code::normal);
        }
    }
}

TEST_F(ServingTest, NothingReceivedIsKeptAndNothingLargeIsRead) {
    tcp::socket socket = Connect();
    EXPECT_EQ(Ask(socket, http::verb::post, Authority(), "step=1&imei=x"), 200u);
    // A body over the limit ends the connection unread.
    tcp::socket big = Connect();
    EXPECT_EQ(Ask(big, http::verb::post, Authority(), std::string(kMessageLimit + 1, 'x')),
              std::nullopt);

    websocket::stream<tcp::socket> ws(io);
    ASSERT_TRUE(Upgrade(ws, std::nullopt));
    ws.binary(true);
    const ByteString frame{9, 8, 7};
    ws.write(asio::buffer(frame));
    beast::flat_buffer echo;
    ws.read(echo);
    // A text message is a script failure, which goes to the log, cut to its bound.
    ws.text(true);
    ws.write(asio::buffer(std::string(100000, 'a')));
    ws.read(echo);
    ws.close(websocket::close_code::normal);
    EXPECT_TRUE(diceboard::testing::PollUntil([&] { return server->EndedConnections() == 1; }));

    EXPECT_THAT(server->Requests(), IsEmpty());
    EXPECT_THAT(server->ClientMessages(), IsEmpty());
    EXPECT_THAT(server->Failures(), IsEmpty());
    EXPECT_THAT(Log(), ::testing::Contains(HasSubstr("where binary was expected")));
    for (const std::string& line : Log()) {
        EXPECT_LT(line.size(), 10000u) << "a line of the log is cut at its bound";
    }
}

// The idle time-out runs on the test's clock; the server's own sweep would do what
// CutIdleConnections() does at the same time.
TEST_F(ServingTest, AConnectionThatReceivesNothingCompleteForAMinuteIsCut) {
    const std::int64_t limit = kIdleTimeout.count();
    tcp::socket silent = Connect();
    tcp::socket keptAlive = Connect();
    tcp::socket trickling = Connect();
    asio::write(trickling, asio::buffer(std::string("GET /jump_version.json HT")));
    websocket::stream<tcp::socket> ws(io);
    ASSERT_TRUE(Upgrade(ws, std::nullopt));
    ws.binary(true);
    const ByteString frame{1};
    beast::flat_buffer echo;

    seconds += limit - 1;
    server->CutIdleConnections();
    EXPECT_EQ(Ask(keptAlive, http::verb::get, Authority()), 200u);
    ws.write(asio::buffer(frame));
    ws.read(echo);
    // More bytes of a request that never ends do not count as talking.
    asio::write(trickling, asio::buffer(std::string("TP/1.1\r\n")));

    seconds += 2;
    server->CutIdleConnections();
    EXPECT_TRUE(Ended(silent.native_handle()));
    EXPECT_TRUE(Ended(trickling.native_handle()));
    // The two that were answered a moment ago go on.
    EXPECT_EQ(Ask(keptAlive, http::verb::get, Authority()), 200u);
    ws.write(asio::buffer(frame));
    ws.read(echo);

    seconds += limit + 1;
    server->CutIdleConnections();
    EXPECT_TRUE(Ended(keptAlive.native_handle()));
    EXPECT_TRUE(Ended(ws.next_layer().native_handle()));
    EXPECT_TRUE(diceboard::testing::PollUntil([&] { return server->EndedConnections() == 1; }));
    EXPECT_THAT(Log(), ::testing::Contains(HasSubstr("cut a connection idle for more than")));
}

// The memory mappings of this process: a thread that has ended but was never joined
// keeps its stack mapped.
int Mappings() {
    std::ifstream maps("/proc/self/maps");
    int lines = 0;
    for (std::string line; std::getline(maps, line);) {
        ++lines;
    }
    return lines;
}

TEST_F(ServingTest, TheThreadsOfEndedConnectionsAreNotHeld) {
    auto serveOne = [&] {
        tcp::socket socket = Connect();
        http::request<http::string_body> request{http::verb::get, "/jump_version.json", 11};
        request.set(http::field::host, Authority());
        request.keep_alive(false);
        http::write(socket, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response);
        EXPECT_TRUE(Ended(socket.native_handle()));
    };
    for (int i = 0; i < 5; ++i) {  // the mappings a first connection makes once
        serveOne();
    }
    const int before = Mappings();
    for (int i = 0; i < 60; ++i) {
        serveOne();
    }
    // Each held thread would keep two (its stack and the guard page below it).
    EXPECT_LT(Mappings() - before, 30);
}

}  // namespace
}  // namespace diceboard::devserver
