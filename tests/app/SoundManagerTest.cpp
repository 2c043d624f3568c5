/*
 * Checks how sound ids and cell events turn into clips playing on channels, one channel per sound
 * type. The fixture's constructor writes the voice table and the sound files, and each test then
 * calls Init, which builds the channels from that table. Results are read in two places: the
 * channels show what is playing now, while the log in AudioOutput lists what was started. The
 * sound setting and the pawn reach the manager through callbacks, so a test can change them in
 * mid-run by assigning a field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppWorld.h"
#include "common/AudioFiles.h"
#include "platform/audio/AudioOutput.h"
#include "game/SoundManager.h"

namespace diceboard {
namespace {

using apptest::AppWorld;
using platform::audio::AudioOutput;
using platform::audio::AudioSource;

VoiceDB Voice(int id, int type, int key, std::string voice) {
    VoiceDB row;
    row.set_id(id);
    row.set_type(type);
    row.set_key(key);
    row.set_voice(std::move(voice));
    return row;
}

// The tests pass this type of their own, so an event needs no more than a Key and a Value to be
// playable.
struct CellEvent {
    int Key;
    int Value;
};

// The voice table of the sample data in small, its files, and a sound manager whose
// sound setting and pawn the test chooses.
class SoundManagerTest : public AppWorld {
  protected:
    SoundManagerTest() {
        // Twelve rows with eleven ids, as 16 appears twice. Row 30 has a type of its own and no
        // file, 31 has no file, and the file of 32 is plain text.
        Table<VoiceDBWrap>("VoiceDB", std::vector{
                                          Voice(1, 2, 2, "_gameroom.mp3"),
                                          Voice(2, 2, 3, "_turntable.mp3"),
                                          Voice(8, 1, 1, "_random_lucky.mp3"),
                                          Voice(15, 3, 0, "open.mp3"),
                                          Voice(16, 3, 0, "hop.mp3"),
                                          Voice(22, 4, 0, "home.mp3"),
                                          Voice(23, 4, 0, "battle.mp3"),
                                          Voice(27, 0, 0, "_hello.mp3"),
                                          Voice(16, 4, 0, "repeated.mp3"),
                                          Voice(30, 9, 0, "odd.mp3"),
                                          Voice(31, 3, 0, "missing.mp3"),
                                          Voice(32, 3, 0, "notaudio.mp3"),
                                      });
        for (const char* path :
             {"Assets/Res/Sound/role/w_gameroom.mp3", "Assets/Res/Sound/role/n_gameroom.mp3",
              "Assets/Res/Sound/role/n_random_lucky.mp3", "Assets/Res/Sound/role/n_hello.mp3",
              "Assets/Res/Sound/bgm/home.mp3", "Assets/Res/Sound/bgm/battle.mp3"}) {
            // Wave data under an .mp3 name: these clips still play, so the name's ending does not
            // decide how a file is read.
            File(path, testing::WaveFile(2.0));
        }
        File("Assets/Res/Sound/effect/open.mp3", testing::Mp3File(4));  // about 0.1 s
        File("Assets/Res/Sound/effect/hop.mp3", testing::WaveFile(0.5));
        File("Assets/Res/Sound/effect/notaudio.mp3", {'t', 'e', 'x', 't'});
        // The log is shared by the tests, so it has to start empty for the counts below to hold.
        AudioOutput::Clear();
        sound().soundSetting = [this] { return setting; };
        sound().roleId = [this] { return role; };
    }
    // Both callbacks hold this fixture's address. They are removed before it is destroyed, since a
    // later call would read a dead object.
    ~SoundManagerTest() override {
        sound().soundSetting = nullptr;
        sound().roleId = nullptr;
    }

    static SoundManager& sound() { return SoundManager::Instance(); }
    // Throws for a type without a channel, so it can be used only after Init.
    static AudioSource& Channel(int type) { return *sound().audioDict.at(type); }
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : AudioOutput::played()) {
            out.push_back(p.clip);
        }
        return out;
    }

    // 1 is sound on and 0 is off. Pawn 1 takes voices with the "w" prefix, pawn 2 those with "n".
    int setting = 1;
    int role = 2;
};

TEST_F(SoundManagerTest, InitMakesOneChannelPerTypeAndStartsTheHomeMusic) {
    sound().Init();
    EXPECT_EQ(sound().audioDict.size(), 6u);  // types 0, 1, 2, 3, 4, 9
    EXPECT_EQ(sound().cfgDict.size(), 11u);
    EXPECT_EQ(sound().cfgDict.at(16)->voice(), "hop.mp3");  // the first row of the id
    ASSERT_EQ(AudioOutput::played().size(), 1u);
    EXPECT_EQ(AudioOutput::played()[0].clip, "Assets/Res/Sound/bgm/home.mp3");
    EXPECT_FLOAT_EQ(AudioOutput::played()[0].volume, 0.5f);
    EXPECT_TRUE(AudioOutput::played()[0].loop);
    EXPECT_TRUE(Channel(4).isPlaying());

    // A new run adds new channels; the old ones stay on the node, unused.
    auto oldMusic = sound().audioDict.at(4);
    setting = 0;
    sound().Init();
    EXPECT_NE(sound().audioDict.at(4), oldMusic);
    // Two runs with six types leave twelve sources beside the one other component, thirteen in
    // all. The log stays at one entry because sound was off for the second run.
    EXPECT_EQ(sound().node()->components().size(), 1u + 2 * 6);
    EXPECT_EQ(AudioOutput::played().size(), 1u);
}

// PlaySound stops the channel before it looks at the setting, which is how switching sound off
// silences running music. With sound off nothing is loaded, so id 15 gets no entry in clipDict.
TEST_F(SoundManagerTest, SoundOffStillStopsTheChannelAndLoadsNothing) {
    sound().Init();
    ASSERT_TRUE(Channel(4).isPlaying());
    setting = 0;
    sound().PlaySound(22);  // what the sound-settings handler does on a change
    EXPECT_FALSE(Channel(4).isPlaying());
    sound().PlaySound(15);
    EXPECT_FALSE(sound().clipDict.contains(15));
    EXPECT_FALSE(Channel(3).isPlaying());

    setting = 1;
    sound().PlaySound(22);
    EXPECT_TRUE(Channel(4).isPlaying());
    // The start in Init and the replay just now; the two calls made with sound off are not in the
    // log.
    EXPECT_EQ(Played().size(), 2u);
}

// Ids 16 and 15 are both of type 3 and share a channel, so the second replaces the first. Music is
// type 4 with its own channel. Effects run once at full volume, unlike the looping music at half.
TEST_F(SoundManagerTest, ASoundCutsTheOneBeforeOfItsTypeOnly) {
    sound().Init();
    sound().PlaySound(16);
    sound().PlaySound(15);
    EXPECT_EQ(Channel(3).clip->name(), "Assets/Res/Sound/effect/open.mp3");
    EXPECT_TRUE(Channel(3).isPlaying());
    EXPECT_FLOAT_EQ(Channel(3).volume, 1.0f);
    EXPECT_FALSE(Channel(3).loop);
    EXPECT_TRUE(Channel(4).isPlaying());  // the music goes on
    EXPECT_EQ(Played(), (std::vector<std::string>{"Assets/Res/Sound/bgm/home.mp3",
                                                  "Assets/Res/Sound/effect/hop.mp3",
                                                  "Assets/Res/Sound/effect/open.mp3"}));
}

// An unknown id has no type, hence no channel to stop: the effect and the music run on, and no
// clip is stored.
TEST_F(SoundManagerTest, AnIdWithoutARowChangesNothing) {
    sound().Init();
    sound().PlaySound(16);
    auto clips = sound().clipDict.size();
    sound().PlaySound(999);
    EXPECT_TRUE(Channel(3).isPlaying());
    EXPECT_TRUE(Channel(4).isPlaying());
    EXPECT_EQ(sound().clipDict.size(), clips);
    EXPECT_EQ(Played().size(), 2u);
}

// A failed load is stored as an empty clip, so the id is present in clipDict although nothing
// plays.
TEST_F(SoundManagerTest, FilesThatAreMissingOrNoAudioGiveAnEmptyClip) {
    sound().Init();
    for (int id : {31, 32, 30}) {
        sound().PlaySound(id);
        ASSERT_TRUE(sound().clipDict.contains(id)) << id;
        EXPECT_TRUE(sound().clipDict.at(id)->empty()) << id;
    }
    EXPECT_FALSE(Channel(3).isPlaying());
    EXPECT_FALSE(Channel(9).isPlaying());
    EXPECT_EQ(Played().size(), 1u);  // the home music only
}

TEST_F(SoundManagerTest, CellEventsPlayTheirVoices) {
    sound().Init();
    // Drops the home music that Init started, so the log holds event voices alone.
    AudioOutput::Clear();
    // A row of type 2 with key 2 does exist, so the silence comes from the event's Key and not
    // from a missing row.
    sound().PlayEventSound(CellEvent{0, 2});  // GOLD: silent, whatever its value
    sound().PlayEventSound(CellEvent{5, 2});  // TURN
    sound().PlayEventSound(CellEvent{2, 9});  // GAMEROOM with no row of that key
    EXPECT_TRUE(Played().empty());

    sound().PlayEventSound(CellEvent{2, 2});  // GAMEROOM: type 2, key 2
    sound().PlayEventSound(CellEvent{9, 1});  // RANDOM: type 1, key 1
    EXPECT_EQ(Played(), (std::vector<std::string>{"Assets/Res/Sound/role/n_gameroom.mp3",
                                                  "Assets/Res/Sound/role/n_random_lucky.mp3"}));
    sound().PlayEventSound(CellEvent{9, 2});  // RANDOM, key 2 is a type-2 row only
    EXPECT_EQ(Played().size(), 2u);
}

// Pawn voices are cached by id, not by pawn. Changing the pawn alone therefore keeps the old clip;
// OnRoleChange drops the cached voices, and the next play loads from the new prefix.
TEST_F(SoundManagerTest, APawnChangeReloadsPawnVoicesFromTheNewFolder) {
    role = 1;
    sound().Init();
    sound().PlaySound(1);
    sound().PlaySound(16);
    EXPECT_EQ(Channel(2).clip->name(), "Assets/Res/Sound/role/w_gameroom.mp3");
    auto hop = sound().clipDict.at(16);

    role = 2;
    sound().PlaySound(1);  // still the loaded clip
    EXPECT_EQ(Channel(2).clip->name(), "Assets/Res/Sound/role/w_gameroom.mp3");
    EventManager::Instance().TriggerEvent(EventEnum::OnRoleChange);
    EXPECT_FALSE(sound().clipDict.contains(1));
    EXPECT_EQ(sound().clipDict.at(16), hop);  // effects stay loaded
    sound().PlaySound(1);
    EXPECT_EQ(Channel(2).clip->name(), "Assets/Res/Sound/role/n_gameroom.mp3");
}

// Five frames of 0.05 s make 0.25 s, enough for the effect to end before the mute. The music must
// resume at the position it had, though half a second passes while muted, and a play count of 1
// proves the finished effect was not started again.
TEST_F(SoundManagerTest, MuteAroundAnAdvertResumesTheMusicButNoFinishedEffect) {
    sound().Init();
    sound().PlaySound(15);  // about 0.1 s
    Frames(5, 0.05);
    ASSERT_FALSE(Channel(3).isPlaying());
    double at = Channel(4).time();

    sound().set_IsMute(true);
    EXPECT_FALSE(Channel(4).isPlaying());
    Frames(10, 0.05);
    sound().set_IsMute(false);
    EXPECT_TRUE(Channel(4).isPlaying());
    EXPECT_DOUBLE_EQ(Channel(4).time(), at);
    EXPECT_FALSE(Channel(3).isPlaying());
    EXPECT_EQ(Channel(3).playCount(), 1);
}

// set_IsMute looks at the sound setting first and leaves the channels alone when it is off.
// PauseCtrl skips that check, so it can halt music that is still running after the switch.
TEST_F(SoundManagerTest, MuteDoesNothingWithSoundOffButPauseCtrlAlwaysActs) {
    sound().Init();
    setting = 0;  // switched off without a replay: the music still runs
    sound().set_IsMute(true);
    EXPECT_TRUE(Channel(4).isPlaying());
    sound().PauseCtrl(true);
    EXPECT_FALSE(Channel(4).isPlaying());
    sound().PauseCtrl(false);
    EXPECT_TRUE(Channel(4).isPlaying());
}

// Without callbacks the setting counts as off, and Init and PlaySound start nothing. The path
// still needs a pawn, and it falls back to the "n" prefix.
TEST_F(SoundManagerTest, UntilTheGameLogicIsWiredSoundIsOff) {
    sound().soundSetting = nullptr;
    sound().roleId = nullptr;
    sound().Init();
    sound().PlaySound(22);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(sound().ClipPath(0, "_hello.mp3"), "Assets/Res/Sound/role/n_hello.mp3");
}

}  // namespace
}  // namespace diceboard
