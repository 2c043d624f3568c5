/*
 * Plays the server's part for the wheel tests, so that each client request gets the replies a test
 * has scripted. A test fills a WheelAnswers through the fixture; the loopback server passes it
 * every frame it receives and sends back what Answer returns. Replies are used up in order, one
 * set for each request, while held messages wait for a release marker. The fixture opens the
 * connection before a test begins and closes it before the socket is dropped. Small builders make
 * the usual server messages, and Fresh reads what the client has sent since the last look.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "RewardWorld.h"
#include "game/board/PlayEventManager.h"
#include "game/board/RewardFlow.h"
#include "messages/ACTIVE.h"
#include "messages/KORVAN.h"
#include "messages/MsgHeader.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"
#include "platform/app/Application.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "ui/UIPackageManager.h"
#include "windows/board/NewUIMoneyEvent.h"

namespace diceboard::gametest {

// The numbers of the sample turntable, row by row.
inline const std::vector<int> kTurntableNumbers = {1, 20, 14, 9, 22, 18, 7, 17, 3, 24, 12, 15,
                                                   6, 21, 10, 2, 23, 13, 8, 19, 4, 16, 11, 5};

// The game server's side of the wheels, as a test scripts it: the messages that answer
// each expected-money way, the free-spin claim and the video report, in order; and
// messages held back until the client sends the release marker (a map change request).
class WheelAnswers {
  public:
    using Bytes = diceboard::testing::ByteString;

    template <class... M>
    void OnWay(int way, const M&... messages) {
        std::lock_guard lock(mutex_);
        // Each call adds one set, and all messages of a set go out together for a single request.
        // Two calls for the same way answer its first and second request.
        ways_[way].push_back({PackSproto(messages)...});
    }
    template <class... M>
    void OnFreeSpin(const M&... messages) {
        std::lock_guard lock(mutex_);
        freeSpins_.push_back({PackSproto(messages)...});
    }
    template <class... M>
    void OnVideo(const M&... messages) {
        std::lock_guard lock(mutex_);
        videos_.push_back({PackSproto(messages)...});
    }
    template <class... M>
    void Hold(const M&... messages) {
        std::lock_guard lock(mutex_);
        // Replaces what was held before instead of adding to it, so messages meant to go out
        // together must be given in one call.
        held_ = {PackSproto(messages)...};
    }

    std::vector<Bytes> Answer(std::span<const std::uint8_t> frame) {
        sproto::Bytes plain = sproto::Unpack(frame);
        MsgHeader header{std::span<const std::uint8_t>(plain)};
        // The header's length varies with its content, so the body starts where the decoding of
        // the header ended.
        const auto body = std::span<const std::uint8_t>(plain).subspan(header.decodeSize());
        // Tests may add answers while the server is asking for them, so queues are touched only
        // under the lock.
        std::lock_guard lock(mutex_);
        if (header.msgId() == IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()) {
            // A way without a script gets an empty queue from the map's index operator, and so no
            // reply.
            return Take(ways_[ACTIVE_CS_EXPECT_MONEY_PROTO(body).way()]);
        }
        if (header.msgId() == IdOf<ACTIVE_CS_ROTARY_PROTO>()) {
            return Take(freeSpins_);
        }
        if (header.msgId() == IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()) {
            return Take(videos_);
        }
        if (header.msgId() == IdOf<KORVAN_CS_CHANGE_MAP_PROTO>()) {
            // Hands over the held messages and leaves none, so a second marker releases nothing.
            return std::exchange(held_, {});
        }
        // Other client messages go unanswered, which lets a test ignore them.
        return {};
    }

  private:
    static std::vector<Bytes> Take(std::deque<std::vector<Bytes>>& queue) {
        // Once the script has run out, further requests get no reply instead of the last one
        // again.
        if (queue.empty()) {
            return {};
        }
        auto next = std::move(queue.front());
        queue.pop_front();
        return next;
    }

    // Guards the four containers below.
    std::mutex mutex_;
    std::map<int, std::deque<std::vector<Bytes>>> ways_;
    std::deque<std::vector<Bytes>> freeSpins_;
    std::deque<std::vector<Bytes>> videos_;
    std::vector<Bytes> held_;
};

inline ACTIVE_SC_EXPECT_MONEY_PROTO PreviewOf(int mold, int add) {
    ACTIVE_SC_EXPECT_MONEY_PROTO preview;
    preview.set_mold(mold);
    preview.set_add(add);
    return preview;
}
inline ACTIVE_SC_TURNTABLE_PROTO DrawOf(int number) {
    ACTIVE_SC_TURNTABLE_PROTO draw;
    draw.set_id(number);
    return draw;
}
// The defaults describe a fresh record: both boxes at 0 and no puzzle pieces out of 10.
inline ACTIVE_SC_ROTARY_PROTO SpinRecord(int rotary, int free, int box1 = 0, int box2 = 0,
                                         int puzzle = 0, int maxPuzzle = 10) {
    ACTIVE_SC_ROTARY_PROTO record;
    record.set_rotary(rotary);
    record.set_daily_free_rotary(free);
    record.set_progress_1(box1);
    record.set_progress_2(box2);
    record.set_puzzle(puzzle);
    record.set_max_puzzle(maxPuzzle);
    return record;
}
inline ACTIVE_SC_MONEY_ADD_PROTO PaidOf(int mold, int add) {
    ACTIVE_SC_MONEY_ADD_PROTO paid;
    paid.set_mold(mold);
    paid.set_add(add);
    return paid;
}

// The reward windows' world with the wheels' packages and tables, the mini-game and
// activity managers started, and the game manager's connection open to a loopback test
// server that answers as the test scripts it. The turntable's package is loaded the way
// the board loads it, from the asset root.
class WheelWorld : public RewardWorld {
  protected:
    WheelWorld() {
        for (const char* package : {"Cash", "ENAddition"}) {
            auto file = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package /
                        (std::string(package) + "_fui.bytes");
            EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr) << package;
        }
        const auto from = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / "Wheel";
        // The files are copied under the test's own asset root, where the package manager can load
        // them as it does for the board.
        std::filesystem::create_directories(root_ / "Assets/Res/UI/Wheel");
        std::filesystem::copy(from, root_ / "Assets/Res/UI/Wheel",
                              std::filesystem::copy_options::recursive);
        // Drops a copy that is already registered, so that LoadWheelPackage has to load the
        // package itself.
        UIPackageManager::Instance().RemovePackage("Wheel");

        Tips({{2, "Place a bet before you spin."},
              {33, "Turntable"},
              {34, "Bet on a number, then spin."},
              {129, "This reward can't be claimed."},
              {130, "Cash-out rate +{0}"},
              {175, "Reach {0} to cash out"}});
        std::vector<TurntableDB> rows;
        for (int number : kTurntableNumbers) {
            TurntableDB row;
            // The size before the row is added gives ids from 1: number 1 gets id 1, number 20
            // gets id 2, and the last, 5, gets id 24.
            row.set_id(static_cast<int>(rows.size()) + 1);
            row.set_number(number);
            rows.push_back(row);
        }
        Write<TurntableDBWrap>("TurntableDB", std::move(rows));

        PlayEventManager::Instance().Init();
        ActivityManager::Instance().Init();

        server = std::make_unique<diceboard::testing::TestServer>();
        server->SetScript(diceboard::testing::WsScript().ThenAnswer(
            [answers = answers](std::span<const std::uint8_t> bytes) {
                return answers->Answer(bytes);
            }));
        auto& gm = GameManager::Instance();
        gm.socket = std::make_shared<WebSocket>(server->WsUrl());
        gm.socket->Connect();
        // Connecting finishes in the background, so the constructor waits; a test can then send
        // from its first line.
        EXPECT_TRUE(
            diceboard::testing::PollUntil([&] { return gm.socket->state() == WebSocket::Open; }));
    }
    ~WheelWorld() override {
        GameManager::Instance().CloseSocket();
        // Waits for the server to see the connection end before the client's socket is released.
        diceboard::testing::PollUntil([&] { return server->EndedConnections() == 1; });
        GameManager::Instance().socket = nullptr;
        UIPackageManager::Instance().RemovePackage("Wheel");
    }

    // The turntable's package, as the board loads it.
    void LoadWheelPackage() {
        bool loaded = false;
        UIPackageManager::Instance().AddPackage("Wheel", [&loaded] { loaded = true; });
        // The package arrives on a later frame. Ten frames are the limit, so a load that does not
        // finish fails the check instead of hanging the test.
        for (int i = 0; i < 10 && !loaded; ++i) {
            Frames(1);
        }
        EXPECT_TRUE(loaded);
    }

    // Lets the messages held back by the server go.
    void Release() { CommonHelper::SendData(KORVAN_CS_CHANGE_MAP_PROTO{}); }

    // The client messages the server has received since the last call, without the
    // heartbeats and release markers.
    std::vector<SentFrame> Fresh() {
        auto all = ReceivedSoFar();
        // Markers are taken out before counting, so seen_ is an index into the filtered list and
        // must not be used with the raw one.
        std::erase_if(
            all, [](const SentFrame& f) { return f.id == IdOf<KORVAN_CS_CHANGE_MAP_PROTO>(); });
        // With 2 messages seen and 5 now in the list, the last 3 are returned. The minimum keeps
        // the start inside the list if it has become shorter.
        std::vector<SentFrame> fresh(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return fresh;
    }
    // Reduces messages to their ids, for tests that check only which were sent and in what order.
    static std::vector<std::int64_t> Ids(const std::vector<SentFrame>& frames) {
        std::vector<std::int64_t> ids;
        for (const auto& f : frames) {
            ids.push_back(f.id);
        }
        return ids;
    }

    // The preview card on screen, or none.
    static std::shared_ptr<NewUIMoneyEvent> Card() {
        return PanelManager::Instance().GetPanel<NewUIMoneyEvent>("MoneyEvent");
    }
    static bool Shown(const std::shared_ptr<FUI>& window) {
        // A window object can outlive its display, so a missing or disposed node counts as not
        // shown, as does a null window.
        return window != nullptr && window->NodeGO != nullptr && !window->NodeGO->isDisposed();
    }

    // Initialised before the constructor's body runs, which hands it to the server's script.
    std::shared_ptr<WheelAnswers> answers = std::make_shared<WheelAnswers>();

  private:
    std::size_t seen_ = 0;
};

}  // namespace diceboard::gametest
