#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "platform/app/Application.h"
#include "platform/app/Io.h"
#include "platform/app/ManualClock.h"
#include "platform/plugin/PluginHost.h"
#include "platform/plugin/RecordingTransport.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "sdk/MyVostrelClientListener.h"
#include "sdk/StatSDK.h"
#include "sdk/VostrelCallbackManager.h"
#include "sdk/VostrelInit.h"
#include "sdk/VostrelPMaxUtils.h"
#include "sdk/VostrelSDK.h"

namespace diceboard::testing {

// The smallest world the bridge runs in: a manual clock driving the frame
// loop, stored settings in a fresh folder, no facade, an empty callback side.
// With `withTransport` the facade made next is the phone implementation over
// a recording transport; otherwise it is the desktop substitute.
class SdkWorld : public ::testing::Test {
  protected:
    explicit SdkWorld(bool withTransport) : withTransport_(withTransport) {}

    void SetUp() override {
        dir = ::diceboard::testing::FreshTestDir("sdk");
        ::diceboard::testing::UseManualClock(clock, dir);
        platform::settings::StoredSettings::Instance().Open(dir / "settings.dat");
        Reset();
        if (withTransport_) {
            platform::plugin::PluginHost::SetTransport(transport);
        }
    }

    void TearDown() override {
        Reset();
        std::filesystem::remove_all(dir);
    }

    void Reset() {
        platform::scene::SceneManager::Instance().DestroyAll();
        platform::app::IoContext::Main().Poll();
        VostrelSDK::DestroyForTests();
        VostrelCallbackManager::ResetForTests();
        VostrelInit::Listener.reset();
        MyVostrelClientListener::setLoginFlag = nullptr;
        VostrelSDK::SetSubstituteOptions(VostrelEditorOptions{});
        VostrelPMaxUtils::getInstance().cashConfigIds.clear();
        StatSDK::_instance.reset();
        platform::plugin::PluginHost::SetTransport(nullptr);
    }

    // Frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        platform::app::StepFrames(platform::app::Application::Instance(), *clock, frames, 1.0 / 60);
    }

    platform::settings::StoredSettings& settings() {
        return platform::settings::StoredSettings::Instance();
    }

    std::shared_ptr<platform::app::ManualClock> clock =
        std::make_shared<platform::app::ManualClock>();
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    std::filesystem::path dir;

  private:
    bool withTransport_;
};

inline std::string Text(const platform::plugin::JavaArg& arg) {
    return std::get<std::string>(arg);
}

}  // namespace diceboard::testing
