#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "sproto/SprotoRecord.h"

namespace diceboard {

namespace platform::websocket {
class WebSocketClient;
}

// The connection to the game server: one object per connection attempt, never
// reopened. Every outgoing message is one binary frame; every incoming binary
// frame is decoded and handed to the event bus under its protocol id. Main
// thread only; notifications arrive from the event loop between frames.
class WebSocket {
  public:
    enum ReadyState : int { Connecting = 0, Open = 1, Closing = 2, Closed = 3, Unknown = 4 };

    // Creates the platform client for `address` (a ws:// or wss:// URL) and
    // subscribes to it; does not connect. A malformed address fails at Connect()
    // through OnError.
    explicit WebSocket(std::string address);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    std::function<void()> OnOpen;
    std::function<void(std::uint16_t code, const std::string& reason)> OnClose;
    std::function<void(const std::string& error)> OnError;

    std::unique_ptr<platform::websocket::WebSocketClient> socket;

    // Starts opening; the outcome arrives through OnOpen or OnError.
    void Connect();
    // False when the client is missing or already closed; otherwise starts closing.
    bool Close();
    // One frame for the message, handed to the client; dropped there unless open.
    void SendProto(const sproto::SprotoRecord& message);
    // The frame writer.
    sproto::Bytes PackSproto(const sproto::SprotoRecord& message) const;
    // The platform client's state; Unknown without a client.
    ReadyState state() const;

    void Socket_OnOpen();
    void Socket_OnClose(std::uint16_t code, const std::string& reason);
    void Socket_OnError(const std::string& text);
    // The frame reader. A frame that does not decode throws sproto::DecodeError,
    // which the platform client logs; the connection stays open.
    void Socket_OnMessage(std::span<const std::uint8_t> bytes);
};

}  // namespace diceboard
