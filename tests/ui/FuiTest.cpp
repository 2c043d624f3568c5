/*
 * Exercises FUI views on the shared UiTest fixture: lookup by name, components attached to a view,
 * full-screen sizing, and what disposal takes with it. Views come either from Show, which goes
 * through the window manager, or straight from FUI::Create. The registry behind FUI::Get is
 * static, so disposing one view changes what lookups find for the others.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/uikit/InvalidCastError.h"

namespace diceboard::uitest {
namespace {

using ::testing::ElementsAre;

struct ComponentLog {
    std::vector<std::string> lines;
};
// The log is built on first use and outlives the test, so a test that reads it has to clear it
// first.
ComponentLog& Components() {
    static ComponentLog log;
    return log;
}

class FirstPart : public Component {
  public:
    void Awake() override {
        // The owner is already set when Awake runs.
        Components().lines.push_back(GetOwner<FUI>() ? "awake first with owner" : "awake first");
    }
    void Dispose() override { Components().lines.push_back("dispose first"); }
};
class SecondPart : public Component {
  public:
    void Dispose() override { Components().lines.push_back("dispose second"); }
};

using FuiTest = UiTest;

TEST_F(FuiTest, RegistryKeepsTheFirstViewOfANameAndAnyDisposeEmptiesIt) {
    auto first = Show<WindowWithBox>("Plain", LayerEnum::Panel, 0);
    auto second = Show<WindowWithBox>("Plain", LayerEnum::Panel, 0);
    ASSERT_NE(first->box, second->box);
    EXPECT_EQ(FUI::Get<NestedBox>("box"), first->box);
    // Window roots have the empty name: the first one is registered under it.
    EXPECT_EQ(FUI::Get<WindowWithBox>(""), first);
    // A registered view of another class throws, while a name that is absent gives null, as the
    // lookups after Dispose show.
    EXPECT_THROW(FUI::Get<TestMain>("box"), platform::uikit::InvalidCastError);

    // Disposing a nested view, not a window, empties the registry for everyone.
    second->box->Dispose();
    EXPECT_EQ(FUI::Get<NestedBox>("box"), nullptr);
    EXPECT_EQ(FUI::Get<WindowWithBox>(""), nullptr);
    EXPECT_TRUE(FUI::children.empty());
    // The nested view had no layer: its object stays in its window.
    EXPECT_FALSE(second->box->NodeGO->isDisposed());
}

TEST_F(FuiTest, CreateWithoutObjectRegistersNothing) {
    // A null object still yields a view that was woken once; only the registration is skipped.
    auto view = FUI::Create<TestWindow>(nullptr);
    EXPECT_EQ(view->awakeCalls, 1);
    EXPECT_EQ(view->NodeGO, nullptr);
    EXPECT_TRUE(FUI::children.empty());
}

TEST_F(FuiTest, ComponentsWakeWithTheirOwnerAndGoWithTheView) {
    Components().lines.clear();
    auto window = Show("Plain", LayerEnum::Panel, 0);
    auto first = window->AddComponent<FirstPart>();
    auto second = window->AddComponent<SecondPart>();
    EXPECT_EQ(first->GetOwner<TestWindow>(), window);
    EXPECT_THROW(first->GetOwner<TestMain>(), platform::uikit::InvalidCastError);
    EXPECT_THAT(window->comList, ElementsAre(first, second));

    auto object = window->NodeGO;
    window->Dispose();
    EXPECT_THAT(Components().lines,
                ElementsAre("awake first with owner", "dispose first", "dispose second"));
    EXPECT_TRUE(window->comList.empty());
    EXPECT_TRUE(object->isDisposed());
    EXPECT_EQ(Layer(LayerEnum::Panel)->numChildren(), 0);

    SecondPart orphan;
    // Without an owner the result is null; the exception above is for an owner of the wrong class.
    EXPECT_EQ(orphan.GetOwner<FUI>(), nullptr);
}

TEST_F(FuiTest, SetMaskFullScreenCentresFromTheOldSizeThenFollowsTheRoot) {
    struct Case {
        bool isXY;
        double x, y;
    };
    // Big is 700 by 1000 on a 720 by 1280 root, so true gives x = (720 - 700) / 2 = 10 and y =
    // (1280 - 1000) / 2 = 140. Centring after the resize would give 0, 0. With false the 3, 4 set
    // beforehand stays.
    for (Case c : {Case{true, 10, 140}, Case{false, 3, 4}}) {
        SCOPED_TRACE(c.isXY);
        auto view = FUI::Create<TestWindow>(Make("Big"));
        view->NodeGO->SetXY(3, 4);
        view->SetMaskFullScreen(c.isXY);
        EXPECT_EQ(view->NodeGO->x(), c.x);
        EXPECT_EQ(view->NodeGO->y(), c.y);
        EXPECT_EQ(view->NodeGO->width(), 720);
        EXPECT_EQ(view->NodeGO->height(), 1280);
        // Its size is tied to the root's.
        UIRoot::Instance()->SetScreenSize(720, 1560);
        EXPECT_EQ(view->NodeGO->height(), 1560);
        // The root is shared by both cases, so the second needs the first size back.
        UIRoot::Instance()->SetScreenSize(720, 1280);
    }
}

TEST_F(FuiTest, DisposeOfAModalWindowDestroysItsMatteWithIt) {
    auto window = Show("Plain", LayerEnum::Panel, 2);
    ASSERT_NE(window->maskNode, nullptr);
    auto matteObject = window->maskNode->NodeGO;
    // Child 0 is drawn first, which puts the matte beneath the window's own content.
    EXPECT_EQ(window->NodeGO->asCom()->GetChildAt(0), matteObject);
    window->RemoveSelf();
    EXPECT_TRUE(window->NodeGO->isDisposed());
    EXPECT_TRUE(matteObject->isDisposed());
}

}  // namespace
}  // namespace diceboard::uitest
