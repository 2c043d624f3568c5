// World placement, 2D hit tests, pointer frames, sprites and template files: the engine
// pieces the board stands on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Animator.h"
#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeFormatError.h"
#include "platform/scene/NodeTemplate.h"
#include "platform/scene/Physics2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteRenderer.h"

namespace diceboard::platform::scene {
namespace {

using app::Application;
using app::ManualClock;

// Turning and scaling in float leaves small rounding errors, so exact comparison would fail.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The clock, the node tree, the pointer input and the asset root belong to the whole process. They
// are therefore set up afresh before each test, and the nodes, input and assets are cleared again
// after it.
class BoardPiecesTest : public ::testing::Test {
  protected:
    BoardPiecesTest() : clock(std::make_shared<ManualClock>()) {
        Application::Instance().SetClock(clock);
        SceneManager::Instance().DestroyAll();
        Input::Reset();
        // The process number and the test name keep tests that run side by side out of each
        // other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("scene-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that had the same number earlier may have left files here.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        AssetManager::Instance().SetRoot(root_);
    }
    ~BoardPiecesTest() override {
        SceneManager::Instance().DestroyAll();
        Input::Reset();
        AssetManager::Instance().Reset();
        std::filesystem::remove_all(root_);
    }

    void File(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk when the caller goes on to load it.
        std::ofstream(root_ / path) << text;
    }
    static std::shared_ptr<Node> Child(const std::shared_ptr<Node>& parent, std::string name) {
        auto node = Node::Create(std::move(name));
        node->SetParent(parent);
        return node;
    }

    std::shared_ptr<ManualClock> clock;
    std::filesystem::path root_;
};

TEST_F(BoardPiecesTest, WorldPositionsCarryTheParentsPlacement) {
    struct Case {
        const char* what;
        Vector3 parentPosition, parentScale, parentRotation, local, world;
    };
    // The scale row works out as parent position plus scale times offset: 1+2*1, 2+3*1 and 3+1*1
    // give {3, 5, 4}. In the last row the turn about z takes {1, 0, 0} to {0, 1, 0}, and the turn
    // about x then takes that to {0, 0, 1}. The other order would end at {0, 1, 0}, so this row
    // fixes the order.
    const Case cases[] = {
        {"offsets add up", {-10, -0.7f, 0}, {1, 1, 1}, {}, {0.55f, 0.37f, 0}, {-9.45f, -0.33f, 0}},
        {"the parent's scale stretches the offset", {1, 2, 3}, {2, 3, 1}, {}, {1, 1, 1}, {3, 5, 4}},
        {"a quarter turn about z", {0, 0, 0}, {1, 1, 1}, {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"a quarter turn about y", {0, 0, 0}, {1, 1, 1}, {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {"z turns before x", {0, 0, 0}, {1, 1, 1}, {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto top = Node::Create("top");
        auto parent = Child(top, "parent");
        parent->localPosition = c.parentPosition;
        parent->localScale = c.parentScale;
        parent->localEulerAngles = c.parentRotation;
        auto node = Child(parent, "node");
        node->localPosition = c.local;
        ExpectNear(node->position(), c.world);

        // Setting the world position back finds the same local position.
        node->localPosition = {};
        node->set_position(c.world);
        ExpectNear(node->localPosition, c.local);
        // Removes the whole small tree before the next row builds its own.
        top->Destroy();
    }
}

TEST_F(BoardPiecesTest, AParentScaledToNothingLeavesTheNodeWhereItIs) {
    auto parent = Node::Create("parent");
    // With a scale of 0 along x, no local x can reach the world position asked for. The whole move
    // is then refused: y and z could be solved but must stay unchanged too.
    parent->localScale = {0, 1, 1};
    auto node = Child(parent, "node");
    node->localPosition = {1, 2, 3};
    LogCapture log;
    node->set_position({5, 5, 5});
    ExpectNear(node->localPosition, {1, 2, 3});
    EXPECT_TRUE(log.Contains("node: a parent's scale is 0"));
    ExpectNear(node->lossyScale(), {0, 1, 1});
}

TEST_F(BoardPiecesTest, ARayFindsTheBoxAtItsPoint) {
    auto board = Node::Create("board");
    board->localPosition = {-10, 0, 0};
    auto a = Child(board, "A");
    // In the world A is centred at {-9, 1} and covers x from -9.5 to -8.5 and y from 0.5 to 1.5.
    a->localPosition = {1, 1, 0};
    a->AddComponent<BoxCollider2D>(Vector2{1, 1}, Vector2{});
    auto b = Child(board, "B");
    b->localPosition = {3, 1, 0};
    b->localScale = {2, 2, 1};
    // The node's scale of 2 applies to the offset as well as the size: the node stands at x -7,
    // the offset adds 0.5*2, and the box covers x from -7 to -5 and y from 0 to 2.
    b->AddComponent<BoxCollider2D>(Vector2{1, 1}, Vector2{0.5f, 0});  // centre at x -6

    struct Case {
        const char* what;
        Vector2 origin;
        const char* hit;
    };
    // The edge row is the exact lower left corner of A, so borders count as inside. At x -8 the
    // point lies in the gap between A's end at -8.5 and B's start at -7.
    const Case cases[] = {
        {"inside A", {-9, 1.4f}, "A"},
        {"on A's edge", {-9.5f, 0.5f}, "A"},
        {"between the boxes", {-8, 1}, nullptr},
        {"inside B's offset and scaled box", {-5.1f, 1.9f}, "B"},
        {"left of B's unscaled place", {-7.1f, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A ray without direction tests the point itself, which is why the distance must be 0
        // however long the ray may be.
        RaycastHit2D hit = Physics2D::Raycast(c.origin, {0, 0}, 100);
        if (c.hit == nullptr) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit.collider->node()->name(), c.hit);
            EXPECT_EQ(hit.distance, 0);
        }
    }
}

TEST_F(BoardPiecesTest, ARaySkipsHiddenAndDisabledBoxesAndTakesTheNearest) {
    // Made before the nearer box, so taking the first box found would give the wrong answer.
    auto far = Node::Create("far");
    far->localPosition = {5, 0, 0};
    far->AddComponent<BoxCollider2D>();
    auto near = Node::Create("near");
    near->localPosition = {2, 0, 0};
    auto nearBox = near->AddComponent<BoxCollider2D>();

    // The direction has length 3, yet the distance must come out in world units: the near box is
    // centred at 2, its edge is at 1.5, and a distance counted in steps of the direction would be
    // 0.5.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {3, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->node()->name(), "near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-5f);

    near->SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100).collider->node()->name(), "far");
    near->SetActive(true);
    // Hiding the node and disabling the component are separate switches, and either must take the
    // box out of the search. The node is shown again first, so that the second switch is tested
    // alone.
    nearBox->set_enabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100).collider->node()->name(), "far");
    // The far box starts at 4.5, beyond the ray's length of 4.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 4));  // too short to reach far
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100));
}

TEST_F(BoardPiecesTest, APressCountsInTheNextFrameOnly) {
    std::vector<bool> downs;
    // Samples the press from inside the update phase, where game code would read it.
    auto hook = Application::Instance().AddFrameHook(
        app::FramePhase::Update, [&] { downs.push_back(Input::GetPointerDown()); });
    // The second argument marks the press as lying over the UI. A later press without it must
    // clear that mark.
    Input::PressPointer({100, 200, 0}, true);
    EXPECT_FALSE(Input::GetPointerDown());
    app::StepFrames(Application::Instance(), *clock, 2, 0.01);
    // The press is seen in the first frame after it and gone in the second, so one press cannot
    // trigger twice.
    EXPECT_EQ(downs, (std::vector<bool>{true, false}));
    EXPECT_EQ(Input::pointerPosition(), (Vector3{100, 200, 0}));
    EXPECT_TRUE(Input::IsPointerOverUI());
    Input::PressPointer({1, 2, 0});
    EXPECT_FALSE(Input::IsPointerOverUI());
    // The hook writes to a local list, so it must be removed before the test returns.
    Application::Instance().RemoveHook(hook);
}

TEST_F(BoardPiecesTest, AMissingImageGivesNoSpriteAndIsLoggedOnce) {
    // An empty file is enough, since loading a sprite here depends on the image being there and
    // not on its contents.
    File("Assets/Res/tile/1_1.png", "");
    auto sprite = Sprite::Load("Assets/Res/tile/1_1.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->path(), "Assets/Res/tile/1_1.png");
    // The same object must come back, which shows that loaded sprites are shared.
    EXPECT_EQ(Sprite::Load("Assets/Res/tile/1_1.png"), sprite);

    LogCapture log;
    EXPECT_EQ(Sprite::Load("Assets/Res/tile/9_9.png"), nullptr);
    EXPECT_EQ(Sprite::Load("Assets/Res/tile/9_9.png"), nullptr);
    // Two failed loads leave one log line, so a missing image that is asked for again and again
    // does not flood the log.
    EXPECT_EQ(log.Count("Assets/Res/tile/9_9.png: no such image"), 1);
}

TEST_F(BoardPiecesTest, ATemplateFileBuildsItsTree) {
    File("Assets/Res/ok.png", "");
    File("Assets/Res/Prefabs/Map/Cell.prefab", R"(<!-- a cell -->
<template position="1,2,3">
  <node name="Icon" scale="2,2,1" rotation="0,0,45">
    <sprite order="7" image="Assets/Res/ok.png"/>
    <animator speed="0" enabled="false"><state name="gridAni"/><state name="idle"/></animator>
    <node name="Floor" active="false"><sprite image="Assets/Res/none.png"/></node>
  </node>
  <node name="Hit"><box-collider size="0.5,0.25" offset="0,0.1"/></node>
</template>)");
    // Starts before the template is loaded, so that it catches the missing image whether that is
    // noticed while loading or while building.
    LogCapture log;
    auto handle = NodeTemplate::Load("Assets/Res/Prefabs/Map/Cell");
    ASSERT_NE(handle, nullptr);
    auto cell = handle->Instantiate();
    // The template names no root, so the name comes from the file, without folder or extension.
    EXPECT_EQ(cell->name(), "Cell");
    EXPECT_EQ(cell->localPosition, (Vector3{1, 2, 3}));

    auto icon = cell->FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->localScale, (Vector3{2, 2, 1}));
    EXPECT_EQ(icon->localEulerAngles, (Vector3{0, 0, 45}));
    auto sprite = icon->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingOrder, 7);
    ASSERT_NE(sprite->sprite, nullptr);
    EXPECT_EQ(sprite->sprite->path(), "Assets/Res/ok.png");
    auto animator = icon->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(animator->speed, 0);
    EXPECT_EQ(animator->states(), (std::vector<std::string>{"gridAni", "idle"}));

    auto floor = cell->FindChild("Icon/Floor");
    // Lookup by path must find a node that is switched off.
    ASSERT_NE(floor, nullptr);
    EXPECT_FALSE(floor->activeSelf());
    // A missing image does not spoil the template: the renderer is still there, with no sprite.
    EXPECT_EQ(floor->GetComponent<SpriteRenderer>()->sprite, nullptr);
    EXPECT_TRUE(log.Contains("Assets/Res/none.png: no such image"));

    auto box = cell->FindChild("Hit")->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(box->offset, (Vector2{0, 0.1f}));

    // Each instance is a tree of its own.
    auto other = handle->Instantiate();
    other->FindChild("Icon")->GetComponent<SpriteRenderer>()->sortingOrder = 1;
    // The pointer still leads to the first instance's renderer, which must not change with the
    // second.
    EXPECT_EQ(sprite->sortingOrder, 7);
}

TEST_F(BoardPiecesTest, TemplatesNestUpToThirtyTwoNodesDeep) {
    // Builds a chain in which each node holds the next, named n0, n1 and so on from the outside
    // in.
    auto nested = [](int depth) {
        std::string text = "<template>";
        for (int i = 0; i < depth; ++i) {
            text += "<node name='n" + std::to_string(i) + "'>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</node>";
        }
        return text + "</template>";
    };
    auto root = Node::Create("Deep");
    // Parse returns a function that builds the parsed children under the node it is given. The
    // <template> element itself does not count towards the depth: 32 nodes inside it pass.
    NodeTemplate::Parse(nested(32))(*root);
    auto node = root;
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(node->children().size(), 1u) << i;
        node = node->children()[0];
        EXPECT_EQ(node->name(), "n" + std::to_string(i));
    }
    EXPECT_TRUE(node->children().empty());
    // The builder is never called here, so the 33rd level has to be refused while parsing.
    EXPECT_THROW(NodeTemplate::Parse(nested(33)), NodeFormatError);
}

TEST_F(BoardPiecesTest, ABrokenTemplateFileIsRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"<template><node/></template>", "a node needs a name"},
        {"<template><mesh/></template>", "<mesh>: unknown element"},
        {R"(<template position="1,2"/>)", "position takes 3 numbers"},
        {R"(<template><sprite order="x"/></template>)", "order=\"x\" is not an integer"},
        {R"(<template active="maybe"/>)", "is not true or false"},
        {"<node name='a'/>", "the root element is not <template>"},
        {"<template>", "not XML"},
        {"", "nodes nested more than 32 deep"},  // the text is built below
    };
    // Far deeper than any stack holds a frame a level for.
    std::string deep = "<template>";
    // Each level adds 22 characters, so the text grows to about 4.4 million. A parser that called
    // itself once per level would run out of stack before it could report the depth.
    for (int i = 0; i < 200000; ++i) {
        deep += "<node name='n'>";
    }
    for (int i = 0; i < 200000; ++i) {
        deep += "</node>";
    }
    deep += "</template>";
    for (const Case& c : cases) {
        const std::string text = *c.text == '\0' ? deep : c.text;
        // Cut short because the deep text would otherwise fill the trace.
        SCOPED_TRACE(text.substr(0, 60));
        try {
            NodeTemplate::Parse(text);
            // Records the failure and goes on, so one accepted template does not hide the results
            // of the rows after it.
            ADD_FAILURE() << "accepted";
        } catch (const NodeFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    File("Assets/Res/Prefabs/Bad.prefab", "<template><mesh/></template>");
    LogCapture log;
    // Parse throws, but Load turns the same error into a null result and a log line that names the
    // file. Callers of Load have to check for null instead of catching.
    EXPECT_EQ(NodeTemplate::Load("Assets/Res/Prefabs/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("[Assets] Assets/Res/Prefabs/Bad.prefab: <mesh>: unknown element"));
    EXPECT_EQ(NodeTemplate::Load("Assets/Res/Prefabs/None"), nullptr);
    EXPECT_TRUE(log.Contains("Assets/Res/Prefabs/None: no such object template"));
}

}  // namespace
}  // namespace diceboard::platform::scene
