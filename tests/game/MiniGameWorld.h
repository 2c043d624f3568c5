#pragma once

// The mini-games' world: the reward windows' world with the Slot and Gameroom packages,
// the sample strip table, the mini-game manager and its reward flow, and a real
// connection to a loopback test server that answers each request kind with the messages
// queued for it, in order, as the game server would.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "QueuedAnswers.h"
#include "RewardWorld.h"
#include "game/board/PlayEventManager.h"
#include "game/board/RewardFlow.h"
#include "messages/ACTIVE.h"
#include "messages/MsgHeader.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "platform/uikit/UIPackage.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "views/Gameroom/FUIGameroom.h"
#include "views/Slot/FUISlot.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/minigames/UIGameroom.h"
#include "windows/minigames/UISlot.h"

namespace diceboard::gametest {

// One client message the server got: its protocol id and body.
struct MiniGameFrame {
    std::int64_t id = 0;
    sproto::Bytes body;
    template <class T>
    T As() const {
        return T(std::span<const std::uint8_t>(body));
    }
};

inline MiniGameFrame DecodeClientFrame(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    MsgHeader header{std::span<const std::uint8_t>(plain)};
    return {header.msgId(),
            sproto::Bytes(plain.begin() + static_cast<std::ptrdiff_t>(header.decodeSize()),
                          plain.end())};
}

inline TigerListDB StripRow(int id, int one, int two, int three) {
    TigerListDB row;
    row.set_id(id);
    row.set_list_1(one);
    row.set_list_2(two);
    row.set_list_3(three);
    return row;
}

inline ACTIVE_SC_TIGER_PROTO Reels(int one, int two, int three) {
    ACTIVE_SC_TIGER_PROTO reels;
    reels.set_one(one);
    reels.set_two(two);
    reels.set_three(three);
    return reels;
}

inline ACTIVE_SC_EXPECT_MONEY_PROTO PreviewOf(int mold, int add) {
    ACTIVE_SC_EXPECT_MONEY_PROTO preview;
    preview.set_mold(mold);
    preview.set_add(add);
    return preview;
}

class MiniGameWorld : public RewardWorld {
  protected:
    // The strips of the sample table: reel 1 runs 1..8 then 1, 2.
    static std::vector<TigerListDB> SampleStrips() {
        return {StripRow(1, 1, 3, 5), StripRow(2, 2, 7, 1), StripRow(3, 3, 1, 8),
                StripRow(4, 4, 5, 2), StripRow(5, 5, 8, 6), StripRow(6, 6, 2, 3),
                StripRow(7, 7, 4, 7), StripRow(8, 8, 6, 4), StripRow(9, 1, 3, 5),
                StripRow(10, 2, 1, 1)};
    }

    MiniGameWorld() {
        for (const char* package : {"Slot", "Gameroom"}) {
            const auto from = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package;
            std::filesystem::create_directories(root_ / "Assets/Res/UI" / package);
            std::filesystem::copy(from, root_ / "Assets/Res/UI" / package,
                                  std::filesystem::copy_options::recursive);
            UIPackageManager::Instance().RemovePackage(package);
            EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(
                          from / (std::string(package) + "_fui.bytes")),
                      nullptr)
                << package;
        }
        Tips({{37, "How to play"}, {38, "Three of a kind wins."}, {128, "No video right now."}});
        Write<TigerListDBWrap>("TigerListDB", SampleStrips());
        PlayEventManager::Instance().Init();

        server.SetScript(diceboard::testing::WsScript().ThenAnswer(
            [answers = answers](std::span<const std::uint8_t> bytes) {
                return answers->Answer(bytes);
            }));
        auto& gm = GameManager::Instance();
        gm.socket = std::make_shared<WebSocket>(server.WsUrl());
        gm.socket->Connect();
        EXPECT_TRUE(
            diceboard::testing::PollUntil([&] { return gm.socket->state() == WebSocket::Open; }));
    }

    ~MiniGameWorld() override {
        PanelManager::Instance().Dispose();
        GameManager::Instance().CloseSocket();
        diceboard::testing::PollUntil([&] { return server.EndedConnections() == 1; });
        GameManager::Instance().socket = nullptr;
        for (const char* package : {"Slot", "Gameroom"}) {
            UIPackageManager::Instance().RemovePackage(package);
        }
    }

    static std::shared_ptr<UISlot> OpenSlot() {
        return PanelManager::Instance().ShowPanel<UISlot>(Slot::FUISlot::CreateGObject(),
                                                          LayerEnum::Panel, 2);
    }
    static std::shared_ptr<UIGameroom> OpenGameroom() {
        return PanelManager::Instance().ShowPanel<UIGameroom>(
            Gameroom::FUIGameroom::CreateGObject(), LayerEnum::Panel, 2);
    }
    static std::shared_ptr<NewUIMoneyEvent> Card() {
        return PanelManager::Instance().GetPanel<NewUIMoneyEvent>("MoneyEvent");
    }
    static bool Open(const std::shared_ptr<FUI>& window) {
        return window != nullptr && window->NodeGO != nullptr && !window->NodeGO->isDisposed();
    }

    // One frame of 1/60 s, with what has arrived from the server handled first.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            diceboard::testing::PollIdle();
            Frames(1);
        }
    }
    // Frames until the condition holds; the count of frames it took, or -1 after `limit`.
    template <class F>
    int StepUntil(F done, int limit = 1200) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) {
                return i;
            }
            Step();
        }
        return -1;
    }
    // Waits (without frames) until the client has handled what the server sent.
    template <class F>
    bool Arrived(F done) {
        return diceboard::testing::PollUntil(done);
    }

    // What the server got since the last call, heartbeats left out; waits for a marker
    // sent behind the steps under test.
    std::vector<MiniGameFrame> Fresh() {
        CommonHelper::SendData(KORVAN_CS_GUIDE_PROTO{});
        const auto marker = IdOf<KORVAN_CS_GUIDE_PROTO>();
        std::vector<MiniGameFrame> out;
        diceboard::testing::PollUntil([&] {
            out.clear();
            const auto messages = server.ClientMessages();
            for (std::size_t i = seen_; i < messages.size(); ++i) {
                out.push_back(DecodeClientFrame(messages[i]));
            }
            return !out.empty() && out.back().id == marker;
        });
        seen_ += out.size();
        if (!out.empty()) {
            out.pop_back();
        }
        std::erase_if(
            out, [](const MiniGameFrame& f) { return f.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>(); });
        return out;
    }
    static std::vector<std::int64_t> Ids(const std::vector<MiniGameFrame>& frames) {
        std::vector<std::int64_t> ids;
        for (const auto& f : frames) {
            ids.push_back(f.id);
        }
        return ids;
    }

    std::shared_ptr<QueuedAnswers> answers = std::make_shared<QueuedAnswers>();
    diceboard::testing::TestServer server;

  private:
    std::size_t seen_ = 0;
};

}  // namespace diceboard::gametest
