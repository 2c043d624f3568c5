// The building windows: the level-up window's redraw from the building records, its one
// request per redraw as the server receives it, the answers that redraw it, the board's
// safe box that opens it, and the gold offer over it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "MainWorld.h"
#include "config/TableFiles.h"
#include "game/board/KorvanManager.h"
#include "platform/scene/Input.h"
#include "shell/TextFormat.h"
#include "windows/board/UIBuildGetGold.h"
#include "windows/board/UIBuildUpdate.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The icon number reaches the window as two digits in the icon's address: 2 gives box02 and 9
// gives box09.
BuildingDB BuildingRow(int level, int icon) {
    BuildingDB row;
    row.set_id(level);
    row.set_icon(icon);
    return row;
}

// Each test builds the window's state from two messages, Building for level and progress and
// UpInfo for the targets and costs, then opens it with LevelUp or by a touch on the board.
class BuildWindowsTest : public MainWorld {
  protected:
    BuildWindowsTest() {
        // The table file has to be written before ReloadTables reads it. It holds levels 2, 3 and
        // 9 only, so a test that shows another level's icon needs a row here.
        test::WriteBytes(root_ / "Assets/Res/DB/BuildingDB.bytes",
                         test::TableFile<BuildingDBWrap>(
                             {BuildingRow(2, 2), BuildingRow(3, 3), BuildingRow(9, 9)}));
        ReloadTables();
        // The balance the cost checks are built around: 800 against a cost of 800 is the boundary
        // case.
        PlayerManager::Instance().Data->gold = 800;
    }
    static void Building(int level, int remould, int status = 0) {
        Send<BUILD_SC_PROTO>([&](BUILD_SC_PROTO& m) {
            m.set_build_level(level);
            m.set_remould(remould);
            // The total is kept 10 above the current steps, so mixing up the two counters would
            // show as a wrong number.
            m.set_remould_all(10 + remould);
            m.set_status(status);
        });
    }
    // upRemould is the number of steps a level-up needs, the 5 in "3/5"; upGold is its cost.
    static void UpInfo(int upRemould, int upGold) {
        Send<BUILD_SC_UP_INFO_PROTO>([&](BUILD_SC_UP_INFO_PROTO& m) {
            m.set_money_base_now(2500);
            m.set_money_base_last(2000);
            m.set_up_remould(upRemould);
            m.set_up_gold(upGold);
            m.set_grid_min(100);
            m.set_grid_max(3000);
        });
    }
    // Opens the window the way the game does and then looks it up by name. Callers assert that the
    // result is not null before they use it.
    static std::shared_ptr<UIBuildUpdate> LevelUp() {
        BuildManager::Instance().OnShowBuildUp();
        return PanelManager::Instance().GetPanel<UIBuildUpdate>("BuildUpdate");
    }
    // The gold windows on screen.
    static int GoldWindows() {
        // Counts the layer's children because a lookup by name yields one window, while two gold
        // windows can be open together. Disposed ones are left out.
        int n = 0;
        for (const auto& child : LayerManager::Instance().GetLayer(LayerEnum::Panel)->children()) {
            n += child->resourceName() == "BuildGetGold" && !child->isDisposed() ? 1 : 0;
        }
        return n;
    }
};

// One button is live at a time, so upEnabled also fixes the reform button, which must be the
// opposite.
struct ProgressCase {
    int remould;
    int page;
    bool upEnabled;
    const char* title;
};

TEST_F(BuildWindowsTest, TheProgressDecidesWhichRequestTheWindowOffers) {
    // Sent once: the second round replaces the building record alone and still finds the target of
    // 5.
    UpInfo(5, 500);
    for (const auto& c : {ProgressCase{3, 0, false, "3/5"}, ProgressCase{5, 1, true, "5/5"}}) {
        SCOPED_TRACE(c.remould);
        Building(2, c.remould);
        auto window = LevelUp();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(BuildManager::Instance().openGoldUI, window);
        EXPECT_EQ(window->ctrl->selectedIndex(), c.page);
        EXPECT_EQ(window->upLvBtn->self->enabled(), c.upEnabled);
        EXPECT_EQ(window->reformBtn->self->enabled(), !c.upEnabled);
        EXPECT_EQ(window->upBar->title->text(), c.title);
        EXPECT_DOUBLE_EQ(window->upBar->self->value(), c.remould);
        EXPECT_EQ(window->buildIcon->url(), "ui://Icon/box02");
        // The window shows the last money base, 2000, here and not the current one, 2500.
        EXPECT_EQ(window->goldText02->text(), "2000");
        EXPECT_EQ(window->unitText->text(),
                  CommonHelper::GoldText(100) + " - " + CommonHelper::GoldText(3000));
        // Closing clears openGoldUI, so the second round starts without a window and has to open
        // its own.
        ASSERT_TRUE(Click(window->closeBtn->self));
        EXPECT_EQ(BuildManager::Instance().openGoldUI, nullptr);
    }
}

TEST_F(BuildWindowsTest, TheCostShowsTheShortfallFormUpToTheCostItself) {
    Building(9, 0);
    // Cost equal to balance. The window still uses the shortfall text at 800 and changes to the
    // plain "801/800" once the player has one more than the cost.
    UpInfo(5, 800);
    auto window = LevelUp();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->buildIcon->url(), "ui://Icon/box09");
    EXPECT_EQ(window->curLvText->text(), "Lv9");
    EXPECT_EQ(window->upLv01->text(), "Lv9");
    // The next level is named although the table written for this fixture has no row 10.
    EXPECT_EQ(window->n90->text(), "Lv10");
    const std::string shortfall =
        FormatText(CommonHelper::GetTips(11), {CommonHelper::GoldText(800), CommonHelper::GoldText(800)});
    // Guards the comparison below, which would prove little if the tip text were missing.
    EXPECT_FALSE(CommonHelper::GetTips(11).empty());
    EXPECT_EQ(window->costText->text(), shortfall);
    PlayerManager::Instance().Data->SetGold(801, 0);  // OnUpdateGold redraws
    EXPECT_EQ(window->costText->text(), "801/800");
}

TEST_F(BuildWindowsTest, ReformAndLevelUpAreSentOncePerRedrawAndTheAnswersRedraw) {
    Server();
    // Empties the record of what the server has received so far, so the exact lists below hold
    // nothing but the clicks' requests.
    Received();
    Building(2, 4);
    UpInfo(5, 500);
    auto window = LevelUp();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Click(window->reformBtn->self));
    Click(window->reformBtn->self);  // inert until the answer
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<BUILD_CS_REFORM_PROTO>()));

    // The answer steps 4 to 5, which reaches the target: the title and the page change at once,
    // the bar's value only after its tween.
    Send<BUILD_SC_REFORM_PROTO>([](auto& m) { m.set_errCode(0); });
    EXPECT_EQ(BuildManager::Instance().Data->BaseInfo->remould(), 5);
    EXPECT_EQ(window->upBar->title->text(), "5/5");
    EXPECT_EQ(window->ctrl->selectedIndex(), 1);
    Frames(40);  // the bar tweens to the new value
    EXPECT_DOUBLE_EQ(window->upBar->self->value(), 5);
    EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(14)));
    // Toasts() leaves the texts in place, so they are cleared here for the level-up's toast to
    // stand alone later.
    ClearToasts();

    ASSERT_TRUE(Click(window->upLvBtn->self));
    Click(window->upLvBtn->self);
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<BUILD_CS_UP_PROTO>()));
    Send<BUILD_SC_UP_PROTO>([](auto& m) { m.set_errCode(0); });
    Send<BUILD_SC_UP_RESULT_PROTO>([](auto& m) { m.set_diff_money_base(500); });
    EXPECT_EQ(BuildManager::Instance().Data->BaseInfo->remould(), 0);
    EXPECT_EQ(window->upBar->title->text(), "0/5");
    // Checked without running frames: the drop to 0 is immediate, unlike the tweened rise above.
    EXPECT_DOUBLE_EQ(window->upBar->self->value(), 0);
    EXPECT_EQ(window->ctrl->selectedIndex(), 0);
    EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(138)));
    // The redraw after the result has to make the reform button live again, or no further step
    // could be requested.
    ASSERT_TRUE(Click(window->reformBtn->self));
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<BUILD_CS_REFORM_PROTO>()));
}

TEST_F(BuildWindowsTest, TheSafeBoxOpensTheWindowOnlyAtHomeWithASoundBuilding) {
    {
        platform::LogCapture quiet;
        SendMap(1, 5);
        BuildBoard();
    }
    auto box = MapManager::Instance().MapNode->FindChild("Safebox");
    ASSERT_NE(box, nullptr);
    // Presses the pointer where the box appears on screen and runs a frame to let the press act.
    // It reports whether the window is open, not whether this press opened it, so the successful
    // touch has to come last.
    auto touch = [&] {
        platform::scene::Input::PressPointer(
            CameraManager::Instance().MainCamrea->WorldToScreenPoint(box->position()));
        Frames(1);
        return PanelManager::Instance().GetFUI("BuildUpdate") != nullptr;
    };
    EXPECT_FALSE(touch());  // no building record yet
    Building(2, 1, 1);
    // Sent together with the damaged record, so damage is the one thing left that keeps the window
    // shut.
    UpInfo(5, 500);
    EXPECT_FALSE(touch());  // damaged
    Building(2, 1, 0);
    // A target record means the player is visiting; setting it back to null brings them home. The
    // building is sound by now, so the visit alone decides.
    KorvanManager::Instance().SetTargetData(std::make_shared<KORVAN_SC_TARGET_PROTO>());
    EXPECT_FALSE(touch());  // on another player's board
    KorvanManager::Instance().SetTargetData(nullptr);
    EXPECT_TRUE(touch());
}

TEST_F(BuildWindowsTest, TheGoldOfferOpensOverTheWindowAndClosesOnItsAnswers) {
    Building(2, 1);
    UpInfo(5, 500);
    auto window = LevelUp();
    ASSERT_NE(window, nullptr);
    auto matte = std::dynamic_pointer_cast<MaskComponent>(window->maskNode);
    ASSERT_NE(matte, nullptr);
    auto offer = [](int freeTimes) {
        Send<BUILD_SC_GOLD_GET_PROTO>([&](auto& m) {
            m.set_free_gold(1500);
            m.set_free_times(freeTimes);
            m.set_change_times(2);
        });
    };
    offer(0);
    EXPECT_EQ(matte->ctrl->selectedIndex(), 1);
    ASSERT_EQ(GoldWindows(), 1);
    auto gold = PanelManager::Instance().GetPanel<UIBuildGetGold>("BuildGetGold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getGoldText01->text(), CommonHelper::GoldText(1500));
    EXPECT_EQ(gold->mark01->numText->text(), "0");
    EXPECT_EQ(gold->mark02->numText->text(), "2");
    EXPECT_EQ(gold->hasGoldText->text(), "800");
    // With 0 free times the click brings a toast and leaves the gold window open, which is why it
    // can be closed by its own button next.
    ASSERT_TRUE(Click(gold->freeBtn->self));
    EXPECT_THAT(Toasts(), ElementsAre(CommonHelper::GetTips(12)));
    ASSERT_TRUE(Click(gold->closeBtn->self));
    EXPECT_EQ(matte->ctrl->selectedIndex(), 0);
    EXPECT_EQ(GoldWindows(), 0);

    offer(3);
    offer(3);  // a second offer opens a second window
    EXPECT_EQ(GoldWindows(), 2);
    // Even a refusal closes the gold windows, both of them, and takes the matte back to page 0.
    // The exchange's answer below does the same for its window.
    Send<BUILD_SC_FREE_GOLD_PROTO>([](auto& m) { m.set_errCode(4); });
    EXPECT_EQ(GoldWindows(), 0);
    EXPECT_EQ(matte->ctrl->selectedIndex(), 0);
    offer(3);
    Send<BUILD_SC_CHANGE_GOLD_PROTO>([](auto& m) { m.set_errCode(1); });
    EXPECT_EQ(GoldWindows(), 0);
    // The level-up window underneath must outlive the offers that were opened over it.
    EXPECT_NE(PanelManager::Instance().GetFUI("BuildUpdate"), nullptr);
}

}  // namespace
}  // namespace diceboard::gametest
