// The settings panel of the whole client: its music switch goes to the game server and
// the server's answer switches the music; its quit box takes the player back to the
// login scene, where the stored login does not log in by itself.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "game/player/PlayerManager.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "platform/scene/SceneManager.h"
#include "shell/Startup.h"
#include "windows/main/MainLeftComponent.h"
#include "windows/main/UIMain.h"

namespace diceboard::e2e {
namespace {

// Logs a whole client in against a scripted server that keeps two sound flags, then works the
// buttons of the panel behind the main screen's settings button. A click sends a request, the
// script flips its flag and sends both flags back, and the tests read the outcome from
// PlayerManager and from the widgets. LogInToTheMainScreen has to come before OpenPanel, which
// looks the main window up by name. The quit test follows the same session out of the main scene
// and back to the login.
class SettingsPanelClientTest : public ClientWorld {
  protected:
    // Answers the login with its completion, a player, a board and the sound settings
    // (music on, vibration on); a music or vibration toggle gets the flipped settings.
    static WsScript::Answerer GameAnswerer() {
        // The server's threads hold the state themselves, so it outlives the fixture.
        auto sound = std::make_shared<Sound>();
        // The lambda captures the shared pointer by value, so each copy of the answerer works on
        // the same Sound. A frame that matches no branch yields an empty vector, which means no
        // reply.
        return [sound](std::span<const std::uint8_t> bytes) {
            std::vector<ByteString> out;
            ClientFrame frame = DecodeClient(bytes);
            // Held for the whole answer, so a flip and the message built from it belong together.
            // Sound::Message takes no lock of its own and relies on this one; locking the same
            // std::mutex again there would be undefined behaviour.
            std::lock_guard lock(sound->mutex);
            if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
                out.push_back(LoginReply(0, 4242));
                out.push_back(LoginComplete());
                PLAYERINFO_SC_PROTO player;
                player.set_player_id(7);
                player.set_name("acc1");
                out.push_back(PackSproto(player));
                KORVAN_SC_MAP_PROTO map;
                map.set_map_id(1);
                map.set_actor_id(1);
                map.set_theme_id(1);
                map.set_brick_id(1);
                map.set_grid_id(1);
                // The panel shows this turn number as its star count, so the first test expects
                // the text 3; the name acc1 above is checked the same way.
                map.set_map_turn_num(3);
                out.push_back(PackSproto(map));
                out.push_back(sound->Message());
            } else if (frame.id == IdOf<KORVAN_CS_BGM_PROTO>()) {
                // Flips between 1 and 0 (1 - 1 = 0, then 1 - 0 = 1), which works only while the
                // flag holds one of those two values. The reply carries both flags, so the
                // untouched one is sent again unchanged.
                sound->bgm = 1 - sound->bgm;
                out.push_back(sound->Message());
            } else if (frame.id == IdOf<KORVAN_CS_VOLUME_PROTO>()) {
                sound->volume = 1 - sound->volume;
                out.push_back(sound->Message());
            } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
                out.push_back(HeartbeatReply());
            }
            return out;
        };
    }
    // Returns void because the ASSERT macros need that. A failed one leaves only this helper, and
    // the calling test runs on to its own assertions.
    void LogInToTheMainScreen() {
        server.SetScript(WsScript().ThenAnswer(GameAnswerer()));
        Boot([](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        // Both conditions are needed: the transition has to be unlocked and the Passing window
        // gone before the main screen is used.
        ASSERT_TRUE(RunUntil([&] {
            return gm().transitionUnLock && PanelManager::Instance().GetFUI("Passing") == nullptr;
        }));
    }
    // Uses EXPECT and an explicit null return, since ASSERT cannot be used in a function that
    // returns a value. No frame is run between the click and the lookup, so the panel must open
    // within the click itself. The result is null when the window is missing or has another type,
    // and callers check it before use.
    static std::shared_ptr<MainLeftComponent> OpenPanel() {
        auto main = std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
        EXPECT_NE(main, nullptr);
        if (main == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(platform::uikit::UIRuntime::Get().Click(main->topNode->settingBtn->self));
        return std::dynamic_pointer_cast<MainLeftComponent>(
            PanelManager::Instance().GetFUI("MainLeft"));
    }

  private:
    // The sound settings the server keeps.
    struct Sound {
        std::mutex mutex;
        int bgm = 1;
        int volume = 1;
        ByteString Message() const {
            KORVAN_SC_MUSIC_PROTO music;
            music.set_bgm(bgm);
            music.set_volume(volume);
            return PackSproto(music);
        }
    };
};

TEST_F(SettingsPanelClientTest, TheSwitchesGoToTheServerWhichFlipsTheSettings) {
    LogInToTheMainScreen();
    // Waits for the server's first sound message, so that the button states read below come from
    // its settings.
    ASSERT_TRUE(Settle([] { return PlayerManager::Instance().Bgm == 1; }));
    auto panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->vertionText->text(), "vertion:" + Startup::packageVersion);
    EXPECT_EQ(panel->topCom->nameText->text(), "acc1");
    EXPECT_EQ(panel->topCom->starNumText->text(), "3");
    EXPECT_TRUE(panel->topCom->bgmBtn->self->selected());
    EXPECT_TRUE(panel->topCom->volumeBtn->self->selected());

    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(panel->topCom->bgmBtn->self));
    // Read straight after the click, before anything waits for the server. The manager's value is
    // awaited separately on the next line, where the reply brings 1 - 1 = 0.
    EXPECT_FALSE(panel->topCom->bgmBtn->self->selected()) << "the button flips its own look";
    ASSERT_TRUE(Settle([] { return PlayerManager::Instance().Bgm == 0; }));
    EXPECT_FALSE(platform::uikit::UIRuntime::Get().soundEnabled);
    // The music reply also carried volume 1, so vibration must still be on here; it goes off only
    // after its own click below.
    EXPECT_TRUE(PlayerManager::Instance().IsShock);
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(panel->topCom->volumeBtn->self));
    ASSERT_TRUE(Settle([] { return !PlayerManager::Instance().IsShock; }));
    // One click must send exactly one request. A second one would flip the server's flag back to 1
    // and undo the switch.
    EXPECT_EQ(ClientFrames(IdOf<KORVAN_CS_BGM_PROTO>()).size(), 1u);
    EXPECT_EQ(ClientFrames(IdOf<KORVAN_CS_VOLUME_PROTO>()).size(), 1u);
}

TEST_F(SettingsPanelClientTest, QuittingThroughTheBoxReturnsToTheLoginWithoutLoggingInAgain) {
    LogInToTheMainScreen();
    auto panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(panel->quitBtn->self));
    ASSERT_NE(Box(), nullptr);
    EXPECT_FALSE(BoxText().empty());
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->cancelBtn->self));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(gm().isExited);

    // Kept so that the wait below can tell a real scene change from a login window that merely
    // appears over the old scene.
    auto mainScene = platform::scene::SceneManager::Instance().GetActiveScene();
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(panel->quitBtn->self));
    ASSERT_NE(Box(), nullptr);
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    EXPECT_TRUE(gm().isExited);
    ASSERT_TRUE(RunUntil([&] {
        return platform::scene::SceneManager::Instance().GetActiveScene() != mainScene &&
               LoginWindow() != nullptr;
    }));
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_EQ(PanelManager::Instance().GetFUI("MainUI"), nullptr);
    // Counted after the return to the login, so the comparison covers only what is sent from here
    // on and does not depend on how many logins came before.
    const auto logins = ClientFrames(IdOf<LOGIN_CS_PROTO>()).size();
    // At 60 frames a second this is 4 seconds, time enough for an automatic login to show itself.
    Frames(240);
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>()).size(), logins)
        << "the stored login waits for the player";
    EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr);
    // The cookie from the login reply is still stored, so the missing login above is not due to
    // lost credentials.
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetInt("cookie"), 4242);
}

}  // namespace
}  // namespace diceboard::e2e
