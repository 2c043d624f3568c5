// Server integers at the ends of their range, sent by the game server to the running client
// on the main screen: a task progress that cannot be measured is refused as a message that
// does not decode, the largest progress and the largest cell number are used soundly, and
// the client goes on answering.
#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

#include "ClientWorld.h"
#include "game/activity/TaskManager.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/player/PlayerManager.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "messages/TASK.h"
#include "windows/features/UITask.h"

namespace diceboard::e2e {
namespace {

constexpr int kTop = std::numeric_limits<int>::max();

ByteString Daily(int taskId, int num) {
    TASK_SC_DAILY_PROTO message;
    TASK_SC_DAILY_LIST row;
    row.set_task_id(taskId);
    row.set_num(num);
    message.set_list({row});
    return PackSproto(message);
}

ByteString Map(int gridId) {
    KORVAN_SC_MAP_PROTO map;
    map.set_map_id(1);
    map.set_actor_id(2);
    map.set_theme_id(1);
    map.set_brick_id(1);
    map.set_grid_id(gridId);
    map.set_map_turn_num(0);
    return PackSproto(map);
}

ByteString Money(int pp) {
    PLAYERINFO_SC_MONEY_PROTO money;
    money.set_gold(4200);
    money.set_diamond(300);
    money.set_pp(pp);
    money.set_amz(560);
    return PackSproto(money);
}

class ServerValuesTest : public ClientWorld {
  protected:
    void SetUp() override {
        ClientWorld::SetUp();
        server.SetScript(WsScript().ThenAnswer([this](std::span<const std::uint8_t> bytes) {
            std::vector<ByteString> out;
            ClientFrame frame = DecodeClient(bytes);
            if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
                out.push_back(LoginReply(0, 4242));
                out.push_back(LoginComplete());
                out.push_back(Map(5));
                out.push_back(Money(1234));
            } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
                out.push_back(HeartbeatReply());
                std::lock_guard lock(mutex_);
                for (auto& message : queued_) {
                    out.push_back(std::move(message));
                }
                queued_.clear();
            }
            return out;
        }));
        Boot([](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        ASSERT_TRUE(RunUntil([&] {
            return gm().transitionUnLock && PanelManager::Instance().GetFUI("Passing") == nullptr;
        }));
    }

    // The server sends these with its answer to the next heartbeat; the frames run until
    // `done` holds.
    bool ServerSends(std::vector<ByteString> messages, const std::function<bool()>& done) {
        {
            std::lock_guard lock(mutex_);
            for (auto& message : messages) {
                queued_.push_back(std::move(message));
            }
        }
        return RunUntil(done);
    }
    // One more heartbeat answered after the messages: the client still reads its connection.
    bool StillAnswering() {
        const std::size_t beats = ClientFrames(IdOf<FRAME_CS_HEART_BEAT_PROTO>()).size();
        return RunUntil([&] {
            return ClientFrames(IdOf<FRAME_CS_HEART_BEAT_PROTO>()).size() > beats + 1 &&
                   gm()._heartbeatSlowTimer <= 1;
        });
    }
    static const TaskData& Tasks() { return *TaskManager::Instance().Data; }

  private:
    std::mutex mutex_;
    std::deque<ByteString> queued_;
};

TEST_F(ServerValuesTest, ANegativeTaskProgressIsRefusedAndTheTaskWindowStillOpens) {
    ASSERT_TRUE(ServerSends({Daily(1, 4)}, [] { return Tasks().GetNum(1) == 4; }));
    ASSERT_TRUE(ServerSends({Daily(1, -1), Daily(2, 1)}, [] { return Tasks().GetNum(2) == 1; }));
    EXPECT_EQ(Tasks().GetNum(1), 4);
    EXPECT_TRUE(log.Contains("TASK_SC_DAILY_PROTO.num -1 is outside"));

    auto window = UITask::Open();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(PanelManager::Instance().GetFUI("Task"), nullptr);
    EXPECT_TRUE(StillAnswering());
}

TEST_F(ServerValuesTest, TheLargestTaskProgressSortsTheTaskWindowAsAFinishedTask) {
    auto window = UITask::Open();
    ASSERT_NE(window, nullptr);
    // The window is open as the progress arrives, and sorts again.
    ASSERT_TRUE(ServerSends({Daily(2, kTop)}, [] { return Tasks().GetNum(2) == kTop; }));
    ASSERT_FALSE(window->taskCfg.empty());
    EXPECT_EQ(window->taskCfg.front().id(), 2);
    EXPECT_TRUE(StillAnswering());
}

TEST_F(ServerValuesTest, TheLargestCellNumberCountsTheBoardOnceAndTheClientGoesOn) {
    // The balances after the board record ask whether the free-cash phase holds.
    ASSERT_TRUE(ServerSends({Map(kTop), Money(1300)},
                            [] { return PlayerManager::Instance().Data->PP == 1300; }));
    EXPECT_EQ(KorvanManager::Instance().Data->map->grid_id(), kTop);
    EXPECT_FALSE(MapManager::Instance().IsFreePP()) << "the whole first lap lies behind";
    EXPECT_TRUE(StillAnswering());
}

}  // namespace
}  // namespace diceboard::e2e
