/*
 * Builds a small asset root in a temporary directory and loads from it through the shared
 * AssetManager, at once and asynchronously, with a file beside the root as the target of escaping
 * paths. The manager and the Application are process-wide, so the fixture installs its own clock
 * and resets the manager before and after a test. An asynchronous request finishes when a frame is
 * stepped: a test starts it, calls Frame() and then reads the handle or what the callback stored.
 * The bundle calls complete the same way, with their answers set beforehand through
 * ConfigureBundles.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"

namespace diceboard::platform {
namespace {

namespace fs = std::filesystem;
using app::Application;

class AssetManagerTest : public ::testing::Test {
  protected:
    AssetManagerTest() : clock(std::make_shared<app::ManualClock>()) {
        char pattern[] = "/tmp/assets-test-XXXXXX";
        dir = mkdtemp(pattern);
        root = dir / "assetroot";
        // The length is given because the data starts with a zero byte; built from the literal
        // alone, the string would be empty.
        Write(root / "Assets/Res/DB/BuildingDB.bytes", std::string("\x00\x01\xff\x7f", 4));
        Write(root / "Assets/Res/Language/lang_br.xml",
              "<strings><s k=\"1\">Ol\xc3\xa1</s></strings>");
        Write(dir / "secret.txt", "outside the root");
        fs::create_directories(root / "Assets/Res/Dir");
        Application::Instance().SetClock(clock);
        // The reset comes before SetRoot, so the new root is set on a manager that holds nothing
        // from the test before.
        assets.Reset();
        assets.SetRoot(root);
    }
    // The manager outlives the fixture, so it is reset before the directory it reads from is
    // deleted.
    ~AssetManagerTest() override {
        assets.Reset();
        fs::remove_all(dir);
    }

    static void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Moves the manual clock by 0.02 seconds and runs one frame, which is what lets pending
    // requests complete.
    void Frame() { app::StepFrames(Application::Instance(), *clock, 1, 0.02); }

    AssetManager& assets = AssetManager::Instance();
    std::shared_ptr<app::ManualClock> clock;
    fs::path dir;
    fs::path root;
};

TEST_F(AssetManagerTest, LoadsBytesAndTextBelowTheRoot) {
    auto bytes = assets.LoadRaw("Assets/Res/DB/BuildingDB.bytes");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0x7f}));
    auto xml = assets.LoadXml("Assets/Res/Language/lang_br.xml");
    ASSERT_TRUE(xml.has_value());
    EXPECT_EQ(*xml, "<strings><s k=\"1\">Ol\xc3\xa1</s></strings>");
    // A leading "./" is harmless and names the same asset, unlike the ".." paths refused further
    // down.
    EXPECT_EQ(assets.LoadText("./Assets/Res/Language/lang_br.xml"), xml);
    EXPECT_TRUE(assets.Contains("Assets/Res/DB/BuildingDB.bytes"));
    EXPECT_FALSE(assets.Contains("Assets/Res/Dir"));
}

TEST_F(AssetManagerTest, MissingFileIsNotFoundWithoutAnError) {
    LogCapture log;
    EXPECT_EQ(assets.LoadRaw("Assets/Res/DB/NoSuchDB.bytes"), std::nullopt);
    EXPECT_EQ(assets.LoadText("Assets/Res/Nowhere/x.txt"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
    // A folder is not an asset.
    EXPECT_EQ(assets.LoadRaw("Assets/Res/Dir"), std::nullopt);
    EXPECT_TRUE(log.Contains("not a file"));
}

TEST_F(AssetManagerTest, PathsThatLeaveTheRootAreRefusedAndLogged) {
    // Counting folders shows why a path is out: Assets/Res/DB is three deep and four ".." follow,
    // which ends one level above the root. Assets/Res/.. would still land inside the root and is
    // refused all the same. The last path is 35 bytes long: 30 for a real asset's name, a zero
    // byte and ".txt". A C file call would stop at the zero and open the asset.
    const std::string refused[] = {
        "",
        "/etc/passwd",
        (dir / "secret.txt").string(),
        "../secret.txt",
        "Assets/../../secret.txt",
        "Assets/Res/DB/../../../../secret.txt",
        "Assets/Res/..",
        std::string("Assets/Res/DB/BuildingDB.bytes\0.txt", 35),
    };
    for (const auto& path : refused) {
        // A new capture for this path, so that a refusal logged for an earlier one cannot satisfy
        // the check.
        LogCapture log;
        EXPECT_EQ(assets.LoadRaw(path), std::nullopt) << path;
        EXPECT_EQ(assets.LoadText(path), std::nullopt) << path;
        EXPECT_FALSE(assets.Contains(path)) << path;
        EXPECT_TRUE(log.Contains("refused asset path")) << path;
    }
}

TEST_F(AssetManagerTest, AsyncLoadCompletesOnALaterFrameBeforeTheFrameCallbacks) {
    std::vector<std::string> order;
    // The hook notes when the Update phase runs, so the order of "loaded" and "update" can be
    // compared afterwards.
    auto hook = Application::Instance().AddFrameHook(app::FramePhase::Update,
                                                     [&] { order.push_back("update"); });
    std::optional<std::vector<std::uint8_t>> got;
    int calls = 0;
    auto request = assets.LoadRawAsync("Assets/Res/DB/BuildingDB.bytes", [&](const auto& bytes) {
        ++calls;
        got = bytes;
        order.push_back("loaded");
    });
    std::optional<std::string> text;
    auto textRequest =
        assets.LoadTextAsync("Assets/Res/Language/lang_br.xml", [&](const auto& t) { text = t; });
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0);

    Frame();
    // The hook holds a reference to the local vector while the Application lives on, so it has to
    // go before the test returns.
    Application::Instance().RemoveHook(hook);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->found());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, assets.LoadRaw("Assets/Res/DB/BuildingDB.bytes"));
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "update"}));
    EXPECT_EQ(text, assets.LoadText("Assets/Res/Language/lang_br.xml"));
    EXPECT_EQ(textRequest->text(), text);

    // A second frame shows that a finished request is dropped from the queue and its callback does
    // not run again.
    Frame();
    EXPECT_EQ(calls, 1);
}

// A bad path is no special case for the caller: the callback still runs, once, with an empty
// value. Only the log tells a refused path from a missing file.
TEST_F(AssetManagerTest, AsyncLoadOfAMissingOrRefusedPathCompletesEmpty) {
    LogCapture log;
    int calls = 0;
    auto missing = assets.LoadRawAsync("Assets/Res/none.bytes", [&](const auto& b) {
        ++calls;
        EXPECT_FALSE(b.has_value());
    });
    auto refused = assets.LoadTextAsync("../secret.txt", [&](const auto& t) {
        ++calls;
        EXPECT_FALSE(t.has_value());
    });
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->found());
    EXPECT_TRUE(refused->IsDone());
    EXPECT_TRUE(log.Contains("refused asset path"));
}

TEST_F(AssetManagerTest, BundleStandInReportsNothingToDownloadUnlessConfigured) {
    const std::vector<std::string> groups = {"Preload", "Bundled", "UI",    "DB",
                                             "Auto",    "3rd",     "Atlas", "Font"};
    auto init = assets.Initialize();
    auto update = assets.UpdateVersions("Res");
    auto size = assets.GetDownloadSize(groups);
    EXPECT_FALSE(size->IsDone());
    Frame();
    EXPECT_TRUE(init->ok());
    EXPECT_TRUE(assets.isInitialized());
    EXPECT_TRUE(update->ok());
    EXPECT_EQ(size->size, 0);

    // With 1234 bytes configured, three requests are queued before a single frame. They take
    // effect in the order they were made: the first size request sees 1234, the download uses it
    // up, and the second size request sees 0.
    assets.ConfigureBundles({.updateError = "", .downloadSize = 1234, .newManifestVersion = "7"});
    auto pending = assets.GetDownloadSize(groups);
    auto download = assets.Download(groups);
    auto after = assets.GetDownloadSize(groups);
    Frame();
    EXPECT_EQ(pending->size, 1234);
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(after->size, 0);
    EXPECT_EQ(assets.manifestVersion(), "7");

    // Only the error is named here; the other fields fall back to their defaults.
    assets.ConfigureBundles({.updateError = "network down"});
    auto failed = assets.UpdateVersions("Res");
    Frame();
    EXPECT_FALSE(failed->ok());
    EXPECT_EQ(failed->error, "network down");
}

TEST_F(AssetManagerTest, AddressingByFileNameInsideTheKeyFolders) {
    struct Case {
        LoadMode mode;
        const char* path;
        const char* address;
    };
    // Shortening depends on the mode and on the folder. Scenes is a key folder, so Login.unity
    // becomes its file name, or Login without the extension. DB is not one, so RoleDB.bytes keeps
    // its full path, and LoadByCustom leaves even a Scenes path whole.
    const Case cases[] = {
        {LoadMode::LoadByName, "Assets/Res/Scenes/Login.unity", "Login.unity"},
        {LoadMode::LoadByNameWithoutExtension, "Assets/Res/Scenes/Login.unity", "Login"},
        {LoadMode::LoadByNameWithoutExtension, "Assets/Res/DB/RoleDB.bytes",
         "Assets/Res/DB/RoleDB.bytes"},
        {LoadMode::LoadByCustom, "Assets/Res/Scenes/Login.unity", "Assets/Res/Scenes/Login.unity"},
    };
    for (const auto& c : cases) {
        assets.SetAddressing(c.mode, {"Scenes", "Prefabs"});
        EXPECT_EQ(assets.Address(c.path), c.address) << c.path;
    }
}

// The five-character key is rejected and the sixteen-character one accepted. Since the log may not
// contain the rejected key either, a message that used the word "short" would fail this test.
TEST_F(AssetManagerTest, DecryptKeyMustHaveSixteenCharactersAndIsNeverLogged) {
    LogCapture log;
    assets.SetAssetBundleDecryptKey("short");
    EXPECT_FALSE(assets.hasDecryptKey());
    assets.SetAssetBundleDecryptKey("0123456789abcdef");
    EXPECT_TRUE(assets.hasDecryptKey());
    EXPECT_FALSE(log.Contains("0123456789abcdef"));
    EXPECT_FALSE(log.Contains("short"));
}

}  // namespace
}  // namespace diceboard::platform
