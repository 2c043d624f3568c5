/*
 * Gives tests an emptied scene manager and a clock that moves by hand. The application and the
 * scene manager are process-wide, so nodes are destroyed at both ends of a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/scene/SceneManager.h"

namespace diceboard {

// A fresh world for each test: a manual clock, no scenes, no nodes.
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() : clock(std::make_shared<platform::app::ManualClock>()) {
        app().SetClock(clock);
        // The time scale is application-wide too, so a value left by an earlier test is put back.
        app().set_timeScale(1.0);
        platform::scene::SceneManager::Instance().DestroyAll();
    }
    ~ShellFixture() override { platform::scene::SceneManager::Instance().DestroyAll(); }

    static platform::app::Application& app() { return platform::app::Application::Instance(); }
    void Frames(int n, double seconds = 0.25) {
        platform::app::StepFrames(app(), *clock, n, seconds);
    }

    std::shared_ptr<platform::app::ManualClock> clock;
};

}  // namespace diceboard
