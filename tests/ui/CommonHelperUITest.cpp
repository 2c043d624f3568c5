/*
 * Checks the UI helpers against real panels, nodes and cameras: finding objects by a path,
 * converting points between UI, screen and world, loading skeletons, opening the store page and
 * fetching a head picture. The fixture adds a main camera to the UI set up by UiTest, and the
 * world conversions depend on it. SkeletonHelperTest adds a temporary asset folder on top. Much of
 * the state is process-wide, so what is set up is undone in the reverse order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/app/Application.h"
#include "platform/app/UrlOpener.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/uikit/UILoader.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "ui/CameraManager.h"
#include "ui/CommonHelperUI.h"

namespace diceboard::uitest {
namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::scene::Camera;
using platform::scene::Node;
using platform::scene::Screen;
using platform::scene::Vector3;
using platform::uikit::Vector2;
using ::testing::ElementsAre;

class CommonHelperUITest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::scene::SceneManager::Instance().DestroyAll();
        auto node = Node::Create("Main Camera");
        camera = node->AddComponent<Camera>();
        // InitMainCamera looks the camera up in the scene, so it has to run after the node and its
        // camera exist; it also moves them to the board position.
        CameraManager::Instance().InitMainCamera();
    }
    void TearDown() override {
        CameraManager::Instance().MainCamrea = nullptr;
        platform::scene::SceneManager::Instance().DestroyAll();
        UiTest::TearDown();
    }
    // Screen and UI root of a device of that size, with the 720 x 1280 design.
    static void Device(int width, int height) {
        // Screen and UIRoot keep their sizes separately. Changing one alone would mix two devices
        // in a conversion that uses both.
        Screen::SetResolution(width, height);
        UIRoot::Instance()->SetScreenSize(width, height);
        UIRoot::Instance()->SetContentScaleFactor(720, 1280);
    }

    std::shared_ptr<Camera> camera;
};

// Compares both axes with a tolerance of 0.001, since converted points carry rounding errors.
MATCHER_P2(Near2, x, y, "") {
    return std::abs(arg.x - x) < 1e-3 && std::abs(arg.y - y) < 1e-3;
}

// A path is a panel name followed by child names, separated by commas. A number from 1000 on is a
// child index instead: 1002 is the child at index 2 and 1000 the first one. A panel name alone
// gives the panel's root object.
TEST_F(CommonHelperUITest, GetTagFollowsNamesAndChildIndexes) {
    Show<TestMain>("MainUI", LayerEnum::BackGround, 0);
    auto plain = Show("Plain", LayerEnum::Panel, 0);
    auto box = plain->NodeGO->asCom()->GetChild("box")->asCom();

    EXPECT_EQ(CommonHelperUI::GetTag("Plain"), plain->NodeGO);
    EXPECT_EQ(CommonHelperUI::GetTag("Plain,box,1002"), box->GetChildAt(2));
    EXPECT_EQ(CommonHelperUI::GetTag("Plain,1000"), plain->NodeGO->asCom()->GetChildAt(0));
    EXPECT_EQ(CommonHelperUI::GetTag("Plain,box,b"), box->GetChild("b"));
    EXPECT_EQ(CommonHelperUI::GetTag("MainUI,mainBottom"),
              Panels().GetFUI("MainUI")->NodeGO->asCom()->GetChild("mainBottom"));

    struct Miss {
        const char* path;
        const char* line;
    };
    // A missing panel and a missing child have different messages; the second repeats the path up
    // to the miss with its commas removed. 1009 asks for index 9, which box does not have, and
    // 100x is no number, so it does not count as an index.
    for (Miss m : {
             Miss{"Task", "Task不存在!"},
             Miss{"", "不存在!"},
             Miss{"Plain,missing", "missing not exist!   Plainmissing"},
             Miss{"Plain,box,1009", "1009 not exist!   Plainbox1009"},
             Miss{"Plain,title,x", "x not exist!   Plaintitlex"},
             Miss{"Plain,box,100x", "100x not exist!   Plainbox100x"},
         }) {
        SCOPED_TRACE(m.path);
        LogCapture capture;
        EXPECT_EQ(CommonHelperUI::GetTag(m.path), nullptr);
        // One miss must log exactly one line, and the ASSERT also protects the index below.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, m.line);
        EXPECT_EQ(capture.Lines()[0].level, platform::LogLevel::Error);
    }
}

TEST_F(CommonHelperUITest, T2FGivesTheTargetOriginInTheObjectsCoordinates) {
    auto plain = Show("Plain", LayerEnum::Panel, 0);
    plain->NodeGO->SetXY(100, 200);
    auto box = plain->NodeGO->asCom()->GetChild("box");
    auto c = box->asCom()->GetChild("c");
    // The box is at (50, 60) in the panel and c at (5, 7) in the box, which gives (55, 67). Seen
    // from the root, the panel's own (100, 200) is added.
    EXPECT_THAT(CommonHelperUI::T2F(plain->NodeGO, c), Near2(55, 67));
    EXPECT_THAT(CommonHelperUI::T2F(UIRoot::Instance(), c), Near2(155, 267));
    // A disposed target gives the zero point instead of an error, so a caller cannot tell it from
    // a real (0, 0).
    c->Dispose();
    EXPECT_EQ(CommonHelperUI::T2F(plain->NodeGO, c), (Vector2{0, 0}));
}

TEST_F(CommonHelperUITest, BoardCameraIsPlacedAndConvertsBothWays) {
    EXPECT_EQ(CameraManager::Instance().MainCamrea, camera);
    EXPECT_EQ(camera->node()->localPosition, (Vector3{-10, 0, -5}));
    EXPECT_EQ(camera->cullingMask, -5);

    Device(1080, 1920);
    // The camera's axis is the screen's centre, the UI root's centre.
    EXPECT_THAT(CommonHelperUI::W2F({-10, 0, 0}), Near2(360, 640));
    // One world unit is half the screen height over the orthographic size (5): 192 px,
    // 128 design units; world y up is UI y down.
    EXPECT_THAT(CommonHelperUI::W2F({-9, 1, 0}), Near2(488, 512));
    // The way back from 360 + 128 and 640 - 128. A UI point has no depth, so z comes out as the
    // camera's own -5; callers that need a board depth must set it themselves.
    Vector3 world = CommonHelperUI::F2W({488, 512});
    EXPECT_NEAR(world.x, -9, 1e-4);
    EXPECT_NEAR(world.y, 1, 1e-4);
    EXPECT_NEAR(world.z, -5, 1e-4);
}

TEST_F(CommonHelperUITest, F2SPlacesIconAdvertsByScreenShape) {
    auto plain = Show("Plain", LayerEnum::Panel, 0);
    auto object = plain->NodeGO->asCom()->GetChild("box");  // 100 x 100 at (50, 60)

    // The main screen: the object's centre in the toolkit's screen coordinates.
    Vector3 main = CommonHelperUI::F2S(object, true);
    EXPECT_NEAR(main.x, 100, 1e-3);
    EXPECT_NEAR(main.y, 110, 1e-3);
    EXPECT_EQ(main.z, 0);

    struct Case {
        int width, height;
        double factor;
    };
    // The factor says how far down the object the point lies, in object heights. At 1280 / 720 =
    // 1.7778 it is 0.5, the centre; at 2340 / 1080 = 2.1667 it is 0.3889 * 3.2 + 0.5 = 1.744,
    // below the object's bottom edge.
    for (Case c : {Case{720, 1280, 0.5}, Case{1080, 2340, (2.1666667 - 1.7777778) * 3.2 + 0.5}}) {
        SCOPED_TRACE(c.height);
        Device(c.width, c.height);
        // With the panel at the origin the expected values need nothing but the box's own position
        // and size.
        plain->NodeGO->SetXY(0, 0);
        double scale = UIRoot::Instance()->contentScaleFactor();
        Vector3 s = CommonHelperUI::F2S(object, false);
        EXPECT_NEAR(s.x, (50 + 50) * scale, 1e-2);
        EXPECT_NEAR(s.y, (60 + c.factor * 100) * scale, 1e-2);
        // The point is taken to the depth -4 in the world: 1 in front of the camera.
        EXPECT_NEAR(s.z, 1, 1e-4);
    }
}

// The shift is added to the current y, so calling it twice moves the object twice. Without an
// unsafe top it is just the margin: 10 + 20 = 30. The second call adds 44 for the safe area and
// the margin again, ending at 94.
TEST_F(CommonHelperUITest, SafeTopYMovesBelowTheUnsafeTop) {
    auto plain = Show("Plain", LayerEnum::Panel, 0);
    plain->NodeGO->set_y(10);
    CommonHelperUI::SafeTopY(plain->NodeGO);
    EXPECT_EQ(plain->NodeGO->y(), 30);
    Screen::SetSafeArea({0, 88, 720, 1100});
    CommonHelperUI::SafeTopY(plain->NodeGO);
    EXPECT_EQ(plain->NodeGO->y(), 30 + 44 + 20);
}

// Gives the asset manager a temporary root with one skeleton file, so loads by path read known
// data: one animation, 1.25 long, with an event at 0.5.
class SkeletonHelperTest : public CommonHelperUITest {
  protected:
    void SetUp() override {
        CommonHelperUITest::SetUp();
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/ui-skeleton-XXXXXX";
        dir = mkdtemp(pattern);
        fs::create_directories(dir / "Assets/Res/Spine");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before an asset is loaded.
        std::ofstream(dir / "Assets/Res/Spine/select_SkeletonData.asset")
            << R"(<skeleton name="select"><animation name="animation" duration="1.25">)"
               R"(<event name="best" time="0.5"/></animation></skeleton>)";
        platform::AssetManager::Instance().Reset();
        platform::AssetManager::Instance().SetRoot(dir);
    }
    void TearDown() override {
        // The manager is reset before its folder is deleted, and the base fixture is taken down
        // last.
        platform::AssetManager::Instance().Reset();
        fs::remove_all(dir);
        CommonHelperUITest::TearDown();
    }
    fs::path dir;
};

// The skeleton gets a new node of its own under the parent. It starts inactive, so the caller has
// to activate it before it can be seen.
TEST_F(SkeletonHelperTest, CreateSkeletonMakesAnInactiveLoopingNodeUnderTheParent) {
    auto parent = Node::Create("cell");
    auto ani = CommonHelperUI::CreateSkeleton("Assets/Res/Spine/select_SkeletonData.asset", parent);
    auto node = ani->node();
    EXPECT_EQ(node->name(), "aniObj");
    EXPECT_EQ(node->parent(), parent);
    EXPECT_FALSE(node->activeSelf());
    EXPECT_TRUE(ani->loop);
    EXPECT_EQ(ani->sortingOrder, 10);
    ASSERT_NE(ani->skeletonDataAsset, nullptr);
    ASSERT_NE(ani->skeletonDataAsset->FindAnimation("animation"), nullptr);
    EXPECT_EQ(ani->skeletonDataAsset->FindAnimation("animation")->duration, 1.25);
}

// Here the component goes onto the given node itself, and the node's position, scale and rotation
// are reset. They are set to other values first so that the reset shows; a caller that wants an
// offset must apply it afterwards.
TEST_F(SkeletonHelperTest, AdditionalSkeletonNormalisesTheGivenNode) {
    auto node = Node::Create("target");
    node->localPosition = {1, 2, 3};
    node->localScale = {2, 2, 2};
    node->localEulerAngles = {0, 0, 90};
    auto ani =
        CommonHelperUI::AdditionalSkeleton("Assets/Res/Spine/select_SkeletonData.asset", node);
    EXPECT_EQ(ani->node(), node);
    EXPECT_EQ(node->localPosition, (Vector3{0, 0, 0}));
    EXPECT_EQ(node->localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(node->localEulerAngles, (Vector3{0, 0, 0}));
    EXPECT_TRUE(ani->loop);

    // A missing asset still gives back a component, with no skeleton data and the path in the log.
    // Callers must check skeletonDataAsset, not the returned pointer.
    LogCapture capture;
    auto missing =
        CommonHelperUI::AdditionalSkeleton("Assets/Res/Spine/none.asset", Node::Create("x"));
    EXPECT_EQ(missing->skeletonDataAsset, nullptr);
    EXPECT_TRUE(capture.Contains("none.asset"));
}

TEST_F(SkeletonHelperTest, GotoEndShowsTheLastFrame) {
    auto ani = CommonHelperUI::AdditionalSkeleton("Assets/Res/Spine/select_SkeletonData.asset",
                                                  Node::Create("card"));
    auto entry = ani->state().SetAnimation(0, "animation", false);
    ASSERT_NE(entry, nullptr);
    // The track time jumps to the animation's duration, 1.25, and the entry counts as completed
    // without playing through.
    CommonHelperUI::GotoEnd(ani);
    EXPECT_DOUBLE_EQ(entry->trackTime, 1.25);
    EXPECT_TRUE(entry->completed);
}

TEST_F(CommonHelperUITest, OpenAppStoreOpensThisApplicationsStorePage) {
    // Opened addresses are recorded process-wide, so earlier ones are cleared for the exact match
    // below.
    platform::app::UrlOpener::Clear();
    auto& app = platform::app::Application::Instance();
    // The identifier belongs to the shared application object. The checks are EXPECTs, so it is
    // restored even when one fails.
    std::string saved = app.identifier();
    app.set_identifier("com.example.dice");
    LogCapture capture;
    CommonHelperUI::OpenAppStore();
    const std::string url = "https://play.google.com/store/apps/details?id=com.example.dice";
    EXPECT_THAT(platform::app::UrlOpener::opened(), ElementsAre(url));
    EXPECT_TRUE(capture.Contains(url));
    app.set_identifier(saved);
}

TEST_F(CommonHelperUITest, LoadHeadPutsTheDownloadedPictureIntoTheLoader) {
    testing::TestServer server;
    server.Route("GET", "/head.png", [](const testing::TestHttpRequest&) {
        // The reply is a 404 with a body, and that body still ends up in the loader: the status
        // does not decide whether LoadHead succeeds.
        return testing::TestHttpReply{404, "\x89PNG-bytes"};
    });
    auto loader = std::make_shared<platform::uikit::UILoader>();
    int done = 0;
    LogCapture capture;
    CommonHelperUI::LoadHead(loader, server.HttpUrl("/head.png"), [&] { ++done; });
    // The callback does not run inside the call; the picture arrives later, while PollUntil waits.
    // What the callback captures must therefore live until then.
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(testing::PollUntil([&] { return done > 0; }));
    ASSERT_NE(loader->texture(), nullptr);
    EXPECT_EQ(loader->texture()->name, "logoTex");
    // The any_cast must name exactly the stored type, constness included, or it throws
    // std::bad_any_cast. The texture holds the bytes as received, so they need not be a real
    // picture.
    auto bytes =
        std::any_cast<std::shared_ptr<const std::vector<std::uint8_t>>>(loader->texture()->native);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "\x89PNG-bytes");
    EXPECT_TRUE(capture.Contains("LoadHead Success----------------"));
    ASSERT_EQ(server.Requests().size(), 1u);

    // An empty address sends no request and never calls back, so done stays at 1. A caller must
    // not wait for the callback in that case.
    CommonHelperUI::LoadHead(loader, "", [&] { ++done; });
    // Gives work that might still be pending the chance to run before the counts are checked
    // again.
    testing::PollIdle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace diceboard::uitest
