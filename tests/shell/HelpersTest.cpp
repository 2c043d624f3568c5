/*
 * Checks the logger, the random helper and the device lookup by their visible results. A
 * LogCapture collects the lines written while it is in scope, so a test creates it before the
 * first call it wants to see. The logger tests share the static switch Logger::Loggable, and the
 * timing test moves the fixture's manual clock instead of waiting.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "ShellFixture.h"
#include "platform/core/Log.h"
#include "shell/DeviceUtil.h"
#include "shell/Logger.h"
#include "shell/RandomHelper.h"

namespace diceboard {
namespace {

using platform::LogCapture;
using platform::LogLevel;

class LoggerTest : public ShellFixture {
  protected:
    ~LoggerTest() override { Logger::Loggable = true; }
};

TEST_F(LoggerTest, SwitchSilencesEWAndIButNotT) {
    LogCapture log;
    Logger::Loggable = false;
    Logger::E("error {0}", 1);
    Logger::W("warning {0}", 2);
    Logger::I(std::string("info"));
    // T times the function by the application's clock, so advancing it by 0.25 gives exactly
    // 0.2500s whatever the machine's speed.
    Logger::T([this] { clock->AdvanceSeconds(0.25); }, "LoadTables");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "LoadTables with 0.2500s.");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
}

TEST_F(LoggerTest, LevelsAndPositionalFormats) {
    LogCapture log;
    Logger::E("[GameManager] {1} then {0}", "a", "b");
    Logger::W(std::string("{not a format}"));
    Logger::I("n={0:02}", 5);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "[GameManager] b then a");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "{not a format}");
    EXPECT_EQ(lines[2].level, LogLevel::Info);
    EXPECT_EQ(lines[2].text, "n=05");
}

TEST(RandomHelperTest, UpperBoundIsExcluded) {
    for (int i = 0; i < 100; ++i) {
        // The range from 5 to 6 holds one number, and equal bounds give that bound back instead of
        // an empty range.
        EXPECT_EQ(RandomHelper::RandomNumber(5, 6), 5);
        EXPECT_EQ(RandomHelper::RandomNumber(4, 4), 4);
    }
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = RandomHelper::RandomNumber(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(RandomHelperTest, ReversedBoundsGiveTheLowerOneAndAnError) {
    LogCapture log;
    EXPECT_EQ(RandomHelper::RandomNumber(10, 3), 10);
    EXPECT_TRUE(log.Contains("below"));
}

TEST(RandomHelperTest, SixtyFourBitDrawsVary) {
    std::set<std::uint64_t> draws;
    for (int i = 0; i < 50; ++i) {
        draws.insert(RandomHelper::RandUInt64());
    }
    EXPECT_GT(draws.size(), 45u);
}

TEST_F(LoggerTest, DeviceIdentityComesFromThePlatform) {
    app().set_deviceUniqueIdentifier("device-42");
    app().set_deviceModel("Pixel Test");
    EXPECT_EQ(DeviceUtil::DeviceIdentifier(), "device-42");
    EXPECT_EQ(DeviceUtil::DeviceModel(), "Pixel Test");
}

}  // namespace
}  // namespace diceboard
