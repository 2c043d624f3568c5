// The server's sound settings against the home music: once the main window is set up, a
// switch of the music setting stops the music (off) or starts it again (on); the same
// setting twice, or a switch before the main window, leaves the music channel alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "TurnWorld.h"
#include "common/AudioFiles.h"
#include "messages/KORVAN.h"
#include "platform/audio/AudioSource.h"
#include "windows/main/UIMain.h"

namespace diceboard::gametest {
namespace {

class MusicSwitchTest : public TurnWorld {
  protected:
    MusicSwitchTest() {
        test::WriteBytes(root_ / "Assets/Res/Sound/bgm/home.mp3", diceboard::testing::WaveFile(2.0));
        test::WriteBytes(root_ / "Assets/Res/DB/VoiceDB.bytes",
                         test::TableFile<VoiceDBWrap>(std::vector{VoiceRow(22, 4, 0, "home.mp3")}));
        {
            platform::LogCapture quiet;
            DBManager::Instance().Init();
        }
        // The player's own setting, as the game logic installs it.
        SoundManager::Instance().soundSetting = [] { return PlayerManager::Instance().Bgm; };
        PlayerManager::Instance().Bgm = 1;
        SoundManager::Instance().Init();  // the home music starts with the sound on
    }
    ~MusicSwitchTest() override { UIMain::isInited = false; }

    static void Music(int bgm) {
        auto music = std::make_shared<KORVAN_SC_MUSIC_PROTO>();
        music->set_bgm(bgm);
        music->set_volume(1);
        Deliver(music);
    }
    static platform::audio::AudioSource& Home() {
        return *SoundManager::Instance().audioDict.at(4);
    }
};

TEST_F(MusicSwitchTest, OffStopsTheHomeMusicAndOnStartsItAgain) {
    UIMain::isInited = true;
    ASSERT_TRUE(Home().isPlaying());
    const int starts = Home().playCount();

    Music(0);
    EXPECT_FALSE(Home().isPlaying());
    Music(1);
    EXPECT_TRUE(Home().isPlaying());
    EXPECT_EQ(Home().playCount(), starts + 1);
    Music(1);  // no change: the music plays on, not started again
    EXPECT_EQ(Home().playCount(), starts + 1);
}

TEST_F(MusicSwitchTest, BeforeTheMainWindowIsSetUpASwitchLeavesTheChannel) {
    ASSERT_FALSE(UIMain::isInited);
    ASSERT_TRUE(Home().isPlaying());
    Music(0);
    EXPECT_TRUE(Home().isPlaying()) << "the main window's opening starts or keeps the music";
}

}  // namespace
}  // namespace diceboard::gametest
