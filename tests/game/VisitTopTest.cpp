// The visit bar: main state 4 opens it over the visited player's board with that
// player's name and laps; its way back fires the home state, which closes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWorld.h"
#include "game/board/MapManager.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UITextField.h"
#include "ui/LayerManager.h"
#include "windows/board/UIVisitTop.h"

namespace diceboard::gametest {
namespace {

class VisitTopTest : public MainWorld {};

TEST_F(VisitTopTest, StateFourOpensTheVisitBarAndItsWayBackGoesHome) {
    auto target = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    target->set_name("Bea");
    target->set_map_turn_num(12);
    // The target must be in place before the state is fired, because the bar takes its name and
    // laps from it on opening.
    KorvanManager::Instance().TargetData = target;
    // Shared with the listener, which is not removed here and may outlive the test's own
    // variables. It adds one for state 0 and nothing for other states, so the 4 below does not
    // count.
    auto homes = std::make_shared<int>(0);
    EventManager::Instance().AddEventListener(
        EventEnum::OnMainState,
        platform::Delegate<void(int)>::Lambda([homes](int state) { *homes += state == 0 ? 1 : 0; }));

    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 4);
    auto bar = std::dynamic_pointer_cast<UIVisitTop>(MapManager::Instance().otherTop);
    ASSERT_NE(bar, nullptr);
    // The panel manager and the map manager must hold the same bar; if they differed, closing
    // through one would leave the other's behind.
    EXPECT_EQ(PanelManager::Instance().GetFUI("OtherTop"), bar);
    EXPECT_EQ(bar->layer, LayerEnum::Top);
    EXPECT_EQ(bar->panelType, 0);
    EXPECT_EQ(bar->otheTop->ctrl->selectedIndex(), 1);
    EXPECT_EQ(bar->otheTop->nameText->text(), "Bea");
    EXPECT_EQ(bar->otheTop->turnNumText->text(), "12");
    EXPECT_FALSE(bar->emoji->visible());
    EXPECT_FALSE(bar->descText->visible());

    // Called directly in place of a click. It only has to fire state 0; the checks below show the
    // bar closed and both managers without it.
    bar->GotoCall();
    EXPECT_EQ(*homes, 1);
    EXPECT_EQ(PanelManager::Instance().GetFUI("OtherTop"), nullptr);
    EXPECT_EQ(MapManager::Instance().otherTop, nullptr);
    EXPECT_EQ(MapManager::Instance().mapState, 0);
}

TEST_F(VisitTopTest, ASecondTripClosesTheFirstBarAndTheWayHomeLeavesNone) {
    KorvanManager::Instance().TargetData = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    // Counts the bars on the layer itself, so one that the map manager has lost track of but that
    // is still displayed is found too.
    auto barsOnScreen = [] {
        int n = 0;
        for (const auto& child : LayerManager::Instance().GetLayer(LayerEnum::Top)->children()) {
            n += child->resourceName() == "OtherTop" && !child->isDisposed() ? 1 : 0;
        }
        return n;
    };
    for (int state : {1, 2, 4}) {
        SCOPED_TRACE(state);
        EventManager::Instance().TriggerEvent(EventEnum::OnMainState, state);
        // Holding the first bar keeps its memory in use, so the second cannot get the same address
        // and the comparison is sound.
        auto first = MapManager::Instance().otherTop;
        ASSERT_NE(first, nullptr);
        EventManager::Instance().TriggerEvent(EventEnum::OnMainState, state);
        EXPECT_NE(MapManager::Instance().otherTop, first);
        EXPECT_EQ(barsOnScreen(), 1);
        EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
        EXPECT_EQ(barsOnScreen(), 0) << "no bar stays after the way home";
        EXPECT_EQ(MapManager::Instance().otherTop, nullptr);
    }
}

TEST_F(VisitTopTest, OnlyStatesOneTwoAndFourOpenATopBar) {
    for (int state : {0, 3, 5}) {
        // A state without a bar gives null, so callers have to check the result.
        EXPECT_EQ(UIOtherTop::GetView(state), nullptr) << state;
    }
    auto visit = UIOtherTop::GetView(4);
    EXPECT_NE(std::dynamic_pointer_cast<UIVisitTop>(visit), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest
