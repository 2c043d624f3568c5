// The game manager's connection side: connect and log in, the heartbeat with its miss
// counter, the connection's errors and the lost-connection box.
#include <memory>
#include <utility>

#include "messages/FRAME.h"
#include "messages/LOGIN.h"
#include "net/WebSocket.h"
#include "platform/core/Log.h"
#include "game/CommonHelper.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/passing/UIWaitPassing.h"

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
    // Misses of an earlier connection say nothing about this one; until its login's
    // answer the login window watches it.
    _heartbeatSlowTimer = 0;
    _heartbeatTime = 0;
    beatsUnanswered_ = 0;
    loginAccepted_ = false;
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
        ++beatsUnanswered_;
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
    // A server that answers, but ever later, resets the count with each answer; the beat
    // it has left waiting longest is as lost as one of a silent server.
    if (_heartbeatSlowTimer > _networkErrorMaxTimes || beatsUnanswered_ > _networkErrorMaxTimes) {
        ShowNetClose();
    } else if (_heartbeatSlowTimer == _networkSlowMaxTimes) {
        UITips::Instance()->ClickTips(53);
    }
}

void GameManager::OnHeartbeat(std::shared_ptr<sproto::SprotoRecord> /*message*/) {
    _heartbeatSlowTimer = 0;
    // An answer no beat asked for lends no credit to later beats.
    if (beatsUnanswered_ > 0) {
        --beatsUnanswered_;
    }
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
    // Until its login's answer the login window's own time-out and retry tell the player;
    // a later loss still gets the box.
    if (!loginAccepted_ && PanelManager::Instance().GetFUI("LoginUI") != nullptr) {
        return;
    }
    isNetBox = true;
    if (mainLoading_) {
        // A box opened now would go with the login scene; it opens on the main screen.
        netBoxWaits_ = true;
        return;
    }
    OpenNetBox();
}

void GameManager::OpenNetBox() {
    // The automatic login's curtain waits for a main screen that is not coming; while it
    // stands, it keeps the input locked.
    auto passing = PanelManager::Instance().GetFUI("Passing");
    if (std::dynamic_pointer_cast<UIWaitPassing>(passing) != nullptr && !transitionUnLock) {
        PanelManager::Instance().Remove(passing);
    }
    set_IsOpen(true);
    UIBox::Instance()->Show(
        52, [] { GameManager::Instance().NetComfirmBack(); }, nullptr);
}

void GameManager::OnLoginAccepted() {
    loginAccepted_ = true;
}

void GameManager::MainSceneLoaded() {
    mainLoading_ = false;
    if (std::exchange(netBoxWaits_, false)) {
        OpenNetBox();
    }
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
