/*
 * Checks the window manager through real windows built from the fixture's layout, reading results
 * from its two stores, the layer containers and the event log. A window of panel type 0 is
 * recorded in panelDict under its name, first come first kept; type 1 windows gather in panelList,
 * several to a name. Types 2 and 3 are modal: they get a matte and put the main screen out of
 * front, and type 3 is also centred. Time passes only through Tick, so a transition ends exactly
 * where a test lets it. The last tests cover the layers that hold the windows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/InvalidCastError.h"

namespace diceboard::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PanelManagerTest = UiTest;

TEST_F(PanelManagerTest, WindowWithoutShowAniIsOpenWhenShowPanelReturns) {
    auto window = Show("Plain", LayerEnum::Panel, 0);
    // Plain has no showAni transition, so nothing delays the open event and no Tick is needed.
    EXPECT_TRUE(window->isFinish);
    EXPECT_THAT(log->lines, ElementsAre("open Plain"));
    EXPECT_EQ(window->layer, LayerEnum::Panel);
    EXPECT_EQ(Layer(LayerEnum::Panel)->GetChildAt(0), window->NodeGO);
    EXPECT_EQ(Panels().GetPanel<TestWindow>("Plain"), window);
}

TEST_F(PanelManagerTest, WindowWithShowAniOpensWhenTheTransitionEnds) {
    auto window = Show("Animated", LayerEnum::Panel, 0);
    EXPECT_FALSE(window->isFinish);
    EXPECT_THAT(log->lines, IsEmpty());
    // Recorded and on screen while it plays.
    EXPECT_EQ(Panels().GetFUI("Animated"), window);
    // showAni lasts 0.5 seconds: 0.3 leaves it playing, and the second 0.3 brings the total to
    // 0.6, past its end.
    Tick(0.3);
    EXPECT_FALSE(window->isFinish);
    Tick(0.3);
    EXPECT_TRUE(window->isFinish);
    EXPECT_THAT(log->lines, ElementsAre("open Animated"));

    // Closed while its opening plays: it never announces itself as open.
    log->lines.clear();
    // Closing a type 1 window announces nothing either, so the log must stay completely empty
    // here.
    auto closed = Show("Animated", LayerEnum::Panel, 1);
    closed->RemoveSelf();
    // More than the 0.5 seconds the transition needed, so a completion that survived the close
    // would show up in the log.
    Tick(0.6);
    EXPECT_FALSE(closed->isFinish);
    EXPECT_THAT(log->lines, IsEmpty());
}

TEST_F(PanelManagerTest, ModalWindowOpensItsMatteFirst) {
    for (int panelType : {2, 3}) {
        SCOPED_TRACE(panelType);
        log->lines.clear();
        auto window = Show<TestWindow>("Animated", LayerEnum::Top, panelType);
        ASSERT_NE(window->maskNode, nullptr);
        EXPECT_TRUE(window->isMask);
        auto matte = std::dynamic_pointer_cast<TestMatte>(window->maskNode);
        ASSERT_NE(matte, nullptr);
        // Both panel types show the matte once, with the argument 1.
        EXPECT_THAT(matte->shown, ElementsAre(1));
        // The matte belongs to no layer; it sits inside its window as child 0, under the content.
        EXPECT_EQ(matte->layer, LayerEnum::None);
        EXPECT_EQ(window->NodeGO->asCom()->GetChildAt(0), matte->NodeGO);
        EXPECT_EQ(matte->NodeGO->width(), 720);
        EXPECT_EQ(matte->NodeGO->height(), 1280);
        Tick(0.6);
        // The matte's transitions are not called showAni, so it opens at once, while its window
        // waits for the Tick.
        EXPECT_THAT(log->lines, ElementsAre("open BlackMatte", "open Animated"));
        // The first matte stays recorded under its name.
        EXPECT_NE(Panels().GetFUI("BlackMatte"), nullptr);
        // Frees the name for the next round. Otherwise the second Animated window would be shown
        // but not recorded.
        Panels().Remove(std::string("Animated"));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<TestMatte>(Panels().GetFUI("BlackMatte")) != nullptr);
}

TEST_F(PanelManagerTest, CentredWindowAndItsMatteCoverTheScreen) {
    auto window = Show("Plain", LayerEnum::Panel, 3);
    // Plain is 600 by 800 on a 720 by 1280 screen: (720 - 600) / 2 = 60 and (1280 - 800) / 2 =
    // 240.
    EXPECT_EQ(window->NodeGO->x(), 60);
    EXPECT_EQ(window->NodeGO->y(), 240);
    ASSERT_NE(window->maskNode, nullptr);
    // The matte is a child of the window, so it has to undo the window's offset to start at the
    // screen's corner.
    EXPECT_EQ(window->maskNode->NodeGO->x(), -60);
    EXPECT_EQ(window->maskNode->NodeGO->y(), -240);
    // The matte's global origin is the screen's.
    EXPECT_EQ(window->maskNode->NodeGO->LocalToGlobal({0, 0}), (platform::uikit::Vector2{0, 0}));
}

TEST_F(PanelManagerTest, ModalWithoutMatteFactoryStillOpens) {
    // Takes away the factory that SetUp installed; the next test's SetUp puts it back.
    FUI::SetMatteFactory(nullptr);
    platform::LogCapture capture;
    auto window = Show("Plain", LayerEnum::Panel, 2);
    // The window still counts as masked although it has no matte, so code that uses maskNode
    // cannot rely on isMask alone.
    EXPECT_TRUE(window->isMask);
    EXPECT_EQ(window->maskNode, nullptr);
    EXPECT_TRUE(capture.Contains("no matte factory"));
    EXPECT_THAT(log->lines, ElementsAre("open Plain"));
}

TEST_F(PanelManagerTest, RemovingAnUnknownNameOnlyAnnouncesIt) {
    auto window = Show("Plain", LayerEnum::Panel, 0);
    log->lines.clear();
    Panels().Remove(std::string("Nobody"));
    // An empty name is ignored altogether, which is why only one close line follows.
    Panels().Remove(std::string());
    EXPECT_THAT(log->lines, ElementsAre("close Nobody"));
    EXPECT_EQ(Panels().GetFUI("Plain"), window);
    EXPECT_FALSE(window->NodeGO->isDisposed());
}

// The second window of a name is shown, not recorded: it lives on its own (its handlers
// keep their target) and closing it closes it, not the recorded one.
TEST_F(PanelManagerTest, SecondWindowOfANameLivesAndClosesItself) {
    auto first = Show("Plain", LayerEnum::Panel, 0);
    // Held weakly so that the test itself does not keep the window alive; only then does lock show
    // whether the manager does.
    std::weak_ptr<FUI> second = Show("Plain", LayerEnum::Panel, 0);
    EXPECT_EQ(Panels().GetFUI("Plain"), first);
    EXPECT_EQ(Layer(LayerEnum::Panel)->numChildren(), 2);
    ASSERT_NE(second.lock(), nullptr) << "nothing holds the second window";
    // Keeps the toolkit object, not the window, so the later check that the window is released
    // still holds.
    auto secondObject = second.lock()->NodeGO;
    log->lines.clear();
    second.lock()->RemoveSelf();
    EXPECT_TRUE(secondObject->isDisposed());
    EXPECT_FALSE(first->NodeGO->isDisposed());
    EXPECT_EQ(Layer(LayerEnum::Panel)->numChildren(), 1);
    EXPECT_EQ(Layer(LayerEnum::Panel)->GetChildAt(0), first->NodeGO);
    EXPECT_EQ(Panels().GetFUI("Plain"), first);
    EXPECT_THAT(log->lines, ElementsAre("close Plain"));
    // Closing drops the last reference to the window as well as its object.
    EXPECT_EQ(second.lock(), nullptr);

    // At the end of a run it closes with the others.
    auto third = Show("Plain", LayerEnum::Panel, 0)->NodeGO;
    Panels().Dispose();
    EXPECT_TRUE(third->isDisposed());
    EXPECT_TRUE(first->NodeGO->isDisposed());
}

TEST_F(PanelManagerTest, SeveralInstanceWindowsCloseWithoutAnnouncement) {
    auto a = Show("Plain", LayerEnum::Tips, 1);
    auto b = Show("Plain", LayerEnum::Tips, 1);
    EXPECT_EQ(Panels().GetFUI("Plain"), nullptr);
    // Checked before operator[] is used, because that would insert an empty entry for a missing
    // name.
    ASSERT_EQ(Panels().panelList.count("Plain"), 1u);
    EXPECT_EQ(Panels().panelList["Plain"].size(), 2u);
    log->lines.clear();
    a->RemoveSelf();
    EXPECT_TRUE(a->NodeGO->isDisposed());
    EXPECT_EQ(Panels().panelList["Plain"].size(), 1u);
    b->RemoveSelf();
    EXPECT_TRUE(b->NodeGO->isDisposed());
    // The entry goes with its last window; no empty list is left under the name.
    EXPECT_EQ(Panels().panelList.count("Plain"), 0u);
    EXPECT_THAT(log->lines, IsEmpty());
}

TEST_F(PanelManagerTest, DisposeClosesEveryWindowOfEveryKind) {
    std::vector<std::shared_ptr<TestWindow>> overlays;
    for (int i = 0; i < 3; ++i) {
        overlays.push_back(Show("Plain", LayerEnum::Tips, 1));
    }
    // Type 0 goes to panelDict and the three overlays to panelList, so Dispose has to walk both
    // stores.
    auto plain = Show("Big", LayerEnum::Panel, 0);
    Panels().Dispose();
    for (const auto& w : overlays) {
        EXPECT_TRUE(w->NodeGO->isDisposed());
    }
    EXPECT_TRUE(plain->NodeGO->isDisposed());
    EXPECT_TRUE(Panels().panelList.empty());
    EXPECT_TRUE(Panels().panelDict.empty());
    EXPECT_EQ(Layer(LayerEnum::Tips)->numChildren(), 0);
}

TEST_F(PanelManagerTest, IsMainFollowsModalWindowsAndTheBottomBar) {
    // Without a recorded MainUI there is no main screen to be in front.
    EXPECT_FALSE(Panels().IsMain());
    auto main = Show<TestMain>("MainUI", LayerEnum::BackGround, 0);
    EXPECT_TRUE(Panels().IsMain());

    auto overlay = Show("Plain", LayerEnum::Tips, 1);
    auto plain = Show("Big", LayerEnum::Panel, 0);
    EXPECT_TRUE(Panels().IsMain());

    // One window of each modal type: closing the first is not enough, since the other still covers
    // the main screen.
    auto modal = Show("Animated", LayerEnum::Top, 2);
    auto centred = Show("Plain", LayerEnum::Top, 3);
    EXPECT_FALSE(Panels().IsMain());
    modal->RemoveSelf();
    EXPECT_FALSE(Panels().IsMain());
    centred->RemoveSelf();
    // The matte left recorded has panel type 0 and does not count.
    EXPECT_NE(Panels().GetFUI("BlackMatte"), nullptr);
    EXPECT_TRUE(Panels().IsMain());

    auto bottom = main->NodeGO->asCom()->GetChild("mainBottom")->asCom();
    // Leaving page 0 of the bottom bar is enough by itself, with no modal window open.
    bottom->GetController("ctrl")->set_selectedIndex(1);
    EXPECT_FALSE(Panels().IsMain());
}

TEST_F(PanelManagerTest, IsMainRefusesAMainUIThatIsNotTheMainWindow) {
    // Opening it already asks whether the main screen is in front.
    EXPECT_THROW(Show<TestWindow>("MainUI", LayerEnum::BackGround, 0),
                 platform::uikit::InvalidCastError);
    // The window was recorded before the exception left ShowPanel, so it stays and the next IsMain
    // throws again.
    EXPECT_NE(Panels().GetFUI("MainUI"), nullptr);
    EXPECT_THROW(Panels().IsMain(), platform::uikit::InvalidCastError);
}

TEST_F(PanelManagerTest, IconAdvertClosesWhenCoveredAndReturnsWithTheMainScreen) {
    std::vector<std::string> calls;
    Panels().SetIconAdHooks([&](int slot) { calls.push_back("close " + std::to_string(slot)); },
                            [&] { calls.push_back("show"); });
    Show<TestMain>("MainUI", LayerEnum::BackGround, 0);
    // Opening the main window with nothing over it calls neither hook.
    EXPECT_THAT(calls, IsEmpty());
    auto modal = Show("Plain", LayerEnum::Panel, 2);
    EXPECT_THAT(calls, ElementsAre("close 8080"));
    modal->RemoveSelf();
    // The show hook runs once the modal window is gone and the main screen is in front again.
    EXPECT_THAT(calls, ElementsAre("close 8080", "show"));
}

TEST_F(PanelManagerTest, GetPanelOfAnotherClassIsAnError) {
    Show<OtherWindow>("Plain", LayerEnum::Panel, 0);
    // OtherWindow derives from TestWindow, so asking for the base class succeeds. TestMain is a
    // sibling and throws, and an unknown name gives null without throwing.
    EXPECT_NE(Panels().GetPanel<TestWindow>("Plain"), nullptr);
    EXPECT_THROW(Panels().GetPanel<TestMain>("Plain"), platform::uikit::InvalidCastError);
    EXPECT_EQ(Panels().GetPanel<TestWindow>("Nobody"), nullptr);
}

TEST_F(PanelManagerTest, ShowDeskKeepsTheMainScreenTipsAndGuide) {
    auto main = Show<TestMain>("MainUI", LayerEnum::BackGround, 0);
    auto tips = Show("Tips", LayerEnum::TopSlefDispose, 0);
    auto guide = Show("Guide", LayerEnum::Top, 0);
    auto plain = Show("Plain", LayerEnum::Panel, 0);
    auto big = Show("Big", LayerEnum::Panel, 0);
    platform::LogCapture capture;
    log->lines.clear();
    Panels().ShowDesk();
    // The windows close in the order they were shown, and each is also named in the platform log.
    EXPECT_THAT(log->lines, ElementsAre("close Plain", "close Big"));
    EXPECT_TRUE(capture.Contains("Plain"));
    EXPECT_TRUE(capture.Contains("Big"));
    EXPECT_TRUE(plain->NodeGO->isDisposed());
    EXPECT_TRUE(big->NodeGO->isDisposed());
    for (const char* kept : {"MainUI", "Tips", "Guide"}) {
        EXPECT_NE(Panels().GetFUI(kept), nullptr) << kept;
    }
}

TEST_F(PanelManagerTest, ClearAllForgetsOverlaysWithoutClosingThem) {
    auto overlay = Show("Plain", LayerEnum::Tips, 1);
    auto big = Show("Big", LayerEnum::Panel, 0);
    log->lines.clear();
    Panels().ClearAll();
    EXPECT_THAT(log->lines, ElementsAre("close Big"));
    EXPECT_TRUE(big->NodeGO->isDisposed());
    // The overlay remains on its layer although the manager no longer knows it, so a later
    // Panels().Dispose() would not find it in panelList.
    EXPECT_FALSE(overlay->NodeGO->isDisposed());
    EXPECT_TRUE(Panels().panelList.empty());
    EXPECT_TRUE(Panels().panelDict.empty());
}

TEST_F(PanelManagerTest, WindowWithoutNameIsLoggedAndDisposed) {
    // A component made by hand rather than from a package has no name to look up, so the window
    // goes to the layer directly, without ShowPanel.
    auto window = FUI::Create<TestWindow>(std::make_shared<UIComponent>());
    window->SetLayer(LayerEnum::Panel, 0);
    platform::LogCapture capture;
    Panels().Remove(std::static_pointer_cast<FUI>(window));
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "TestWindow");
    // The word before the closing tag comes from the view object: component here, and nothing at
    // all for a window that has no object.
    EXPECT_EQ(capture.Lines()[1].text, "<color=green> ---->23 component </color>");
    EXPECT_TRUE(window->NodeGO->isDisposed());
    EXPECT_THAT(log->lines, IsEmpty());
}

TEST_F(PanelManagerTest, WindowWithoutObjectIsNotOpened) {
    platform::LogCapture capture;
    // The package has no component Nope, so the window gets a null object. Type 2 would normally
    // bring a matte, but none is made, and nothing is recorded or announced.
    auto window =
        Panels().ShowPanel<TestWindow>(UIPackage::CreateObject("Win", "Nope"), LayerEnum::Panel, 2);
    EXPECT_EQ(window->NodeGO, nullptr);
    EXPECT_FALSE(window->isFinish);
    EXPECT_EQ(window->maskNode, nullptr);
    EXPECT_TRUE(Panels().panelDict.empty());
    EXPECT_THAT(log->lines, IsEmpty());
    EXPECT_TRUE(capture.Contains("TestWindow has no view object"));
    // Closing it later is logged and harmless.
    window->RemoveSelf();
    EXPECT_TRUE(capture.Contains("<color=green> ---->23  </color>"));
    EXPECT_THAT(log->lines, IsEmpty());
}

TEST_F(PanelManagerTest, LaterLayerInitKeepsOnlyTopSlefDispose) {
    std::vector<std::shared_ptr<TestWindow>> panels;
    for (int i = 0; i < 4; ++i) {
        // Four siblings on one layer: a loop that skipped entries while children were leaving
        // would miss some of them.
        panels.push_back(Show("Plain", LayerEnum::Panel, 1));
    }
    auto toast = Show("Tips", LayerEnum::TopSlefDispose, 0);
    // A copy of the map, so the comparison after Init shows that each layer still has the same
    // container object.
    auto containers = *LayerManager::Instance().mLayerDic;
    log->lines.clear();

    LayerManager::Instance().Init();
    for (const auto& w : panels) {
        EXPECT_TRUE(w->NodeGO->isDisposed());
    }
    EXPECT_EQ(Layer(LayerEnum::Panel)->numChildren(), 0);
    EXPECT_FALSE(toast->NodeGO->isDisposed());
    EXPECT_EQ(Layer(LayerEnum::TopSlefDispose)->GetChildAt(0), toast->NodeGO);
    // Same containers; those that held windows no longer catch touches on empty space.
    EXPECT_EQ(*LayerManager::Instance().mLayerDic, containers);
    EXPECT_FALSE(Layer(LayerEnum::Panel)->opaque);
    EXPECT_FALSE(Layer(LayerEnum::TopSlefDispose)->opaque);
    // Top held no window in this test and keeps its opaque setting.
    EXPECT_TRUE(Layer(LayerEnum::Top)->opaque);
    // Windows destroyed with their layer are not announced.
    EXPECT_THAT(log->lines, IsEmpty());
}

TEST_F(PanelManagerTest, LayersAreFullScreenInDrawingOrder) {
    auto root = UIRoot::Instance();
    const char* names[] = {"BackGround", "Panel", "Tips", "Top", "TopSlefDispose"};
    for (int i = 0; i < 5; ++i) {
        // The enum numbers these layers from 1 in drawing order, so layer i + 1 sits at child
        // index i of the root.
        auto layer = Layer(static_cast<LayerEnum>(i + 1));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->name, names[i]);
        EXPECT_EQ(root->GetChildIndex(layer), i);
        EXPECT_TRUE(layer->batching);
    }
    EXPECT_EQ(Layer(LayerEnum::None), nullptr);
    // The layers are tied to the root's size and follow it without another Init.
    root->SetScreenSize(1080, 2340);
    EXPECT_EQ(Layer(LayerEnum::Top)->width(), 1080);
    EXPECT_EQ(Layer(LayerEnum::Top)->height(), 2340);
}

TEST_F(PanelManagerTest, ClearLayerDestroysItsWindowsOnly) {
    auto a = Show("Plain", LayerEnum::Tips, 1);
    auto b = Show("Big", LayerEnum::Panel, 0);
    LayerManager::Instance().ClearLayer(LayerEnum::Tips);
    EXPECT_TRUE(a->NodeGO->isDisposed());
    EXPECT_FALSE(b->NodeGO->isDisposed());
    // A null component and the layer None are both accepted, and the window passed with None is
    // not disposed.
    LayerManager::Instance().SetLayer(nullptr, LayerEnum::Panel, true);
    LayerManager::Instance().SetLayer(b->NodeGO->asCom(), LayerEnum::None, false);
    EXPECT_FALSE(b->NodeGO->isDisposed());
}

}  // namespace
}  // namespace diceboard::uitest
