/*
 * Presses buttons and instantiates node templates to check UI behaviour without drawing anything.
 * A press passes through the button's own switches and its parent's active state before reaching
 * the listeners. A template's build function runs against a new root on each instantiation. Nodes
 * and templates sit in process-wide registries, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Button.h"
#include "platform/scene/Node.h"
#include "platform/scene/NodeTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Text.h"

namespace diceboard::platform::scene {
namespace {

class EngineUiTest : public ::testing::Test {
  protected:
    EngineUiTest() { SceneManager::Instance().DestroyAll(); }
    ~EngineUiTest() override {
        NodeTemplate::Unregister("Assets/Test/Panel");
        SceneManager::Instance().DestroyAll();
    }
};

TEST_F(EngineUiTest, AButtonCanBePressedOnlyWhileItsNodeIsActiveAndItIsEnabled) {
    auto parent = Node::Create("Panel");
    auto node = Node::Create("Ok");
    node->SetParent(parent);
    auto button = node->AddComponent<Button>();
    std::vector<int> clicks;
    button->onClick.AddListener([&] { clicks.push_back(1); });
    // A listener added while a click runs waits for the next click.
    button->onClick.AddListener([&] { button->onClick.AddListener([&] { clicks.push_back(3); }); });

    // The second listener runs here and adds the one that pushes 3, which stays silent until the
    // next accepted press.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(clicks, std::vector<int>{1});
    parent->SetActive(false);
    EXPECT_FALSE(button->Press());
    parent->SetActive(true);
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    button->interactable = true;
    button->set_enabled(false);
    EXPECT_FALSE(button->Press());
    button->set_enabled(true);
    EXPECT_TRUE(button->Press());
    // The refused presses add nothing. The last press pushes 1, then 3 from the listener added
    // during the first press.
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 3}));
    button->onClick.RemoveAllListeners();
    // Press reports whether the press was accepted, so it is true even with no listeners.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(EngineUiTest, ATemplateBuildsAFreshTreeEachTime) {
    NodeTemplate::Register("Assets/Test/Panel", [](Node& root) {
        auto label = Node::Create("Label");
        label->SetParent(root.shared_from_this());
        label->AddComponent<Text>()->text = "hello";
    });
    auto handle = NodeTemplate::Load("Assets/Test/Panel");
    ASSERT_NE(handle, nullptr);
    auto a = handle->Instantiate();
    auto b = handle->Instantiate();
    EXPECT_NE(a, b);
    // The root takes the last part of the template path as its name.
    EXPECT_EQ(a->name(), "Panel");
    ASSERT_NE(a->FindChild("Label"), nullptr);
    a->FindChild("Label")->GetComponent<Text>()->text = "changed";
    EXPECT_EQ(b->FindChild("Label")->GetComponent<Text>()->text, "hello");

    LogCapture log;
    EXPECT_EQ(NodeTemplate::Load("Assets/Test/None"), nullptr);
    EXPECT_TRUE(log.Contains("Assets/Test/None: no such object template"));
}

}  // namespace
}  // namespace diceboard::platform::scene
