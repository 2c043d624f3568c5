#pragma once

// Platform-internal: what a client shares with its connection. Boost-free, so
// WebSocketClient.cpp stays light; each stream kind lives in its own translation unit.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/http/Url.h"
#include "platform/websocket/WebSocketClient.h"

namespace diceboard::platform::websocket {

// Outlives the client while a connection still has work in flight. `owner`
// is cleared when the client goes, so late completions notify nobody.
struct WebSocketClient::Shared {
    WebSocketClient* owner = nullptr;
    ReadyState state = Connecting;

    // Each runs the owner's notification, if any; a failing handler is logged.
    void Opened();
    void Closed(std::uint16_t code, const std::string& reason);
    void Failed(const std::string& error);
    void Binary(std::span<const std::uint8_t> bytes);
    void Text(const std::string& text);
};

// One connection attempt, driven by completions on the main event loop.
class WebSocketClient::Session {
  public:
    virtual ~Session() = default;
    virtual void Start() = 0;
    virtual void Send(std::vector<std::uint8_t> bytes) = 0;
    virtual void Close(std::uint16_t code, std::string reason) = 0;
    // The client is gone: finish opening or closing quietly in the background.
    virtual void Abandon() = 0;
};

std::shared_ptr<WebSocketClient::Session> MakePlainSession(
    const http::Url& url, const WebSocketOptions& options,
    std::shared_ptr<WebSocketClient::Shared> shared);
// Throws std::exception when the TLS context cannot be made (a bad CA file).
std::shared_ptr<WebSocketClient::Session> MakeTlsSession(
    const http::Url& url, const WebSocketOptions& options,
    std::shared_ptr<WebSocketClient::Shared> shared);

}  // namespace diceboard::platform::websocket
