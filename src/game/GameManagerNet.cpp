// The game manager's connection side: connect and log in, the heartbeat with its miss
// counter, the connection's errors and the lost-connection box.
#include <memory>

#include "messages/FRAME.h"
#include "messages/LOGIN.h"
#include "net/WebSocket.h"
#include "platform/core/Log.h"
#include "game/CommonHelper.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::Log;

void GameManager::ConnectServer(const std::string& openid, const std::string& token,
                                const std::string& platform, std::int32_t cookie) {
    Log::Info("[GameManager] Connect Server: " + ServerAddress);
    if (ServerAddress.empty()) {
        UITips::Instance()->ClickTips(127);
        return;
    }
    CloseSocket();
    auto connection = std::make_shared<WebSocket>(ServerAddress);
    socket = connection;
    // Misses of an earlier connection say nothing about this one.
    _heartbeatSlowTimer = 0;
    _heartbeatTime = 0;
    std::weak_ptr<WebSocket> weak = connection;
    connection->OnOpen = [weak, openid, token, platform, cookie] {
        auto& gm = GameManager::Instance();
        if (auto current = weak.lock(); current && current == gm.socket) {
            // A warning about an earlier attempt says nothing about this connection.
            UITips::Instance()->Withdraw(CommonHelper::GetTips(53));
            LOGIN_CS_PROTO request;
            request.set_openid(openid);
            request.set_cookie(cookie);
            if (cookie == 0) {
                request.set_sid(token);
            }
            request.set_platform(platform);
            gm.openid = openid;
            gm.SendData(request);
        }
    };
    connection->OnError = [weak](const std::string& text) {
        auto& gm = GameManager::Instance();
        if (auto current = weak.lock(); current && current == gm.socket) {
            gm.SocketOnError(text);
        }
    };
    connection->OnClose = [weak](std::uint16_t code, const std::string& reason) {
        if (auto current = weak.lock()) {
            GameManager::Instance().SocketOnClose(current, code, reason);
        }
    };
    connection->Connect();
}

void GameManager::SocketOnClose(const std::shared_ptr<WebSocket>& connection, int code,
                                const std::string& reason) {
    // Closing it ourselves drops the connection first; a close of the current one comes
    // from the server, and the game cannot go on without it.
    if (connection != socket) {
        return;
    }
    Log::Errorf("[GameManager] the server closed the connection: {} {}", code, reason);
    ShowNetClose();
}

void GameManager::HeartBeat() {
    if (socket != nullptr && socket->state() == WebSocket::Open && _heartbeatProto) {
        socket->SendProto(*_heartbeatProto);
    }
}

void GameManager::HeartbeatTick(double gameSeconds) {
    if (socket != nullptr && socket->state() == WebSocket::Closed) {
        // Ended without a word to us: lost all the same.
        Log::Error("[GameManager] the connection has ended");
        ShowNetClose();
        return;
    }
    if (socket == nullptr || socket->state() != WebSocket::Open) {
        return;
    }
    _heartbeatTime += gameSeconds;
    if (_heartbeatTime < _heartbeatInterval) {
        return;
    }
    HeartBeat();
    _heartbeatTime = 0;
    ++_heartbeatSlowTimer;
    if (_heartbeatSlowTimer > _networkErrorMaxTimes) {
        ShowNetClose();
    } else if (_heartbeatSlowTimer == _networkSlowMaxTimes) {
        UITips::Instance()->ClickTips(53);
    }
}

void GameManager::OnHeartbeat(std::shared_ptr<sproto::SprotoRecord> /*message*/) {
    _heartbeatSlowTimer = 0;
}

void GameManager::SocketOnError(const std::string& text) {
    // Every error ends the connection, whatever its words (a read or write error, a
    // frame that breaks the protocol, a time-out): the game cannot go on without it.
    // Over the login window only the time-out's warning shows; its own time-out and
    // retry handle the rest.
    if (text.find("Connection Timed Out") != std::string::npos &&
        PanelManager::Instance().GetFUI("LoginUI") != nullptr) {
        UITips::Instance()->ClickTips(53);
    }
    ShowNetClose();
}

void GameManager::ShowNetClose() {
    if (isNetBox) {
        return;
    }
    CloseSocket();
    // Over the login window its own time-out handles it; a later loss still gets the box.
    if (PanelManager::Instance().GetFUI("LoginUI") != nullptr) {
        return;
    }
    isNetBox = true;
    set_IsOpen(true);
    UIBox::Instance()->Show(
        52, [] { GameManager::Instance().NetComfirmBack(); }, nullptr);
}

void GameManager::CloseSocket() {
    if (socket == nullptr) {
        return;
    }
    Log::Info("[socket] close socket !!!");
    auto closing = std::move(socket);
    socket.reset();
    closing->Close();
}

}  // namespace diceboard
