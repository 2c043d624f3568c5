/*
 * Checks how cameras are fitted to the screen, copied for other uses, and used to convert between
 * screen and world points. The scene, the camera manager and the screen size are shared by the
 * whole process, so tests start from an empty scene and put the shared state back afterwards.
 * GameCamera changes a camera on its own node, while CameraManager finds cameras in the scene and
 * makes disabled copies of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "ui/CameraManager.h"
#include "ui/GameCamera.h"

namespace diceboard {
namespace {

using platform::LogCapture;
using platform::scene::Camera;
using platform::scene::Node;
using platform::scene::SceneManager;
using platform::scene::Screen;
using platform::scene::Vector3;

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { SceneManager::Instance().DestroyAll(); }
    void TearDown() override {
        // The manager outlives the test, so its camera is dropped before the nodes are destroyed;
        // otherwise the next test could see an old one.
        CameraManager::Instance().MainCamrea = nullptr;
        SceneManager::Instance().DestroyAll();
        Screen::SetResolution(720, 1280);
    }
};

TEST_F(CameraTest, GameCameraWidensTheViewOnNarrowerScreens) {
    struct Case {
        int screenW, screenH;
        int designW, designH;
        float expected;
        bool changed;
    };
    for (Case c : {
             // The size grows by design aspect over screen aspect: 5 * (720 / 1280) / (1080 /
             // 2340) = 6.09375. A wider or equal screen keeps its 5, and so does a design size
             // that is zero or negative.
             Case{1080, 2340, 720, 1280, 6.09375f, true},
             Case{1536, 2048, 720, 1280, 5.0f, false},
             Case{720, 1280, 720, 1280, 5.0f, false},
             Case{1080, 2340, 0, 1280, 5.0f, false},
             Case{1080, 2340, 720, -1, 5.0f, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " design " << c.designW
                                        << "x" << c.designH);
        Screen::SetResolution(c.screenW, c.screenH);
        auto node = Node::Create("Main Camera");
        auto camera = node->AddComponent<Camera>();
        // This must come before GameCamera is added, since the size is already adjusted when
        // AddComponent returns.
        camera->orthographicSize = 5;
        LogCapture capture;
        node->AddComponent<GameCamera>(c.designW, c.designH);
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4);
        EXPECT_EQ(capture.Contains("Camera New Size: "), c.changed);
        // The logged size is the one before the change, 5 even where the camera ends at 6.09375.
        // An unusable design size logs nothing.
        if (c.designW > 0 && c.designH > 0) {
            EXPECT_TRUE(
                capture.Contains(fmt::format("Screen = {} x {} , Size = 5", c.screenW, c.screenH)));
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
        node->Destroy();
    }
}

TEST_F(CameraTest, CloneCameraLeavesTheBoardCameraAlone) {
    auto node = Node::Create("Main Camera");
    auto board = node->AddComponent<Camera>();
    board->orthographicSize = 6;
    CameraManager::Instance().InitMainCamera();
    ASSERT_EQ(CameraManager::Instance().MainCamrea, board);

    auto copy = CameraManager::Instance().CloneCamera();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, board);
    EXPECT_NE(copy->node(), node);
    EXPECT_FALSE(copy->enabled());
    // The copy has its own size, not the board's 6.
    EXPECT_FLOAT_EQ(copy->orthographicSize, 3.75f);
    // -5 is ~4: every bit of the mask is set except bit 2.
    EXPECT_EQ(copy->cullingMask, -5);
    EXPECT_EQ(copy->node()->localPosition, (Vector3{-10, 0, -5}));

    EXPECT_TRUE(board->enabled());
    EXPECT_FLOAT_EQ(board->orthographicSize, 6);
    EXPECT_EQ(CameraManager::Instance().MainCamrea, board);
    EXPECT_EQ(node->localPosition, (Vector3{-10, 0, -5}));
}

TEST_F(CameraTest, MissingCamerasAreLoggedNotFatal) {
    LogCapture capture;
    CameraManager::Instance().InitMainCamera();
    EXPECT_EQ(CameraManager::Instance().MainCamrea, nullptr);
    EXPECT_EQ(CameraManager::Instance().CloneCamera(), nullptr);
    EXPECT_EQ(CameraManager::Instance().CloneFUICamera(), nullptr);
    EXPECT_TRUE(capture.Contains("Main Camera"));

    // CloneFUICamera copies the camera on this node and does not need a main camera.
    auto stage = Node::Create("Stage Camera")->AddComponent<Camera>();
    auto copy = CameraManager::Instance().CloneFUICamera();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, stage);
    EXPECT_FALSE(copy->enabled());
}

TEST(CameraConversionTest, ScreenAndWorldPointsRoundTrip) {
    SceneManager::Instance().DestroyAll();
    Screen::SetResolution(1080, 2340);
    auto camera = Node::Create("cam")->AddComponent<Camera>();
    camera->node()->localPosition = {2, 3, -5};
    camera->orthographicSize = 4;
    // The point lies on the camera's axis, so it maps to half of 1080 x 2340; z is the distance
    // from the camera, 0 - (-5) = 5.
    Vector3 centre = camera->WorldToScreenPoint({2, 3, 0});
    EXPECT_FLOAT_EQ(centre.x, 540);
    EXPECT_FLOAT_EQ(centre.y, 1170);
    EXPECT_FLOAT_EQ(centre.z, 5);
    // The top edge of the view is orthographicSize above the axis.
    EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({2, 7, 0}).y, 2340);
    Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint({-1.5f, 0.25f, -4}));
    EXPECT_NEAR(back.x, -1.5f, 1e-4);
    EXPECT_NEAR(back.y, 0.25f, 1e-4);
    EXPECT_NEAR(back.z, -4, 1e-4);
    // This test has no fixture, so it cleans up itself; EXPECT checks do not return early, so
    // these lines run after a failed one too.
    SceneManager::Instance().DestroyAll();
    Screen::SetResolution(720, 1280);
}

}  // namespace
}  // namespace diceboard
