// Start-up: the startup scene's work, the server configuration and the switch wait with
// the review entry, and the configuration that cannot be read.
#include <gmock/gmock.h>

#include <ostream>

#include "ClientWorld.h"
#include "config/DBManager.h"
#include "platform/app/UrlOpener.h"
#include "platform/assets/AssetManager.h"
#include "platform/scene/Text.h"
#include "platform/uikit/UIPackage.h"
#include "shell/MessageBox.h"
#include "shell/ServerDefine.h"
#include "shell/Startup.h"

namespace diceboard::e2e {
namespace {

using platform::scene::SceneManager;

// Boots the client with a prepared configuration and stored settings and follows it from the
// startup scene through the Update scene to the login window, a message box or a quit. Each test
// sets the configuration before Boot, because the client fetches it on the way. The helpers look
// up the active scene, the Update component and the shown boxes afresh at each call, so they can
// be polled inside wait conditions while scenes change. Update and ShownBox give null while there
// is nothing to find, and a test waits for them before going through the pointer.
class StartupTest : public ClientWorld {
  protected:
    static std::string ActiveScene() { return SceneManager::Instance().GetActiveScene()->name(); }
    static std::shared_ptr<UpdateScene> Update() {
        auto node = SceneManager::Instance().FindNode("UpdateScene");
        return node ? node->GetComponent<UpdateScene>() : nullptr;
    }
    static std::shared_ptr<MessageBox> ShownBox() {
        return MessageBox::_showed.empty() ? nullptr : MessageBox::_showed.front();
    }
    // The box must not be null. A box without the text node gives an empty string, so a comparison
    // fails instead of dereferencing null.
    static std::string Content(const std::shared_ptr<MessageBox>& box) {
        auto text = box->GetComponent<platform::scene::Text>("Content/Text");
        return text ? text->text : "";
    }
};

// The bundle key, the start time and the version are checked as soon as the Update scene is
// active, so the startup scene must have finished them by then. The posted step is awaited
// instead, as it has to reach the web host first.
TEST_F(StartupTest, TheStartupSceneKeysTheBundlesPostsStepOneAndStoresTheStartTime) {
    Boot([](auto& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Update"; }));
    EXPECT_TRUE(platform::AssetManager::Instance().hasDecryptKey());
    EXPECT_EQ(Startup::BuildBundleKey("com.bramil.diceboard", "suffix-of-test").size(), 16u);
    EXPECT_FALSE(log.Contains("suffix-of-test")) << "the key's suffix never reaches the log";
    EXPECT_FALSE(platform::settings::StoredSettings::Instance().GetString("TimeFlag").empty());
    EXPECT_EQ(Startup::packageVersion, "1.0.0");
    ASSERT_TRUE(Settle([&] { return !Requests("/api/jump_active").empty(); }));
    auto step = Requests("/api/jump_active")[0];
    EXPECT_EQ(step.Field("step"), "1");
    EXPECT_EQ(step.Field("imei"), "device-1");
    EXPECT_EQ(step.Field("model"), "model-x");
    EXPECT_EQ(step.Header("User-Agent"), "com.bramil.diceboard_v1.0.0");
    EXPECT_TRUE(MessageBox::_showed.empty()) << "no resource update by default";
}

TEST_F(StartupTest, WithoutASwitchReportTheReviewEntryIsUsedAfterTenRealSeconds) {
    // The release entry is found under a key that ends in the package version, 1.0.0, while the
    // review key has no version. One is_check is a number and the other a string, so the client
    // has to read both forms.
    std::string config =
        R"({"servers": {"dice_1": {"host": "ws://127.0.0.1:1/release", "is_check": 0},
        "dice_Review": {"host": "ws://127.0.0.1:1/review", "is_check": "1"}},
        "release_1.0.0": "dice_1", "review": "dice_Review"})";
    SetConfig(config);
    // A stored "off" from an earlier run counts as no report; the plug-in only ever says off.
    Boot([](auto& settings) { settings.SetInt("loginFlag", 2); }, "never");
    ASSERT_TRUE(Settle([] { return Update() && Update()->sdkWaiting; }));
    EXPECT_EQ(ServerIndex::Release, "dice_1");
    EXPECT_EQ(ServerIndex::Preview, "dice_Review");
    // The stored value was 2, yet the flag reads 0 while the wait runs; it becomes 2 only once the
    // wait is over.
    EXPECT_EQ(UpdateScene::loginFlag, 0);
    Frames(594);  // 9.9 s, with the plug-in's "off" on the way
    EXPECT_EQ(ActiveScene(), "Update");
    // 594 + 8 = 602 frames, or about 10.03 seconds at 60 frames a second, which takes the wait
    // just past its limit.
    Frames(8);
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_EQ(UpdateScene::loginFlag, 2);
    EXPECT_TRUE(StatEvent("Version_Complete"));
    // The choice of the review entry has to reach several places at once: the socket address, the
    // table folder, the UI branch and the time scale.
    EXPECT_EQ(gm().ServerAddress, "ws://127.0.0.1:1/review");
    EXPECT_TRUE(gm().IsReview());
    EXPECT_EQ(DBManager::Instance().dbPath, "Assets/Res/DB_REVIEW/");
    EXPECT_EQ(platform::uikit::UIPackage::branch(), "safe");
    EXPECT_EQ(platform::app::Application::Instance().timeScale(), 1.5);
}

TEST_F(StartupTest, AStoredSwitchOnEndsTheWaitOnTheNextFrame) {
    Boot([](auto& settings) { settings.SetInt("loginFlag", 1); }, "never");
    ASSERT_TRUE(Settle([&] { return StatEvent("Version_GetServerConfig"); }));
    // Taken as soon as the configuration is in, so the time measured below is the switch wait and
    // the scene change, without the fetch.
    double since = platform::app::Application::Instance().unscaledTime();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Login"; }));
    // Two frames are about 0.033 seconds, far below the ten-second limit, so running into that
    // limit cannot pass this check. The 1e-9 absorbs rounding in the summed frame times.
    EXPECT_LE(platform::app::Application::Instance().unscaledTime() - since, 2 * kFrame + 1e-9);
    EXPECT_EQ(UpdateScene::loginFlag, 1);
}

// A configuration that cannot be fetched or read.
constexpr const char* kSmallConfig =
    R"({"servers": {"a": {"host": "ws://127.0.0.1:1/"}}, "release": "a"})";
// One way for the configuration to fail. The last two fields have defaults, so a row that needs no
// padding can end at unreachable.
struct BadConfig {
    const char* what;
    int status;
    const char* body;
    bool unreachable;
    // KiB of blanks after the body, and how the whole is framed.
    std::uint64_t paddingKiB = 0;
    // Length declares the size up front, while Chunked and ToClose let the client learn it only as
    // the bytes come in, so the size limit has to hold both for a declared length and during
    // reading.
    TestHttpReply::Framing framing = TestHttpReply::Framing::Length;
};

// Test names carry the case, not its bytes.
void PrintTo(const BadConfig& c, std::ostream* os) {
    *os << c.what;
}

// Joins the fixture's helpers with the parameter, so the plain StartupTest cases stay without one.
class BadConfigTest : public StartupTest, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(BadConfigTest, OffersRetryOrQuitAndGoesOnOnceItCanBeRead) {
    const BadConfig c = GetParam();
    SetConfig(c.body, c.status);
    // The padded reply takes the place of the plain one. With 2048 blocks of 1024 blanks it adds
    // 2,097,152 bytes behind a body that would be readable by itself.
    if (c.paddingKiB > 0) {
        SetConfigReply(
            TestHttpReply::Padded(c.body, std::string(1024, ' '), c.paddingKiB, c.framing));
    }
    std::string good = ServerDefine::AreaList;
    Boot([](auto& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(RunUntil([] { return Update() != nullptr; }));
    if (c.unreachable) {
        // This row's web host would answer normally, so the failure comes from the address alone.
        // It is changed only once the Update scene exists.
        ServerDefine::AreaList = "http://127.0.0.1:1/jump_version.json";
    }
    ASSERT_TRUE(Settle([] { return ShownBox() != nullptr; })) << c.what;
    // The text is the same for every row, whether the fetch, the status, the parsing, the content
    // or the size is at fault.
    EXPECT_EQ(Content(ShownBox()), "获取服务器配置失败，请检测网络链接后重试");
    // Half a second with the box up: the client must neither move on by itself nor start the
    // switch wait without a configuration.
    Frames(30);
    EXPECT_EQ(ActiveScene(), "Update");
    EXPECT_FALSE(Update()->sdkWaiting);
    EXPECT_FALSE(StatEvent("Version_GetServerConfig"));

    // The address and the reply are both put right before the button is pressed, since the retry
    // fetches again at once with whatever is set then.
    ServerDefine::SetHost(server.HttpUrl("/"));
    SetConfig(DefaultConfig());
    ASSERT_TRUE(ShownBox()->PressButton(true));
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_TRUE(StatEvent("Version_GetServerConfig"));
}

// The two incomplete rows lack opposite halves: one names its entries but has no server list, the
// other has a list but names no entry. In the last row the blanks alone are 1024 * 1024 =
// 1,048,576 bytes, and the body comes on top.
INSTANTIATE_TEST_SUITE_P(
    Configs, BadConfigTest,
    ::testing::Values(BadConfig{"no answer", 200, "{}", true},
                      BadConfig{"server error", 500, "", false},
                      BadConfig{"not JSON", 200, "<html>", false},
                      BadConfig{"no servers", 200, R"({"release": "a", "review": "b"})", false},
                      BadConfig{"no keys", 200, R"({"servers": {"a": {"host": "x"}}})", false},
                      // Readable, but past the size the configuration's request takes.
                      BadConfig{"past its size, declared", 200, kSmallConfig, false, 2048},
                      BadConfig{"past its size, chunked", 200, kSmallConfig, false, 2048,
                                TestHttpReply::Framing::Chunked},
                      BadConfig{"past its size, to the close", 200, kSmallConfig, false, 1024,
                                TestHttpReply::Framing::ToClose}));

TEST_F(StartupTest, QuitOnTheConfigurationBoxEndsTheApplication) {
    SetConfig("not json");
    Boot([](auto& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(Settle([] { return ShownBox() != nullptr; }));
    // False presses the quit side of the box; the retry test passes true to the same call.
    ASSERT_TRUE(ShownBox()->PressButton(false));
    EXPECT_TRUE(platform::app::Application::Instance().isQuitRequested());
}

TEST_F(StartupTest, ANewerPackageIsOfferedInsteadOfTheLogin) {
    SetConfig(R"({"servers": {"dice_1": {"host": "ws://127.0.0.1:1/"}}, "release": "dice_1",
        "package": {"com.bramil.diceboard": {"version": "1.0.10", "url": "https://example.org/p"}}})");
    Boot([](auto& settings) {
        settings.SetInt("loginFlag", 1);
        // A stored cookie and account would normally log in without a click, so the absence of a
        // login request below shows that the package offer holds it back.
        settings.SetInt("cookie", 5);
        settings.SetString("openid", "acc1");
    });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_EQ(UpdateScene::newPackageVersion, "1.0.10");
    EXPECT_TRUE(StatEvent("Version_FindNewVersion"));
    ASSERT_NE(Box(), nullptr);
    Frames(30);
    EXPECT_TRUE(Requests("/api/jump_server").empty()) << "no automatic login";
}

// The newer package's address comes from the web host: its confirm opens it only when it
// is a web link; the application quits either way, as the box promised.
struct PackageLink {
    const char* what;
    const char* url;
    bool opens;
};

void PrintTo(const PackageLink& c, std::ostream* os) {
    *os << c.what;
}

class PackageLinkTest : public StartupTest, public ::testing::WithParamInterface<PackageLink> {};

TEST_P(PackageLinkTest, ConfirmOpensOnlyAWebLink) {
    const PackageLink c = GetParam();
    // The address is pasted into the JSON as it stands, so a row's url must not contain quotes or
    // backslashes.
    SetConfig(R"({"servers": {"dice_1": {"host": "ws://127.0.0.1:1/"}}, "release": "dice_1",
        "package": {"com.bramil.diceboard": {"version": "1.0.10", "url": ")" +
              std::string(c.url) + R"("}}})");
    Boot([](auto& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr && Box() != nullptr; }));
    // The list of opened links is static and outlives a test, so it is emptied before the click
    // and again at the end.
    platform::app::UrlOpener::Clear();
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    // Compares the whole list, so a web link must be opened exactly once and unchanged, and a
    // refused one must leave it empty.
    EXPECT_EQ(platform::app::UrlOpener::opened(),
              c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    // Checked in both directions: a refusal is logged for the file and script rows, and no refusal
    // is logged for the web row.
    EXPECT_EQ(log.Contains(std::string("[app] refused to open ") + c.url), !c.opens);
    EXPECT_TRUE(platform::app::Application::Instance().isQuitRequested());
    platform::app::UrlOpener::Clear();
}

INSTANTIATE_TEST_SUITE_P(Links, PackageLinkTest,
                         ::testing::Values(PackageLink{"web", "https://example.org/p", true},
                                           PackageLink{"file", "file:///etc/passwd", false},
                                           PackageLink{"script", "javascript:alert(1)", false}));

}  // namespace
}  // namespace diceboard::e2e
