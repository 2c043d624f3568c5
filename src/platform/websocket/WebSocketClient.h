#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace diceboard::platform::websocket {

// Connection states as the client reports them.
enum ReadyState : int { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

struct WebSocketOptions {
    // Resolve, TCP connect, TLS handshake and upgrade together; also bounds the
    // closing handshake. Running out reports "Connection Timed Out".
    std::chrono::milliseconds connect_timeout{10000};
    // Zero: none. Otherwise the connection pings when idle and fails with
    // "Connection Timed Out" when nothing at all arrives for this long.
    std::chrono::milliseconds idle_timeout{0};
    // The largest message taken; a longer one is a protocol error that ends the
    // connection (on_error), as a frame that breaks the protocol does.
    std::size_t max_message_size = 1024 * 1024;
    // A CA trusted besides the system store (wss://); empty for
    // http::TlsSettings::ExtraCaFile().
    std::string ca_file;
};

// WebSocket client (ws:// and wss://) on the main event loop. Notifications run
// on the main thread from IoContext::Main().Poll(), never from inside a call
// on the client. Only messages sent while Open go out; they leave in order.
//
// Errors: an open connection dropped without a close frame reports an error
// containing "closed unexpectedly by the remote server"; a connect, handshake or
// idle time-out one containing "Connection Timed Out"; a frame that breaks the
// protocol (reserved bits, a text frame that is not UTF-8, a message over
// max_message_size) one starting "WebSocket error: ", after which the connection is
// closed. After an error no close notification follows and the state is Closed.
// Destroying the client drops its notifications; an open connection is then closed in
// the background.
class WebSocketClient {
  public:
    explicit WebSocketClient(std::string url, WebSocketOptions options = {});
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Starts opening; the outcome arrives through on_open or on_error. Once only.
    void Connect();
    // Queues one binary message; dropped unless the connection is Open.
    void Send(std::vector<std::uint8_t> bytes);
    // Starts the closing handshake (or abandons a connection still opening);
    // on_close follows. Does nothing once Closed.
    void Close(std::uint16_t code = 1000, std::string reason = {});

    ReadyState State() const;
    const std::string& Url() const { return url_; }

    std::function<void()> on_open;
    std::function<void(std::uint16_t code, const std::string& reason)> on_close;
    std::function<void(const std::string& error)> on_error;
    std::function<void(std::span<const std::uint8_t> bytes)> on_binary;
    std::function<void(const std::string& text)> on_text;

    struct Shared;
    class Session;

  private:
    std::string url_;
    WebSocketOptions options_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Session> session_;
};

}  // namespace diceboard::platform::websocket
