#pragma once

// Internal to the test server: its shared state and the per-stream serving code.
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/TestServer.h"

namespace diceboard::testing {

// One accepted TCP connection. Its socket is closed by its own thread; the
// server's destructor only shuts it down, under the lock, while it is open.
struct ServerConnection {
    std::mutex mutex;
    int fd = -1;
    bool open = true;
    std::thread thread;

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
    explicit State(Tls kind) : tls(kind), acceptor(io) {}

    Tls tls;
    boost::asio::io_context io;  // never run: the server uses blocking calls on its threads
    boost::asio::ip::tcp::acceptor acceptor;
    std::unique_ptr<boost::asio::ssl::context> ssl;
    std::uint16_t port = 0;
    std::thread accept_thread;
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

    void Fail(std::string line) {
        std::lock_guard lock(mutex);
        failures.push_back(std::move(line));
    }
};

// Serve one connection until it ends (each in its own translation unit).
void ServePlain(TestServer::State& state, ServerConnection& connection,
                boost::asio::ip::tcp::socket socket);
void ServeTls(TestServer::State& state, ServerConnection& connection,
              boost::asio::ip::tcp::socket socket);

}  // namespace diceboard::testing
