#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "messages/MsgHeader.h"
#include "net/WebSocket.h"
#include "game/GameManager.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard::gametest {

// The game manager's connection to a loopback test server, made on first use, so that
// what the client sends is checked where a real server would see it.
class LoopbackLink {
  public:
    ~LoopbackLink() { Close(); }

    bool connected() const { return server_ != nullptr; }

    diceboard::testing::TestServer& Server() {
        if (server_ == nullptr) {
            server_ = std::make_unique<diceboard::testing::TestServer>();
            auto& gm = GameManager::Instance();
            gm.socket = std::make_shared<WebSocket>(server_->WsUrl());
            gm.socket->Connect();
            EXPECT_TRUE(diceboard::testing::PollUntil(
                [&] { return gm.socket->state() == WebSocket::Open; }));
        }
        return *server_;
    }

    // Closes the connection and waits until the server has seen it end.
    void Close() {
        if (server_ == nullptr) {
            return;
        }
        GameManager::Instance().CloseSocket();
        diceboard::testing::PollUntil([&] { return server_->EndedConnections() == 1; });
        GameManager::Instance().socket = nullptr;
        server_.reset();
    }

    // One client frame as (protocol id, message body).
    static std::pair<std::int64_t, sproto::Bytes> Decode(std::span<const std::uint8_t> frame) {
        sproto::Bytes plain = sproto::Unpack(frame);
        MsgHeader header{std::span<const std::uint8_t>(plain)};
        return {header.msgId(),
                sproto::Bytes(plain.begin() + static_cast<std::ptrdiff_t>(header.decodeSize()),
                              plain.end())};
    }

  private:
    std::unique_ptr<diceboard::testing::TestServer> server_;
};

}  // namespace diceboard::gametest
