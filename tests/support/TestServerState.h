#pragma once

// Internal to the test server: its shared state and the per-stream serving code.
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestServer.h"

namespace diceboard::testing {

// One accepted TCP connection. Its socket is closed by its own thread; the
// server's destructor only shuts it down, under the lock, while it is open.
struct ServerConnection {
    using Time = std::chrono::steady_clock::time_point;

    std::mutex mutex;
    int fd = -1;
    bool open = true;
    std::thread thread;
    Time last_received;             // accepted, or the last complete request or message read
    std::atomic<bool> done{false};  // its thread has nothing left to do but end

    void Received(Time now) {
        std::lock_guard lock(mutex);
        last_received = now;
    }
    // Cuts it when it has received nothing for `limit`; whether it did.
    bool CutIfIdle(Time now, std::chrono::milliseconds limit) {
        std::lock_guard lock(mutex);
        if (!open || now - last_received <= limit) {
            return false;
        }
        ::shutdown(fd, SHUT_RDWR);
        open = false;  // its thread still closes the socket; once is enough here
        return true;
    }

    void Close(boost::asio::ip::tcp::socket& socket) {
        std::lock_guard lock(mutex);
        open = false;
        boost::system::error_code ignored;
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }
    void Cut() {
        std::lock_guard lock(mutex);
        if (open) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
};

struct TestServer::State {
    State(Tls kind, TestServerOptions opts) : tls(kind), options(std::move(opts)), acceptor(io) {}

    Tls tls;
    const TestServerOptions options;
    boost::asio::io_context io;  // never run: the server uses blocking calls on its threads
    boost::asio::ip::tcp::acceptor acceptor;
    std::unique_ptr<boost::asio::ssl::context> ssl;
    std::uint16_t port = 0;
    std::thread accept_thread;
    std::thread idle_thread;  // cuts idle connections, when the options time them out
    std::condition_variable idle_wake;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, TestHttpHandler> routes;
    std::shared_ptr<const WsScript> script = std::make_shared<WsScript>();
    std::vector<TestHttpRequest> requests;
    std::vector<ByteString> messages;
    bool keep_messages = true;
    std::vector<std::string> failures;
    int ws_connections = 0;
    int ended = 0;
    std::vector<std::shared_ptr<ServerConnection>> connections;

    std::chrono::steady_clock::time_point Now() const {
        return options.clock ? options.clock() : std::chrono::steady_clock::now();
    }
    void Log(const std::string& line) const {
        if (options.log) {
            options.log(line);
        }
    }
    void Fail(std::string line) {
        if (!options.keep_records) {
            Log(line);
            return;
        }
        std::lock_guard lock(mutex);
        failures.push_back(std::move(line));
    }
    void Record(TestHttpRequest request) {
        std::lock_guard lock(mutex);
        if (options.keep_records) {
            requests.push_back(std::move(request));
        }
    }
};

// Whether a Host header (`authority`: "127.0.0.1:8080") names this server by a loopback
// name: 127.0.0.1, localhost or [::1], with `port`, which may be left out only when it is
// `default_port`.
bool LoopbackAuthority(std::string_view authority, std::uint16_t port, std::uint16_t default_port);
// Whether a WebSocket upgrade's Origin header is absent (a program, not a web page) or a
// page of this server: http or https and a loopback authority with `port`.
bool LoopbackOrigin(std::string_view origin, bool present, std::uint16_t port);

// Serve one connection until it ends (each in its own translation unit).
void ServePlain(TestServer::State& state, ServerConnection& connection,
                boost::asio::ip::tcp::socket socket);
void ServeTls(TestServer::State& state, ServerConnection& connection,
              boost::asio::ip::tcp::socket socket);

}  // namespace diceboard::testing
