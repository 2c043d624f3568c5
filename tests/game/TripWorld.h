#pragma once

// The turn's world over a real connection to the loopback test server, for the turns
// that leave the normal path: the server answers each request kind with the messages
// queued for it, in order; the MapPassing curtain, the attack and steal packages (under
// the asset root, loaded on request) and the tables of map openings and their texts.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QueuedAnswers.h"
#include "TurnWorld.h"
#include "messages/MsgHeader.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"
#include "ui/UIPackageManager.h"

namespace diceboard::gametest {

inline std::int64_t IdOfFrame(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    return MsgHeader{std::span<const std::uint8_t>(plain)}.msgId();
}

inline MapsOpenDB OpenRow(int id, int map, int group, int num) {
    MapsOpenDB row;
    row.set_id(id);
    row.set_map(map);
    row.set_group(group);
    row.set_num(num);
    return row;
}

class TripWorld : public TurnWorld {
  protected:
    TripWorld() {
        const auto db = root_ / "Assets/Res/DB";
        test::WriteBytes(db / "MapsOpenDB.bytes",
                         test::TableFile<MapsOpenDBWrap>(std::vector{
                             OpenRow(1, 3, 5, 9), OpenRow(2, 2, 1, 5), OpenRow(3, 4, 1, 7)}));
        test::WriteBytes(db / "TipsTableDB.bytes",
                         test::TableFile<TipsTableDBWrap>(std::vector{
                             TipRow(44, "Boxes left: {0}"), TipRow(48, "Lap complete!"),
                             TipRow(KorvanManager::kChangeMapTip, "Lap {0}: a new map opens!"),
                             TipRow(KorvanManager::kChangeMapConfirmTip, "Go"),
                             TipRow(KorvanManager::kMapRewardTip, "Map reward: {0}"),
                             TipRow(KorvanManager::kDiceRefusedTip, "The roll did not go through."),
                             TipRow(KorvanManager::kTargetRefusedTip, "No target this time.")}));
        for (const char* package : {"AttackEffect", "Thief"}) {
            const auto from = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package;
            std::filesystem::create_directories(root_ / "Assets/Res/UI" / package);
            std::filesystem::copy(from, root_ / "Assets/Res/UI" / package,
                                  std::filesystem::copy_options::recursive);
            UIPackageManager::Instance().RemovePackage(package);
        }
        auto passing =
            std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / "MapPassing/MapPassing_fui.bytes";
        EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(passing), nullptr);
        {
            platform::LogCapture quiet;
            DBManager::Instance().Init();
        }
        RecordInt(EventEnum::OnMainState);
        for (EventEnum e : {EventEnum::OnKORVAN_MAP_UPDATA, EventEnum::OnNextTurn}) {
            Timed(e);
        }
        bus().AddEventListener(EventEnum::OnMainState,
                               platform::Delegate<void(int)>::Lambda([this](int) {
                                   frames.push_back(frame);  // beside RecordInt's entry
                               }));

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
    ~TripWorld() override {
        GameManager::Instance().CloseSocket();
        diceboard::testing::PollUntil([&] { return server.EndedConnections() == 1; });
        for (const char* package : {"AttackEffect", "Thief"}) {
            UIPackageManager::Instance().RemovePackage(package);
        }
    }

    static EventManager& bus() { return EventManager::Instance(); }

    // The dice button: input locked, the request out, the dice result handled.
    void Roll() {
        GameManager::Instance().set_IsOpen(false);
        const auto before = KorvanManager::Instance().Data->PointInfo;
        CommonHelper::SendData(KORVAN_CS_DICE_PROTO{});
        EXPECT_TRUE(diceboard::testing::PollUntil(
            [&] { return KorvanManager::Instance().Data->PointInfo != before; }));
    }
    // The ids the server received, once a marker sent after them has arrived.
    std::vector<std::int64_t> Received() {
        CommonHelper::SendData(KORVAN_CS_GRID_NIMBRA_PROTO{});
        std::vector<std::int64_t> ids;
        diceboard::testing::PollUntil([&] {
            ids.clear();
            for (const auto& bytes : server.ClientMessages()) {
                ids.push_back(IdOfFrame(bytes));
            }
            return !ids.empty() && ids.back() == IdOf<KORVAN_CS_GRID_NIMBRA_PROTO>();
        });
        ids.pop_back();
        return ids;
    }
    // The server has received a message of the kind.
    bool ServerGot(std::int64_t id) {
        for (const auto& bytes : server.ClientMessages()) {
            if (IdOfFrame(bytes) == id) {
                return true;
            }
        }
        return false;
    }
    // Frames, with the connection's messages handled between them, until the condition
    // holds; false after `seconds` of game time.
    template <class F>
    bool StepWhile(F done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            diceboard::testing::PollIdle();
            Step();
        }
        return done();
    }
    static bool Click(const std::shared_ptr<platform::uikit::UIObject>& target) {
        return platform::uikit::UIRuntime::Get().Click(target);
    }
    // The toast on screen, and a clean slate for the next one.
    static std::string Toast() { return UITips::Instance()->style01->descText->text(); }
    static void ClearToast() { UITips::Instance()->style01->descText->set_text(""); }

    std::shared_ptr<QueuedAnswers> answers = std::make_shared<QueuedAnswers>();
    diceboard::testing::TestServer server;
};

}  // namespace diceboard::gametest
