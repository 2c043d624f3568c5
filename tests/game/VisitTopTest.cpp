// The visit bar: main state 4 opens it over the visited player's board with that
// player's name and laps; its way back fires the home state, which closes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWorld.h"
#include "game/board/MapManager.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UITextField.h"
#include "windows/board/UIVisitTop.h"

namespace diceboard::gametest {
namespace {

class VisitTopTest : public MainWorld {};

TEST_F(VisitTopTest, StateFourOpensTheVisitBarAndItsWayBackGoesHome) {
    auto target = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    target->set_name("Bea");
    target->set_map_turn_num(12);
    KorvanManager::Instance().TargetData = target;
    auto homes = std::make_shared<int>(0);
    EventManager::Instance().AddEventListener(
        EventEnum::OnMainState,
        platform::Delegate<void(int)>::Lambda([homes](int state) { *homes += state == 0 ? 1 : 0; }));

    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 4);
    auto bar = std::dynamic_pointer_cast<UIVisitTop>(MapManager::Instance().otherTop);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(PanelManager::Instance().GetFUI("OtherTop"), bar);
    EXPECT_EQ(bar->layer, LayerEnum::Top);
    EXPECT_EQ(bar->panelType, 0);
    EXPECT_EQ(bar->otheTop->ctrl->selectedIndex(), 1);
    EXPECT_EQ(bar->otheTop->nameText->text(), "Bea");
    EXPECT_EQ(bar->otheTop->turnNumText->text(), "12");
    EXPECT_FALSE(bar->emoji->visible());
    EXPECT_FALSE(bar->descText->visible());

    bar->GotoCall();
    EXPECT_EQ(*homes, 1);
    EXPECT_EQ(PanelManager::Instance().GetFUI("OtherTop"), nullptr);
    EXPECT_EQ(MapManager::Instance().otherTop, nullptr);
    EXPECT_EQ(MapManager::Instance().mapState, 0);
}

TEST_F(VisitTopTest, OnlyStatesOneTwoAndFourOpenATopBar) {
    for (int state : {0, 3, 5}) {
        EXPECT_EQ(UIOtherTop::GetView(state), nullptr) << state;
    }
    auto visit = UIOtherTop::GetView(4);
    EXPECT_NE(std::dynamic_pointer_cast<UIVisitTop>(visit), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest
