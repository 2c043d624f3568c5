/*
 * Checks the matte behind modal windows from showing to closing: a window opened through
 * PanelManager gets one as its first child, the level given to ShowMatteFun decides whether it is
 * seen, and hiding closes it once its animation has run. The managers are singletons shared
 * between tests, so the fixture prepares them before each test and resets them afterwards. A
 * listener on OnCloseView collects the names that the hiding test compares.
 */
#include <gtest/gtest.h>

#include "ViewsFixture.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/Common/FUIBox.h"
#include "views/MaskComponent.h"

namespace diceboard::views::testing {
namespace {

class Closed : public std::enable_shared_from_this<Closed> {
  public:
    void OnClose(std::string name) { names.push_back(name); }
    std::vector<std::string> names;
};

class MaskComponentTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        platform::scene::Screen::SetResolution(720, 1280);
        LoadShipped({"Common"});
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        EventManager::Instance().Dispose();
        MaskComponent::Install();
        closed = std::make_shared<Closed>();
        EventManager::Instance().AddEventListener<std::string>(
            EventEnum::OnCloseView,
            platform::Delegate<void(std::string)>::Of<&Closed::OnClose>(closed));
    }
    void TearDown() override {
        EventManager::Instance().Dispose();
        PanelManager::Instance().Init();
        FUI::SetMatteFactory(nullptr);
        ViewsTest::TearDown();
    }
    std::shared_ptr<Closed> closed;
};

TEST_F(MaskComponentTest, ModalWindowGetsTheCommonMatteBehindItsChildren) {
    auto box = PanelManager::Instance().ShowPanel<Common::FUIBox>(Common::FUIBox::CreateGObject(),
                                                                  LayerEnum::TopSlefDispose, 3);
    // The cast gives null for a mask of another class, so the assertion below also checks which
    // class was built.
    auto matte = std::dynamic_pointer_cast<MaskComponent>(box->maskNode);
    ASSERT_NE(matte, nullptr);
    EXPECT_EQ(PanelManager::Instance().GetFUI("BlackMatte"), matte);
    EXPECT_EQ(box->self->GetChildAt(0), matte->NodeGO);
    EXPECT_TRUE(matte->blackPic->visible());
    EXPECT_TRUE(matte->showMatte->playing());
    // Full-screen whatever the window's own size, and shifted back over the screen.
    EXPECT_EQ(matte->NodeGO->width(), 720);
    EXPECT_EQ(matte->NodeGO->height(), 1280);
    // The matte's position is relative to the window, so it must cancel the window's own offset:
    // with the window at x = 100, the matte sits at -100 and starts at screen x = 0.
    EXPECT_EQ(matte->NodeGO->x(), -box->NodeGO->x());
    EXPECT_EQ(matte->NodeGO->y(), -box->NodeGO->y());
}

TEST_F(MaskComponentTest, OnlyLevelOneShowsTheMatte) {
    auto matte = PanelManager::Instance().ShowPanel<MaskComponent>(
        Common::FUIBlackMatte::CreateGObject(), LayerEnum::None, 0);
    // Hidden first, so that the later check after level 1 shows a real change and not a leftover
    // state.
    matte->blackPic->set_visible(false);
    matte->ShowMatteFun(2);
    EXPECT_FALSE(matte->blackPic->visible());
    EXPECT_FALSE(matte->showMatte->playing());
    matte->ShowMatteFun(1);
    EXPECT_TRUE(matte->blackPic->visible());
}

TEST_F(MaskComponentTest, HidingPlaysHideMatteThenClosesTheMatte) {
    auto box = PanelManager::Instance().ShowPanel<Common::FUIBox>(Common::FUIBox::CreateGObject(),
                                                                  LayerEnum::TopSlefDispose, 3);
    auto matte = std::dynamic_pointer_cast<MaskComponent>(box->maskNode);
    ASSERT_NE(matte, nullptr);
    auto hide = matte->hideMatte;  // the matte's fields are emptied when it closes
    matte->HideMatteFun();
    EXPECT_TRUE(hide->playing());
    EXPECT_TRUE(closed->names.empty());
    // At most 120 steps of 1/60 s, two seconds of UI time. The limit makes a transition that never
    // ends fail the check below instead of hanging the test.
    for (int frame = 0; frame < 120 && hide->playing(); ++frame) {
        platform::uikit::UIRuntime::Get().Update(1.0 / 60);
    }
    EXPECT_FALSE(hide->playing());
    EXPECT_EQ(matte->blackPic, nullptr);
    // Comparing the whole list also catches a second close event for the same matte.
    EXPECT_EQ(closed->names, std::vector<std::string>{"BlackMatte"});
    EXPECT_EQ(PanelManager::Instance().GetFUI("BlackMatte"), nullptr);
}

}  // namespace
}  // namespace diceboard::views::testing
