// A connection lost while the board shows another player (an attack, a steal): the
// lost-connection box, the restart through the login, and a new session that starts at
// home: every roll plays and releases the input, and the building window opens.
#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <mutex>

#include "ClientWorld.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/PropManager.h"
#include "messages/BUILD.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "windows/main/MainBottomComponent.h"
#include "windows/main/UIMain.h"

namespace diceboard::e2e {
namespace {

constexpr const char* kLost = "Connection lost. Please log in again.";
constexpr int kStartCell = 5;
constexpr int kCells = 24;  // map 1 of the sample tables

struct TripCase {
    const char* name;
    int mapState;      // the board state of the trip
    const char* window;  // the window the trip opens on the target's board
    std::function<ByteString(int cell)> cellEvent;
};

// The login's start messages, with the pawn on `cell` of map 1.
std::vector<ByteString> StartMessages(int cell) {
    std::vector<ByteString> out{LoginComplete()};
    PLAYERINFO_SC_PROTO player;
    player.set_player_id(7);
    player.set_name("acc1");
    out.push_back(PackSproto(player));
    PLAYERINFO_SC_MONEY_PROTO money;
    money.set_gold(4200);
    money.set_diamond(300);
    out.push_back(PackSproto(money));
    KORVAN_SC_MAP_PROTO map;
    map.set_map_id(1);
    map.set_actor_id(1);
    map.set_theme_id(1);
    map.set_brick_id(1);
    map.set_grid_id(cell);
    out.push_back(PackSproto(map));
    KORVAN_SC_DICEINFO_PROTO dice;
    dice.set_dice_num(40);
    dice.set_dice_time(600);
    dice.set_dice_limit(50);
    out.push_back(PackSproto(dice));
    BUILD_SC_PROTO building;
    building.set_build_level(1);
    building.set_shield_num(1);
    out.push_back(PackSproto(building));
    return out;
}

// The game server of these sessions: the login with the start messages, every heartbeat,
// the attack and the steal with their results, and rolls of one cell each. The first roll of the process lands on the trip's cell
// with its target; every later one on a cell of gold. The server keeps the pawn's cell
// and tells it again at each login.
class TripServer {
  public:
    explicit TripServer(const TripCase& trip) : trip_(trip) {}

    WsScript::Answerer Answerer() {
        return [this](std::span<const std::uint8_t> bytes) {
            std::vector<ByteString> out;
            ClientFrame frame = DecodeClient(bytes);
            std::lock_guard lock(mutex_);
            if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
                out.push_back(LoginReply(0, 4242));
                for (auto& message : StartMessages(cell_)) {
                    out.push_back(std::move(message));
                }
            } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
                out.push_back(HeartbeatReply());
            } else if (frame.id == IdOf<KORVAN_CS_ATTACK_PROTO>()) {
                KORVAN_SC_ATTACK_PROTO answer;
                answer.set_errCode(0);
                out.push_back(PackSproto(answer));
                KORVAN_SC_ATTACK_RESULT_PROTO result;
                result.set_add_gold(120);
                out.push_back(PackSproto(result));
            } else if (frame.id == IdOf<KORVAN_CS_STEAL_PROTO>()) {
                KORVAN_SC_STEAL_PROTO answer;
                answer.set_errCode(0);
                out.push_back(PackSproto(answer));
                KORVAN_SC_STEAL_RESULT_PROTO result;
                result.set_gold_1(10);
                result.set_gold_2(20);
                result.set_gold_3(30);
                result.set_add_gold(60);
                out.push_back(PackSproto(result));
            } else if (frame.id == IdOf<KORVAN_CS_DICE_PROTO>()) {
                cell_ = cell_ % kCells + 1;
                if (rolls_++ == 0) {
                    KORVAN_SC_TARGET_PROTO target;
                    target.set_mold(1);
                    target.set_name("Mira");
                    target.set_map_turn_num(12);
                    out.push_back(PackSproto(target));
                    out.push_back(trip_.cellEvent(cell_));
                } else {
                    gold_ += 10;
                    KORVAN_SC_GRID_GOLD_PROTO gold;
                    gold.set_grid_id(cell_);
                    gold.set_add_gold(10);
                    gold.set_gold(gold_);
                    out.push_back(PackSproto(gold));
                }
                KORVAN_SC_DICE_PROTO result;
                result.set_errCode(0);
                result.set_point(1);
                result.set_num(1);
                out.push_back(PackSproto(result));
            }
            return out;
        };
    }

    int Cell() {
        std::lock_guard lock(mutex_);
        return cell_;
    }

  private:
    const TripCase& trip_;
    std::mutex mutex_;
    int cell_ = kStartCell;
    int rolls_ = 0;
    int gold_ = 4200;
};

class RestartAfterTripTest : public ClientWorld, public ::testing::WithParamInterface<TripCase> {
  protected:
    static std::shared_ptr<UIMain> Main() {
        return std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
    }
    static bool CurtainGone() { return PanelManager::Instance().GetFUI("Passing") == nullptr; }

    // The login (by the login button, or by itself once a cookie is stored), then the main
    // screen with its curtain lifted and the input open; the seven-day sign-in that opens
    // over it is closed.
    void LogInToTheMainScreen(bool tapLogin) {
        if (tapLogin) {
            ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
            ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        }
        ASSERT_TRUE(RunUntil([&] { return gm().transitionUnLock && CurtainGone(); }));
        ASSERT_NE(Main(), nullptr);
        if (PanelManager::Instance().GetFUI("SevenDaySign") != nullptr) {
            PanelManager::Instance().Remove(std::string("SevenDaySign"));
        }
        ASSERT_TRUE(RunUntil([] { return gm().IsOpen() && DiceButton()->touchable(); }));
    }
    static std::shared_ptr<platform::uikit::UIObject> DiceButton() {
        return Main()->bottomCom->owner->diceBtn->self;
    }
    static int DicePage() { return Main()->bottomCom->owner->diceBtn->numCtrl->selectedIndex(); }
    int Rolls() const { return static_cast<int>(ClientFrames(IdOf<KORVAN_CS_DICE_PROTO>()).size()); }
};

TEST_P(RestartAfterTripTest, TheNextSessionStartsAtHomeAndEveryRollIsReleased) {
    const TripCase& trip = GetParam();
    TripServer game(trip);
    server.SetScript(WsScript().ThenAnswer(game.Answerer()));
    Boot([](platform::settings::StoredSettings& settings) {
        settings.SetInt("loginFlag", 1);
        settings.SetString("inviteCode", "abc");
    });
    ASSERT_NO_FATAL_FAILURE(LogInToTheMainScreen(true));

    // The roll to the trip's cell, the curtain, the other player's board.
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(DiceButton()));
    ASSERT_TRUE(RunUntil([&] { return MapManager::Instance().mapState == trip.mapState; }));
    ASSERT_TRUE(RunUntil([&] {
        return CurtainGone() && PanelManager::Instance().GetFUI(trip.window) != nullptr;
    }));
    ASSERT_TRUE(KorvanManager::Instance().isOther());
    ASSERT_TRUE(Settle([&] { return Rolls() == 1; }));
    // A tap on the dice button there starts no roll: nothing is locked or rolling.
    const bool open = gm().IsOpen();
    platform::uikit::UIRuntime::Get().Click(DiceButton());
    EXPECT_EQ(gm().IsOpen(), open);
    EXPECT_EQ(DicePage(), 0);

    // The network goes: the box, then the restart through the login scene.
    server.CutConnections();
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), kLost);
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    ASSERT_TRUE(RunUntil([] { return Main() == nullptr && LoginWindow() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(LogInToTheMainScreen(false));

    // A fresh session: the own board, no target, no selection running.
    EXPECT_FALSE(KorvanManager::Instance().isOther());
    EXPECT_FALSE(KorvanManager::Instance().isExistChangeMapTips);
    EXPECT_EQ(MapManager::Instance().mapState, 0);
    EXPECT_EQ(MapManager::Instance().otherTop, nullptr);
    EXPECT_FALSE(PropManager::Instance().IsClear);
    EXPECT_FALSE(PropManager::Instance().IsPriview);
    EXPECT_EQ(PropManager::Instance().IsPlace, 0);

    int released = 0;
    EventManager::Instance().AddEventListener(
        EventEnum::OnOpenRun, platform::Delegate<void()>::Lambda([&released] { ++released; }));
    for (int roll = 1; roll <= 3; ++roll) {
        SCOPED_TRACE(roll);
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(DiceButton()));
        ASSERT_TRUE(Settle([&] { return Rolls() == 1 + roll; }));
        EXPECT_FALSE(gm().IsOpen()) << "the roll holds the input";
        ASSERT_TRUE(RunUntil([&] { return released == roll; })) << "the roll is released";
        EXPECT_TRUE(gm().IsOpen());
        EXPECT_EQ(DicePage(), 0);
        EXPECT_EQ(KorvanManager::Instance().Data->map->grid_id(), game.Cell());
        ASSERT_TRUE(RunUntil([] { return DiceButton()->touchable(); }));

        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Main()->bottomCom->owner->buildBtn->self));
        ASSERT_NE(PanelManager::Instance().GetFUI("BuildUpdate"), nullptr)
            << "the building window opens";
        PanelManager::Instance().Remove(std::string("BuildUpdate"));
        Frames(2);
    }
    EXPECT_THAT(server.Failures(), ::testing::IsEmpty());
}

ByteString AttackCell(int cell) {
    KORVAN_SC_GRID_ATTACK_PROTO message;
    message.set_grid_id(cell);
    return PackSproto(message);
}
ByteString StealCell(int cell) {
    KORVAN_SC_GRID_STEAL_PROTO message;
    message.set_grid_id(cell);
    return PackSproto(message);
}

INSTANTIATE_TEST_SUITE_P(Trips, RestartAfterTripTest,
                         ::testing::Values(TripCase{"Attack", 1, "Attack", AttackCell},
                                           TripCase{"Steal", 2, "Thief", StealCell}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diceboard::e2e
