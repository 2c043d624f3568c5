#include "net/WebSocket.h"

#include "net/Frame.h"
#include "platform/core/Log.h"
#include "platform/websocket/WebSocketClient.h"
#include "shell/EventManager.h"

namespace diceboard {

using platform::Log;

WebSocket::WebSocket(std::string address)
    : socket(std::make_unique<platform::websocket::WebSocketClient>(std::move(address))) {
    // The client is owned here, and it drops its notifications when destroyed,
    // so `this` outlives every call below. Text messages carry nothing for us.
    socket->on_open = [this] { Socket_OnOpen(); };
    socket->on_close = [this](std::uint16_t code, const std::string& reason) {
        Socket_OnClose(code, reason);
    };
    socket->on_binary = [this](std::span<const std::uint8_t> bytes) { Socket_OnMessage(bytes); };
    socket->on_error = [this](const std::string& text) { Socket_OnError(text); };
}

WebSocket::~WebSocket() = default;

void WebSocket::Connect() {
    if (socket) {
        socket->Connect();
    }
}

bool WebSocket::Close() {
    if (!socket || socket->State() == platform::websocket::Closed) {
        return false;
    }
    socket->Close();
    return true;
}

void WebSocket::SendProto(const sproto::SprotoRecord& message) {
    if (socket) {
        socket->Send(PackSproto(message));
    }
}

sproto::Bytes WebSocket::PackSproto(const sproto::SprotoRecord& message) const {
    return diceboard::PackSproto(message);
}

WebSocket::ReadyState WebSocket::state() const {
    return socket ? static_cast<ReadyState>(socket->State()) : Unknown;
}

// Each notification runs from a copy: the owner may drop this connection from
// inside it (the game manager does on a lost connection).
void WebSocket::Socket_OnOpen() {
    if (auto handler = OnOpen) {
        handler();
    }
}

void WebSocket::Socket_OnClose(std::uint16_t code, const std::string& reason) {
    Log::Error("Socket_OnClose");
    if (auto handler = OnClose) {
        handler(code, reason);
    }
}

void WebSocket::Socket_OnError(const std::string& text) {
    Log::Errorf("Error: {0}\n", text);
    if (auto handler = OnError) {
        handler(text);
    }
}

void WebSocket::Socket_OnMessage(std::span<const std::uint8_t> bytes) {
    Frame frame = ReadFrame(bytes);
    EventManager& bus = EventManager::Instance();
    if (bus.ContainsProtoListener(frame.msgId)) {
        bus.TriggerProto(frame.msgId, frame.message);
    } else {
        Log::Warningf("TriggerProto Error: ProtoId {0}, No Listeners", frame.msgId);
    }
}

}  // namespace diceboard
