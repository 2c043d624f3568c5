// The main states as the game server and the speaker see them: the attack and steal
// requests over a real connection to the loopback test server, and the music of each
// state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardWorld.h"
#include "common/AudioFiles.h"
#include "messages/MsgHeader.h"
#include "net/WebSocket.h"
#include "platform/audio/AudioSource.h"
#include "game/SoundManager.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::PollUntil;
using diceboard::testing::TestServer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

VoiceDB Voice(int id, int type, std::string voice) {
    VoiceDB row;
    row.set_id(id);
    row.set_type(type);
    row.set_voice(std::move(voice));
    return row;
}

// The board connected to the test server, with the home and battle music on.
class BoardStateServerTest : public BoardWorld {
  protected:
    BoardStateServerTest() {
        test::WriteBytes(root_ / "Assets/Res/DB/VoiceDB.bytes",
                         test::TableFile<VoiceDBWrap>(
                             std::vector{Voice(22, 4, "home.mp3"), Voice(23, 4, "battle.mp3")}));
        {
            platform::LogCapture quiet;
            DBManager::Instance().Init();
        }
        test::WriteBytes(root_ / "Assets/Res/Sound/bgm/home.mp3", diceboard::testing::WaveFile(2));
        test::WriteBytes(root_ / "Assets/Res/Sound/bgm/battle.mp3",
                         diceboard::testing::WaveFile(2));
        auto& sound = SoundManager::Instance();
        sound.soundSetting = [] { return 1; };
        sound.Init();

        auto& gm = GameManager::Instance();
        gm.socket = std::make_shared<WebSocket>(server.WsUrl());
        gm.socket->Connect();
        EXPECT_TRUE(PollUntil([&] { return gm.socket->state() == WebSocket::Open; }));
        SendMap(1, 1);
        BuildBoard();
    }
    ~BoardStateServerTest() override {
        GameManager::Instance().CloseSocket();
        PollUntil([&] { return server.EndedConnections() == 1; });
    }

    // The protocol ids the server received, once the last one is the marker the test sends
    // after the steps it checks.
    std::vector<std::int64_t> ReceivedUpToMarker() {
        CommonHelper::SendData(KORVAN_CS_DICE_PROTO{});
        const auto marker = IdOf<KORVAN_CS_DICE_PROTO>();
        std::vector<std::int64_t> ids;
        PollUntil([&] {
            ids.clear();
            for (const auto& bytes : server.ClientMessages()) {
                sproto::Bytes plain = sproto::Unpack(bytes);
                ids.push_back(MsgHeader{std::span<const std::uint8_t>(plain)}.msgId());
            }
            return !ids.empty() && ids.back() == marker;
        });
        return ids;
    }
    // The music playing, and how often a piece has been started.
    static std::string Music() {
        auto source = SoundManager::Instance().audioDict.at(4);
        return source->clip && source->isPlaying() ? source->clip->name() : "silence";
    }
    static int MusicStarts() { return SoundManager::Instance().audioDict.at(4)->playCount(); }
    static void State(int state) {
        EventManager::Instance().TriggerEvent(EventEnum::OnMainState, state);
    }

    TestServer server;
};

TEST_F(BoardStateServerTest, AttackAndStealAskTheServerToTheBattleMusic) {
    State(1);
    EXPECT_THAT(Music(), ::testing::HasSubstr("battle"));
    State(0);
    EXPECT_THAT(Music(), ::testing::HasSubstr("home"));
    State(2);
    EXPECT_THAT(Music(), ::testing::HasSubstr("battle"));
    State(4);  // a visit asks nothing
    EXPECT_THAT(ReceivedUpToMarker(),
                ElementsAre(IdOf<KORVAN_CS_ATTACK_PROTO>(), IdOf<KORVAN_CS_STEAL_PROTO>(),
                            IdOf<KORVAN_CS_DICE_PROTO>()));
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST_F(BoardStateServerTest, TheMapPreviewAsksNothingAndPlaysNothing) {
    const int starts = MusicStarts();
    State(3);
    State(0);
    EXPECT_EQ(MusicStarts(), starts);
    EXPECT_THAT(ReceivedUpToMarker(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
}

}  // namespace
}  // namespace diceboard::gametest
