/*
 * Checks how UI packages are loaded from an asset root, registered with the toolkit and removed
 * again, and how the toolkit's requests for pictures, sounds and skeletons come back through
 * CustomLoad. Each test runs on a temporary directory that SetUp fills, with a manual clock, so a
 * load completes only when Frames steps the application. The manager is a process-wide instance:
 * TearDown has to take the packages out by name, or the next test would find them registered. The
 * last test covers the image loader that reads plain asset paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "ui/AssetImageLoader.h"
#include "ui/UIPackageManager.h"

namespace diceboard {
namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::scene::Routine;
using platform::uikit::DestroyMethod;
using platform::uikit::ResourceType;
using platform::uikit::UIPackage;
using platform::uikit::UIRuntime;
using Bytes = UIPackageManager::AssetBytes;

// Files are named here without the package prefix: click.wav is read from
// Assets/Res/UI/Lobby/Lobby_click.wav, and the layout itself from Lobby_fui.bytes beside it.
constexpr const char* kLobbyLayout = R"(<package name="Lobby">
  <component name="Hall" width="720" height="1280">
    <child name="pic" kind="loader" url="ui://Lobby/logo"/>
  </component>
  <image name="logo" width="64" height="64" file="atlas0.png"/>
  <sound name="click" file="click.wav"/>
  <skeleton name="godAni" file="god_SkeletonData.asset"/>
</package>)";

// An asset root with the layouts and resources of a package "Lobby", on a manual clock.
class UIPackageManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ui-packages-XXXXXX";
        dir = mkdtemp(pattern);
        Write("Assets/Res/UI/Lobby/Lobby_fui.bytes", kLobbyLayout);
        Write("Assets/Res/UI/Lobby/Lobby_atlas0.png", "PNG0");
        Write("Assets/Res/UI/Lobby/Lobby_click.wav", "RIFF");
        // The layout does not mention the .mp3 and .ogg files; they serve the direct CustomLoad
        // calls.
        Write("Assets/Res/UI/Lobby/Lobby_click.mp3", "ID3");
        Write("Assets/Res/UI/Lobby/Lobby_click.ogg", "OggS");
        Write("Assets/Res/UI/Lobby/Lobby_god_SkeletonData.asset",
              R"(<skeleton name="god"><animation name="manmon" duration="1.5">)"
              R"(<event name="best" time="0.9"/></animation></skeleton>)");
        // This layout exists but does not parse. The name Missing, used beside it, has no file at
        // all.
        Write("Assets/Res/UI/Broken/Broken_fui.bytes", "<package");
        Write("Assets/Res/AtlasRes/Map/event/Event3.png", "EVT3");
        platform::AssetManager::Instance().Reset();
        platform::AssetManager::Instance().SetRoot(dir);
        clock = std::make_shared<platform::app::ManualClock>();
        platform::app::Application::Instance().SetClock(clock);
        platform::scene::SceneManager::Instance().DestroyAll();
        UIRuntime::Reset();
    }
    void TearDown() override {
        // Names that a test never registered are harmless here, since RemovePackage ignores them.
        for (const char* name : {"Lobby", "Broken", "Missing"}) {
            manager.RemovePackage(name);
        }
        platform::scene::SceneManager::Instance().DestroyAll();
        UIRuntime::Reset();
        platform::AssetManager::Instance().Reset();
        fs::remove_all(dir);
    }

    // The path is relative to the temporary root, and missing parent directories are created
    // first.
    void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << bytes;
    }
    // Each frame moves the clock by 0.02 seconds, and no real time is spent waiting.
    void Frames(int n = 1) {
        platform::app::StepFrames(platform::app::Application::Instance(), *clock, n, 0.02);
    }
    static std::string Text(const std::any& resource) {
        const Bytes* bytes = std::any_cast<Bytes>(&resource);
        return bytes && *bytes ? std::string((*bytes)->begin(), (*bytes)->end()) : "<none>";
    }

    UIPackageManager& manager = UIPackageManager::Instance();
    std::shared_ptr<platform::app::ManualClock> clock;
    fs::path dir;
};

TEST_F(UIPackageManagerTest, PackagePathFollowsThePattern) {
    // The result is a prefix without an extension; the layout and resource files add their own
    // endings to it.
    EXPECT_EQ(UIPackageManager::PackagePath("Common"), "Assets/Res/UI/Common/Common");
}

TEST_F(UIPackageManagerTest, AddPackageRegistersOnALaterFrame) {
    int done = 0;
    manager.AddPackage("Lobby", [&] { ++done; });
    // Nothing is registered and done has not run until a frame has passed.
    EXPECT_FALSE(manager.IsExist("Lobby"));
    EXPECT_EQ(done, 0);
    Frames();
    EXPECT_TRUE(manager.IsExist("Lobby"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager.packages.at("Lobby"), UIPackage::GetByName("Lobby"));
    EXPECT_NE(UIPackage::CreateObject("Lobby", "Hall"), nullptr);

    // Registered already: done runs before AddPackage returns.
    manager.AddPackage("Lobby", [&] { ++done; });
    // The count rises with no frame in between, so callers must be ready for done to run inside
    // AddPackage.
    EXPECT_EQ(done, 2);
    manager.AddPackage("Lobby");
    Frames();
    EXPECT_EQ(done, 2);
}

// The name is taken by value because a coroutine copies its parameters into its own frame, and
// this one outlives the call. The two references are not copied, so what they refer to must live
// until the routine ends. finished is set only if the await completes.
Routine AwaitPackage(UIPackageManager& manager, std::string name, bool& finished) {
    co_await manager.AddPackageAsync(std::move(name));
    finished = true;
}

TEST_F(UIPackageManagerTest, AddPackageThenAddPackageAsyncKeepOneRegistration) {
    int done = 0;
    bool finished = false;
    LogCapture capture;
    // Both loads run before either completes; both done actions run.
    manager.AddPackage("Lobby", [&] { ++done; });
    manager.AddPackage("Lobby", [&] { ++done; });
    platform::scene::SceneManager::Instance().StartRoutine(
        AwaitPackage(manager, "Lobby", finished));
    // Stops as soon as the routine has finished; the limit of five frames keeps a lost completion
    // from looping forever.
    for (int i = 0; i < 5 && !finished; ++i) {
        Frames();
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(manager.IsExist("Lobby"));
    // Three requests for one name leave a single entry, and it is the package the toolkit holds.
    EXPECT_EQ(manager.packages.size(), 1u);
    EXPECT_EQ(manager.packages.at("Lobby"), UIPackage::GetByName("Lobby"));
    // Loads that find the package already registered must not report that as an error.
    for (const auto& line : capture.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }

    // Awaiting a registered package ends at once.
    bool again = false;
    platform::scene::SceneManager::Instance().StartRoutine(AwaitPackage(manager, "Lobby", again));
    Frames();
    EXPECT_TRUE(again);
}

TEST_F(UIPackageManagerTest, UnreadableLayoutsRegisterNothing) {
    for (const char* name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        int done = 0;
        bool finished = false;
        LogCapture capture;
        manager.AddPackage(name, [&] { ++done; });
        platform::scene::SceneManager::Instance().StartRoutine(
            AwaitPackage(manager, name, finished));
        // Three frames are more than a good layout needs, so done staying at 0 means failure and
        // not a slow load.
        Frames(3);
        EXPECT_EQ(done, 0);
        // A failed load does not resume the waiting routine, so code after co_await must not be
        // counted on to run.
        EXPECT_FALSE(finished);
        EXPECT_FALSE(manager.IsExist(name));
        EXPECT_EQ(UIPackage::GetByName(name), nullptr);
        // The callback load and the awaited load fail separately, and each mentions the package in
        // the log.
        EXPECT_GE(capture.Count(name), 2);
    }
}

TEST_F(UIPackageManagerTest, CustomLoadDecidesTheKindOfResource) {
    struct Case {
        const char* name;
        const char* extension;
        ResourceType type;
        const char* bytes;  // nullptr: nothing returned
        const char* error;  // the error line expected, or nullptr for none
    };
    // The .ogg file exists, but its extension is not accepted for audio, so it gives an empty
    // result and one error line. The missing .png also gives an empty result, but logs nothing.
    // The first path shows that backslashes are accepted as separators.
    const Case cases[] = {
        {"Assets\\Res\\UI\\Lobby\\Lobby_atlas0", ".png", ResourceType::Texture, "PNG0", nullptr},
        {"Assets/Res/UI/Lobby/Lobby_click", ".wav", ResourceType::Audio, "RIFF", nullptr},
        {"Assets/Res/UI/Lobby/Lobby_click", ".mp3", ResourceType::Audio, "ID3", nullptr},
        // A texture request wins over the extension.
        {"Assets/Res/UI/Lobby/Lobby_click", ".wav", ResourceType::Texture, "RIFF", nullptr},
        {"Assets/Res/UI/Lobby/Lobby_click", ".ogg", ResourceType::Audio, nullptr,
         "<---->Assets/Res/UI/Lobby/Lobby_click<---->.ogg<---->"
         "diceboard::platform::uikit::ResourceType::Audio<---->"},
        {"Assets/Res/UI/Lobby/Lobby_nothing", ".png", ResourceType::Texture, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.extension);
        LogCapture capture;
        // Starts at a value CustomLoad does not leave in place, so None afterwards proves that it
        // wrote the parameter, even when nothing was loaded.
        DestroyMethod destroy = DestroyMethod::Destroy;
        std::any got = manager.CustomLoad(c.name, c.extension, c.type, destroy);
        EXPECT_EQ(destroy, DestroyMethod::None);
        if (c.bytes) {
            EXPECT_EQ(Text(got), c.bytes);
        } else {
            EXPECT_FALSE(got.has_value());
        }
        if (c.error) {
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_EQ(capture.Lines()[0].text, c.error);
            EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
    }

    DestroyMethod destroy;
    std::any skeleton = manager.CustomLoad("Assets\\Res\\UI\\Lobby\\Lobby_god_SkeletonData",
                                           ".asset", ResourceType::Skeleton, destroy);
    // any_cast needs the exact stored type, const included. Skeletons arrive parsed, unlike
    // textures and sounds, which arrive as bytes.
    auto* data = std::any_cast<std::shared_ptr<const platform::skeleton::SkeletonData>>(&skeleton);
    ASSERT_NE(data, nullptr);
    ASSERT_NE((*data)->FindAnimation("manmon"), nullptr);
    EXPECT_EQ((*data)->FindAnimation("manmon")->events.at(0).name, "best");
}

TEST_F(UIPackageManagerTest, ToolkitAsksForResourcesThroughCustomLoad) {
    manager.AddPackage("Lobby");
    Frames();
    // The layout maps logo to atlas0.png, so the bytes written for that file come back as the
    // picture's native data.
    auto picture = UIPackage::GetImageByURL("ui://Lobby/logo");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Text(picture->native), "PNG0");
    EXPECT_EQ(Text(UIPackage::GetByName("Lobby")->GetSound("click")), "RIFF");
    auto skeleton = UIPackage::GetSkeletonByURL("ui://Lobby/godAni");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NE(skeleton->FindAnimation("manmon"), nullptr);
}

TEST_F(UIPackageManagerTest, RemovePackageUnregistersOnlyWhatWasAdded) {
    // A name that was never added is ignored.
    manager.RemovePackage("Never");
    manager.AddPackage("Lobby");
    Frames();
    ASSERT_TRUE(manager.IsExist("Lobby"));
    manager.RemovePackage("Lobby");
    EXPECT_FALSE(manager.IsExist("Lobby"));
    EXPECT_EQ(UIPackage::GetByName("Lobby"), nullptr);
    // Gone from the toolkit already: only the entry goes.
    manager.AddPackage("Lobby");
    Frames();
    // Removes the package behind the manager's back, so its entry now refers to something the
    // toolkit no longer has.
    UIPackage::RemovePackage("Lobby");
    manager.RemovePackage("Lobby");
    EXPECT_FALSE(manager.IsExist("Lobby"));
}

TEST_F(UIPackageManagerTest, AssetImageLoaderLoadsAssetPaths) {
    // Has to come before CreateLoader, which then makes this class instead of the toolkit's own
    // loader.
    AssetImageLoader::Install();
    auto loader = UIRuntime::Get().CreateLoader();
    ASSERT_NE(std::dynamic_pointer_cast<AssetImageLoader>(loader), nullptr);
    loader->set_url("Assets/Res/AtlasRes/Map/event/Event3.png");
    ASSERT_NE(loader->texture(), nullptr);
    EXPECT_EQ(Text(loader->texture()->native), "EVT3");
    EXPECT_FALSE(loader->loadFailed());

    loader->set_url("Assets/Res/AtlasRes/Map/event/Event99.png");
    // A failed load also clears the earlier picture, so no stale texture stays on screen.
    EXPECT_EQ(loader->texture(), nullptr);
    EXPECT_TRUE(loader->loadFailed());
}

}  // namespace
}  // namespace diceboard
