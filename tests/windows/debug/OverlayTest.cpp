// The frame-rate overlay and the area marker: readings, colours and the drawing pass.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "windows/debug/AreaTest.h"
#include "windows/debug/DebugGui.h"
#include "windows/debug/FPSOnGUIText.h"

namespace diceboard::debugtest {
namespace {

using platform::app::Application;

// Fixture that steps a real application frame by frame on a manual clock, so readings depend on
// frame counts and lengths and not on the machine. The clock, time scale, scene nodes and
// DebugGui::color outlive a test, so SetUp puts them in a known state before a component is added.
class OverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::Instance().SetClock(clock);
        Application::Instance().set_timeScale(1.0);
        platform::scene::SceneManager::Instance().DestroyAll();
        DebugGui::color = GuiColor::white();
    }
    void TearDown() override {
        platform::scene::SceneManager::Instance().DestroyAll();
        Application::Instance().set_timeScale(1.0);
    }

    template <class T>
    std::shared_ptr<T> Add() {
        return platform::scene::Node::Create("Overlay")->AddComponent<T>();
    }
    void Frames(int n, double seconds) {
        platform::app::StepFrames(Application::Instance(), *clock, n, seconds);
    }

    std::shared_ptr<platform::app::ManualClock> clock =
        std::make_shared<platform::app::ManualClock>();
};

TEST_F(OverlayTest, FirstReadingComesBeforeAnyFrameIsCounted) {
    auto overlay = Add<FPSOnGUIText>();
    Frames(1, 1.0 / 16);
    // The first frame takes a reading while nothing has been counted yet, hence NaN, and red is
    // the colour that goes with it. The frame is counted afterwards, which leaves frames at 1.
    EXPECT_EQ(overlay->sFPS, "NaN");
    EXPECT_EQ(overlay->color, GuiColor::red());
    EXPECT_EQ(overlay->LabelText(), "<color=#00ff00><size=30> NaN </size></color>");
    EXPECT_EQ(overlay->frames, 1);
}

struct RateCase {
    double frameSeconds;
    double timeScale;
    const char* text;
    GuiColor color;
};

// Frame times and scales whose products are exact, so the thresholds are met exactly.
TEST_F(OverlayTest, ReadingIsTheScaledRateAndItsColourFollowsTheThresholds) {
    // The expected text is timeScale / frameSeconds: 1.875 at 1/16 s gives 30. The rows pin both
    // edges: 30 is green and 29 yellow, 11 is yellow and 10 red.
    const RateCase cases[] = {
        {1.0 / 32, 1.0, "32", GuiColor::green()},  {1.0 / 16, 1.875, "30", GuiColor::green()},
        {1.0 / 32, 1.5, "48", GuiColor::green()},  {1.0 / 16, 1.8125, "29", GuiColor::yellow()},
        {1.0 / 16, 1.0, "16", GuiColor::yellow()}, {1.0 / 16, 0.6875, "11", GuiColor::yellow()},
        {1.0 / 16, 0.625, "10", GuiColor::red()},  {1.0 / 8, 1.0, "8", GuiColor::red()},
        {1.0 / 64, 0.125, "8", GuiColor::red()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s at scale " << c.timeScale);
        platform::scene::SceneManager::Instance().DestroyAll();
        Application::Instance().set_timeScale(c.timeScale);
        // A new overlay would show NaN from its first frame, so the run must reach a later
        // reading. Dividing by the scale keeps the game time near 1.5 s: at scale 0.625 and 1/16 s
        // it is 38 frames.
        auto overlay = Add<FPSOnGUIText>();
        // More than one reading period of game time.
        Frames(static_cast<int>(1.5 / c.timeScale / c.frameSeconds), c.frameSeconds);
        EXPECT_EQ(overlay->sFPS, c.text);
        EXPECT_EQ(overlay->color, c.color);
    }
}

TEST_F(OverlayTest, DecimalsAreClampedAndTheCountersRestartAtEachReading) {
    auto overlay = Add<FPSOnGUIText>();
    overlay->nbDecimal = 2;
    Frames(12, 1.0 / 16);  // readings at 0 and 0.5 s
    EXPECT_EQ(overlay->sFPS, "16.00");
    // A 0.5 s period holds 8 frames of 1/16 s. Without the restart at the reading the count would
    // be 12 here.
    EXPECT_LE(overlay->frames, 8);

    // The decimals are limited to 0 through 10, so 14 prints ten and -3 none. Eight frames make
    // one full period, enough for a reading with the new setting.
    overlay->nbDecimal = 14;
    Frames(8, 1.0 / 16);
    EXPECT_EQ(overlay->sFPS, "16.0000000000");
    overlay->nbDecimal = -3;
    Frames(8, 1.0 / 16);
    EXPECT_EQ(overlay->sFPS, "16");
}

TEST_F(OverlayTest, DrawingPassUsesTheReadingColourUnlessSwitchedOff) {
    auto overlay = Add<FPSOnGUIText>();
    Frames(12, 1.0 / 16);
    EXPECT_EQ(DebugGui::color, GuiColor::yellow());
    ASSERT_TRUE(overlay->style);
    EXPECT_EQ(overlay->style->alignment, GuiAnchor::MiddleCenter);
    EXPECT_EQ(overlay->style->textColor, GuiColor::white());
    EXPECT_EQ(overlay->startRect, (GuiRect{375, 0, 75, 50}));

    // Only the drawing colour falls back to white; the overlay keeps the yellow of its last
    // reading.
    overlay->updateColor = false;
    Frames(1, 1.0 / 16);
    EXPECT_EQ(DebugGui::color, GuiColor::white());
    EXPECT_EQ(overlay->color, GuiColor::yellow());
}

TEST_F(OverlayTest, AreaMarkerCountsWithoutAReadingAndMovesBySetPos) {
    auto area = Add<AreaTest>();
    EXPECT_EQ(area->startRect, (GuiRect{375, 100, 112, 112}));
    // At 16 frames a second the rate overlay would turn yellow. The marker stays green because it
    // takes no reading, yet its counter still restarts, so 12 frames leave at most 8.
    Frames(12, 1.0 / 16);
    EXPECT_EQ(DebugGui::color, GuiColor::green());
    EXPECT_GT(area->frames, 0);
    EXPECT_LE(area->frames, 8);

    area->SetPos(10, 20);
    Frames(1, 1.0 / 16);
    EXPECT_EQ(area->startRect, (GuiRect{10, 20, 112, 112}));
    EXPECT_EQ(area->color, GuiColor::green());
}

}  // namespace
}  // namespace diceboard::debugtest
