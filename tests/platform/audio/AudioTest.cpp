/*
 * Checks the length a clip gets from the bytes of its file, and how a source moves through a clip
 * as frames are stepped. The source tests run on a manual clock with the time scale at 1.5, so
 * progress measured in scaled time would give wrong positions. Play() reports to the static
 * AudioOutput record, which the fixture clears beforehand. The time scale is also shared by the
 * process and goes back to 1.0 afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AudioFiles.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

namespace diceboard::platform::audio {
namespace {

TEST(AudioClipTest, LengthComesFromTheFile) {
    auto wave = AudioClip::FromBytes("w", testing::WaveFile(1.5));
    ASSERT_NE(wave, nullptr);
    EXPECT_DOUBLE_EQ(wave->length(), 1.5);
    auto mp3 = AudioClip::FromBytes("m", testing::Mp3File(10));
    ASSERT_NE(mp3, nullptr);
    // An MP3 frame here holds 1152 samples, so ten of them at 44100 Hz last about 0.261 seconds.
    EXPECT_NEAR(mp3->length(), 10 * 1152 / 44100.0, 1e-9);
    EXPECT_FALSE(mp3->empty());
}

TEST(AudioClipTest, BytesThatHoldNoAudioAreNoClip) {
    auto wave = testing::WaveFile(1.0);
    std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0},                          // a tag, no frame
        {'I', 'D', '3', 3, 0, 0, 0x7f, 0x7f, 0x7f, 0x7f, 0xff, 0xfb},  // tag larger than file
        std::vector<std::uint8_t>(wave.begin(), wave.begin() + 20),    // header cut short
        {0xff, 0xfb, 0xf0, 0x00},                                      // bad bit-rate index
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        EXPECT_EQ(AudioClip::FromBytes("x", broken[i]), nullptr) << "case " << i;
    }
    // A file cut inside its data plays what it has.
    std::vector<std::uint8_t> cut(wave.begin(), wave.begin() + 44 + 4000);
    // The cut keeps the 44-byte header and 4000 bytes of sound. The length follows the bytes
    // present, 0.5 seconds, and not the full second the header was written for.
    ASSERT_NE(AudioClip::FromBytes("cut", cut), nullptr);
    EXPECT_DOUBLE_EQ(AudioClip::FromBytes("cut", cut)->length(), 0.5);
    EXPECT_TRUE(AudioClip::Empty()->empty());
}

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() : clock(std::make_shared<app::ManualClock>()) {
        app::Application::Instance().SetClock(clock);
        app::Application::Instance().set_timeScale(1.5);
        // Nodes of an earlier test would go on being updated by the frames stepped here, so the
        // scene is emptied before the speaker is made.
        scene::SceneManager::Instance().DestroyAll();
        AudioOutput::Clear();
        source = scene::Node::Create("speaker")->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override {
        app::Application::Instance().set_timeScale(1.0);
        scene::SceneManager::Instance().DestroyAll();
    }
    void Frames(int n, double seconds) {
        app::StepFrames(app::Application::Instance(), *clock, n, seconds);
    }
    std::shared_ptr<app::ManualClock> clock;
    std::shared_ptr<AudioSource> source;
};

TEST_F(AudioSourceTest, AClipPlaysInRealTimeToItsEnd) {
    source->clip = std::make_shared<AudioClip>("fx", 1.0);
    source->volume = 0.7f;
    source->Play();
    // The start is recorded within Play() itself; no frame has run yet.
    ASSERT_EQ(AudioOutput::played().size(), 1u);
    EXPECT_EQ(AudioOutput::played()[0].clip, "fx");
    EXPECT_FLOAT_EQ(AudioOutput::played()[0].volume, 0.7f);
    // Scaled by 1.5, these nine frames would count as 1.35 seconds and the clip would already be
    // over.
    Frames(9, 0.1);  // 0.9 real seconds, whatever the time scale
    EXPECT_TRUE(source->isPlaying());
    // Two more frames bring the time to 1.1 seconds, safely past the end, so rounding in the sums
    // of 0.1 does not matter.
    Frames(2, 0.1);
    EXPECT_FALSE(source->isPlaying());
    // A finished clip does not come back on UnPause.
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndLoopsStartAgain) {
    source->clip = std::make_shared<AudioClip>("music", 1.0);
    source->loop = true;
    source->Play();
    Frames(3, 0.1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds pass while paused, twice the clip's length, and none of it may count.
    Frames(20, 0.1);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
    // From 0.3 another full second leads to 1.3, which wraps to 0.3 in a clip of one second. The
    // tolerance is wider here because more steps are added up.
    Frames(10, 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3, 1e-6);
    // Stop rewinds and also forgets the pause, so the UnPause that follows has nothing to resume.
    source->Stop();
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

// Covers both a source whose clip was never set and a clip without sound. Neither counts as a
// play, so the play count and the output record stay empty.
TEST_F(AudioSourceTest, AnEmptyOrMissingClipPlaysNothing) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = AudioClip::Empty("none");
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AudioOutput::played().empty());
    EXPECT_EQ(source->playCount(), 0);
}

}  // namespace
}  // namespace diceboard::platform::audio
