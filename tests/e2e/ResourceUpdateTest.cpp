// The optional resource update of the update scene, switched on, with the bundle
// stand-in configured to report a failure or something to download.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "platform/assets/AssetManager.h"
#include "platform/scene/Text.h"
#include "shell/MessageBox.h"

namespace diceboard::e2e {
namespace {

using platform::AssetManager;
using platform::scene::SceneManager;

// Runs the update scene with its resource update switched on and follows it to the login window.
// What the bundles report is set through the AssetManager singleton, and the boxes are read from
// MessageBox's static list, so both outlive a single fixture object. A test that needs a failure
// or a download configures the bundles before it boots, then waits for the box, answers it and
// waits for the login.
class ResourceUpdateTest : public ClientWorld {
  protected:
    void TearDown() override {
        // The bundle setup lives in a singleton, so a size or error left here would reach the next
        // test; NothingToDownloadGoesStraightOn sets nothing itself and relies on the defaults.
        AssetManager::Instance().ConfigureBundles({});
        ClientWorld::TearDown();
    }
    // Boots with the update switched on in the update scene.
    void BootWithUpdate() {
        Boot([](auto& settings) { settings.SetInt("loginFlag", 1); });
        SceneManager::Instance().RegisterScene("Update", [](platform::scene::Scene& scene) {
            scene.CreateNode("UpdateScene")->AddComponent<UpdateScene>()->skipUpdate = false;
        });
    }
    static std::shared_ptr<MessageBox> ShownBox() {
        return MessageBox::_showed.empty() ? nullptr : MessageBox::_showed.front();
    }
    // Needs a box on screen: ShownBox() is dereferenced unchecked, so wait for it first.
    static std::string Content() {
        auto text = ShownBox()->GetComponent<platform::scene::Text>("Content/Text");
        return text ? text->text : "";
    }
    static std::shared_ptr<UpdateScene> Update() {
        auto node = SceneManager::Instance().FindNode("UpdateScene");
        return node ? node->GetComponent<UpdateScene>() : nullptr;
    }
};

TEST_F(ResourceUpdateTest, ADownloadIsOfferedWithItsSizeAndThenTheConfigurationIsRead) {
    // 3 * 1024 * 1024 / 2 is 1572864 bytes, which the log prints as is and the box shows as
    // 1572864 / 1048576 = 1.50 MB.
    AssetManager::Instance().ConfigureBundles(
        {.downloadSize = 3 * 1024 * 1024 / 2, .newManifestVersion = "7"});
    BootWithUpdate();
    ASSERT_TRUE(RunUntil([] { return ShownBox() != nullptr; }));
    EXPECT_EQ(Content(), "发现内容更新，总计需要下载 1.50MB 内容");
    EXPECT_TRUE(log.Contains("[Update] Download Size: 1572864"));
    // While the box is unanswered the configuration must not have been requested; the single
    // request is counted after the confirmation.
    EXPECT_TRUE(Requests("/jump_version.json").empty());
    ASSERT_TRUE(ShownBox()->PressButton(true));
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_TRUE(log.Contains("[Update] Res Version: 7"));
    EXPECT_EQ(Requests("/jump_version.json").size(), 1u);
}

TEST_F(ResourceUpdateTest, AFailedManifestUpdateOffersRetry) {
    AssetManager::Instance().ConfigureBundles({.updateError = "offline"});
    BootWithUpdate();
    ASSERT_TRUE(RunUntil([] { return ShownBox() != nullptr; }));
    EXPECT_EQ(Content(), "更新版本信息失败，请检测网络链接后重试");
    // Cleared before the button is pressed, otherwise the retry would meet the same error again.
    AssetManager::Instance().ConfigureBundles({});
    ASSERT_TRUE(ShownBox()->PressButton(true));
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    // The count covers both passes, so the failed one must not have requested the configuration
    // too.
    EXPECT_EQ(Requests("/jump_version.json").size(), 1u);
}

TEST_F(ResourceUpdateTest, NothingToDownloadGoesStraightOn) {
    BootWithUpdate();
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_TRUE(log.Contains("[Update] Download Size: 0"));
    EXPECT_TRUE(MessageBox::_showed.empty());
}

}  // namespace
}  // namespace diceboard::e2e
