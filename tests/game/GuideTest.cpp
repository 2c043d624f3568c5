// The server-driven tutorial over the main screen and its windows, with the sample
// tutorial table: a step waits for the end of a turn and for its window, the overlay
// sits on its target, a tap passes the tap on and reports the step, a window step of a
// step that does not insist completes when its window closes, a step without a row ends
// the tutorial, a cash step waits for the balance, and step 7 arms the rating prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GuideWorld.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIRichText.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIShape.h"
#include "views/Main/FUIMainBottom.h"
#include "windows/common/UIBox.h"
#include "windows/main/MainBottomComponent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::uikit::UIObject;

class GuideTest : public GuideWorld {
  protected:
    // The main window with three dice, its set-up request read.
    void Open() {
        Send<KORVAN_SC_DICEINFO_PROTO>([](KORVAN_SC_DICEINFO_PROTO& m) {
            m.set_dice_num(3);
            m.set_dice_limit(50);
        });
        Server();
        OpenMain();
        ASSERT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
    }
    std::shared_ptr<UIObject> Target(const std::string& child) const {
        return CommonHelper::GetTag("MainUI,mainBottom,bottomNode," + child);
    }
    static platform::uikit::Vector2 OnScreen(const std::shared_ptr<UIObject>& object) {
        return object->LocalToGlobal({0, 0});
    }
};

TEST_F(GuideTest, AStepOverTheMainScreenSitsOnItsTargetAndATapRollsAndReportsIt) {
    Open();
    Step(1);
    ASSERT_TRUE(OverlayShown());
    auto overlay = Overlay();
    EXPECT_EQ(overlay->panelType, 1);
    EXPECT_EQ(overlay->NodeGO->parent(), LayerManager::Instance().GetLayer(LayerEnum::Top));
    EXPECT_TRUE(Guide().isGuide);

    // Hole, click area and finger on the dice button; the tip of the row above it.
    auto dice = Target("diceBtn");
    const auto at = OnScreen(dice);
    auto hole = overlay->mask->areaNode;
    EXPECT_EQ(OnScreen(hole).x, at.x);
    EXPECT_EQ(OnScreen(hole).y, at.y);
    EXPECT_EQ(hole->width(), dice->width());
    EXPECT_EQ(hole->height(), dice->height());
    EXPECT_EQ(OnScreen(overlay->clickArea).x, at.x);
    EXPECT_EQ(overlay->clickArea->width(), dice->width());
    auto finger = overlay->fingerFlag->self;
    EXPECT_EQ(OnScreen(finger).x, at.x + (dice->width() - finger->width()) * 0.5);
    EXPECT_EQ(OnScreen(finger).y, at.y + (dice->height() - finger->height()) * 0.5);
    auto& tips = *overlay->fingerFlag->guideTips;
    EXPECT_TRUE(tips.self->visible());
    EXPECT_EQ(tips.descText->text(), "Tap the dice to make your first roll!");
    EXPECT_EQ(tips.ctrl->selectedIndex(), 0);  // above the finger
    EXPECT_EQ(tips.self->y(), -20 - tips.self->height());
    EXPECT_DOUBLE_EQ(overlay->mask->bg->alpha(), 0.7);
    EXPECT_TRUE(overlay->mask->self->touchable());  // the step insists
    EXPECT_TRUE(overlay->fingerFlag->fingerFlag->loop());

    ASSERT_TRUE(Click(overlay->clickArea));
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Guide().isGuide);
    EXPECT_FALSE(GameManager::Instance().IsOpen()) << "the dice button took the tap";
    EXPECT_THAT(SentIds(),
                ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<KORVAN_CS_GUIDE_PROTO>()));
}

TEST_F(GuideTest, AStepArrivingDuringATurnWaitsForTheTurnsEnd) {
    Open();
    GameManager::Instance().set_IsOpen(false);
    Step(2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(OverlayShown());
    GameManager::Instance().set_IsOpen(true);
    Fire(EventEnum::OnOpenRun);
    ASSERT_TRUE(OverlayShown());
    EXPECT_EQ(OnScreen(Overlay()->mask->areaNode).x, OnScreen(Target("buildBtn")).x);
}

TEST_F(GuideTest, AModalWindowHidesAMainScreenStepUntilItCloses) {
    Open();
    Step(3);
    ASSERT_TRUE(OverlayShown());
    EXPECT_DOUBLE_EQ(Overlay()->mask->bg->alpha(), 0.01);  // a step without shade
    EXPECT_FALSE(Overlay()->mask->self->touchable());      // nor insisting
    OpenWindow("Common", "Explain", 3);
    Hundredths(2);
    EXPECT_FALSE(OverlayShown());
    Close("Explain");
    EXPECT_TRUE(OverlayShown());
    EXPECT_THAT(ReportedSteps(), IsEmpty()) << "a main-screen step completes by its tap only";
}

TEST_F(GuideTest, AWindowStepShowsAHundredthAfterItsWindowOpensAndCompletesOnItsClose) {
    Open();
    Step(4);
    EXPECT_FALSE(OverlayShown()) << "the task window is not open";
    OpenWindow("Common", "Task", 3);
    EXPECT_FALSE(OverlayShown()) << "a hundredth of a second after the window is up";
    Hundredths(1);
    ASSERT_TRUE(OverlayShown());
    auto close = CommonHelper::GetTag("Task,closeBtn");
    EXPECT_EQ(OnScreen(Overlay()->mask->areaNode).x, OnScreen(close).x);
    EXPECT_EQ(Overlay()->fingerFlag->guideTips->ctrl->selectedIndex(), 1) << "forced below";

    Close("Task");
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Guide().isGuide);
    EXPECT_THAT(ReportedSteps(), ElementsAre(4));
}

TEST_F(GuideTest, AWindowOpeningDuringTheConfirmBoxsWaitLeavesTheBoxItsSevenTenths) {
    GuideDB row;
    row.set_id(9);
    row.set_key(9);
    row.set_mainId(9);
    row.set_must(1);
    row.set_shade(1);
    row.set_tagName("Box");
    row.set_tagPath("Box,box,confirmBtn");
    row.set_opCode(1);
    row.set_textOff(1);
    row.set_text("Confirm here.");
    test::WriteBytes(root_ / "Assets/Res/DB/GuideDB.bytes",
                     test::TableFile<GuideDBWrap>(std::vector{row}));
    ReloadTables();
    Open();
    Step(9);
    EXPECT_FALSE(OverlayShown()) << "no confirm box yet";
    auto box = UIBox::Instance();
    box->Show("Sure?", [] {}, nullptr);
    int waited = 0;  // hundredths since the box finished opening
    for (int i = 0; i < 200 && !box->isFinish; ++i) {
        Hundredths(1);
    }
    ASSERT_TRUE(box->isFinish);
    auto other = OpenWindow("Common", "Explain", 3);  // a window opening during the wait
    while (!other->isFinish && waited < 50) {
        Hundredths(1);
        ++waited;
    }
    ASSERT_TRUE(other->isFinish);
    Hundredths(60 - waited);
    EXPECT_FALSE(OverlayShown()) << "the other window's wait placed the box's step early";
    Hundredths(12);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(GuideTest, AStepShownByAnotherRowReportsThatRowsKey) {
    Open();
    Step(5);  // its row names step 3's
    ASSERT_TRUE(Guide().cfgData.has_value());
    EXPECT_EQ(Guide().cfgData->key(), 3);
    EXPECT_EQ(Guide().Data->CurStep(), 5);
    ASSERT_TRUE(OverlayShown());
    ASSERT_TRUE(Click(Overlay()->clickArea));
    EXPECT_THAT(ReportedSteps(), ElementsAre(3));
}

TEST_F(GuideTest, AStepWithoutARowRemovesTheOverlayAndALaterStepMakesANewOne) {
    Open();
    Step(1);
    auto first = Overlay();
    ASSERT_NE(first, nullptr);
    Step(99);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Guide().cfgData.has_value());
    EXPECT_TRUE(first->NodeGO->isDisposed());
    EXPECT_EQ(PanelManager::Instance().panelList.count("Guide"), 0U);

    Step(2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_NE(Overlay(), first);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(PanelManager::Instance().panelList.at("Guide").size(), 1U);
}

TEST_F(GuideTest, TheStepEventSeesThePreviousRow) {
    Open();
    auto seen = std::make_shared<std::vector<int>>();
    EventManager::Instance().AddEventListener(
        EventEnum::OnGuideStep, platform::Delegate<void()>::Lambda([seen] {
            seen->push_back(Guide().cfgData ? Guide().cfgData->key() : 0);
        }));
    Step(1);
    Step(2);
    EXPECT_THAT(*seen, ElementsAre(0, 1));
    EXPECT_EQ(Guide().cfgData->key(), 2);
}

TEST_F(GuideTest, ACashStepWaitsForTheBalanceOnTheMainScreen) {
    Open();
    Balance(999);
    Step(6);  // opCode 4, args 10: ten whole units of PP
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(OverlayShown());
    Balance(1000);
    ASSERT_TRUE(OverlayShown());
    // The cash-out entry the finger points at is one the player can see.
    auto target = CommonHelper::GetTag("MainUI,topNode,moneyNode,redeemPPBtn");
    ASSERT_EQ(Overlay()->tagCom, target);
    EXPECT_EQ(OnScreen(Overlay()->mask->areaNode).x, OnScreen(target).x);
    for (auto shown = target; shown != nullptr; shown = shown->parent()) {
        EXPECT_TRUE(shown->visible()) << shown->name;
    }
    Balance(500);
    EXPECT_FALSE(Guide().Data->GetCondition());
}

TEST_F(GuideTest, FollowingTheFingerToAWindowsCloseButtonReportsTheStepOnce) {
    Open();
    Step(4);
    OpenWindow("Common", "Task", 3);
    // Its close button closes it, as the task window's own does.
    CommonHelper::GetTag("Task,closeBtn")
        ->onClick.Add(platform::uikit::EventListener::Callback0::Lambda([] { Close("Task"); }));
    Hundredths(1);
    ASSERT_TRUE(OverlayShown());

    platform::LogCapture log;
    ASSERT_TRUE(Click(Overlay()->clickArea));
    EXPECT_EQ(PanelManager::Instance().GetFUI("Task"), nullptr);
    EXPECT_FALSE(OverlayShown());
    EXPECT_THAT(ReportedSteps(), ElementsAre(4)) << "the close completed it; the tap adds nothing";

    // The next step does not look for the finished step's target in the closed window.
    Step(5);
    ASSERT_TRUE(OverlayShown());
    EXPECT_EQ(Overlay()->tagCom, Target("taskBtn"));
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
    }
}

TEST_F(GuideTest, StepSevenArmsTheRatingPromptWhenTheServerEntryAllowsIt) {
    struct Case {
        const char* name;
        const char* score;
        bool review;
        bool armed;
    };
    const Case cases[] = {
        {"score 1", "1", false, true},
        {"score 0", "0", false, false},
        {"review mode", "1", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager::Instance().isScoreWait = false;
        ServerEntry({{"score", c.score}});
        GameManager::Instance().serverType = c.review ? 1 : 0;
        if (main == nullptr) {
            Open();
        }
        Step(7);  // no row: the tutorial ends
        EXPECT_FALSE(PlayerManager::Instance().IsScoreWait()) << "judged on the step before";
        OpenWindow("Common", "Explain", 3);
        Close("Explain");
        EXPECT_EQ(PlayerManager::Instance().IsScoreWait(), c.armed);
    }
    GameManager::Instance().serverType = 0;
}

TEST_F(GuideTest, TheRatingPromptOpensAtTheNextCloseAfterStepSeven) {
    ServerEntry({{"score", "1"}});
    Open();
    Send<PLAYERINFO_SC_SCORE_PROTO>([](PLAYERINFO_SC_SCORE_PROTO& m) { m.set_is_score(0); });
    Step(7);
    Step(8);  // step 7 held: the prompt waits for the main screen's next close
    EXPECT_TRUE(PlayerManager::Instance().IsScoreWait());
    OpenWindow("Common", "Explain", 3);
    Close("Explain");
    EXPECT_NE(PanelManager::Instance().GetFUI("Score"), nullptr);
}

// ---- the overlay's tip placement ---------------------------------------------------------

class GuideTipTest : public GuideTest {
  protected:
    // Step 1's row aimed at the dice button moved to (x, y).
    std::shared_ptr<UIGuide> AimAt(double x, double y) {
        auto dice = Target("diceBtn");
        auto bar = CommonHelper::GetTag("MainUI,mainBottom,bottomNode");
        const auto origin = OnScreen(bar);
        dice->SetXY(x - origin.x, y - origin.y);
        Step(1);
        EXPECT_TRUE(OverlayShown());
        return Overlay();
    }
};

TEST_F(GuideTipTest, TheTipStaysThirtyUnitsInsideTheScreenWithItsArrowsOnTheFinger) {
    Open();
    const double screen = platform::uikit::UIRoot::Instance()->width();
    struct Case {
        const char* name;
        double x;
    };
    for (const Case& c : {Case{"left edge", 0}, Case{"right edge", screen - 200}}) {
        SCOPED_TRACE(c.name);
        auto overlay = AimAt(c.x, 900);
        auto& tips = *overlay->fingerFlag->guideTips;
        const double bubbleX = OnScreen(tips.self).x;
        const double centred = (overlay->fingerFlag->self->width() - tips.self->width()) * 0.5;
        if (c.x == 0) {
            EXPECT_DOUBLE_EQ(bubbleX, 30);
            const double d = OnScreen(overlay->fingerFlag->self).x + centred - 30;
            EXPECT_DOUBLE_EQ(tips.arrowFlag1->x(), d + tips.self->width() * 0.5);
        } else {
            EXPECT_DOUBLE_EQ(bubbleX + tips.self->width(), screen - 30);
            EXPECT_EQ(tips.arrowFlag1->x(), tips.arrowFlag2->x());
            EXPECT_GT(tips.arrowFlag1->x(), tips.self->width() * 0.5);
        }
    }
}

TEST_F(GuideTipTest, ATargetInTheUpperHalfPutsTheTipBelowUnlessTheRowSaysAbove) {
    Open();
    // Step 1's row places its tip above whatever the target's height.
    auto overlay = AimAt(260, 100);
    auto& tips = *overlay->fingerFlag->guideTips;
    EXPECT_EQ(tips.ctrl->selectedIndex(), 0);
    EXPECT_EQ(tips.self->y(), -20 - tips.self->height());
    // Step 4's row places it below; with an automatic row the upper half puts it below.
    Guide().cfgData->set_textOff(1);
    overlay->RefreshData();
    EXPECT_EQ(tips.ctrl->selectedIndex(), 1);
    EXPECT_EQ(tips.self->y(), overlay->fingerFlag->fingerFlag->height() - 20);
    // An empty text hides the tip.
    Guide().cfgData->set_text("");
    overlay->RefreshData();
    EXPECT_FALSE(tips.self->visible());
}

}  // namespace
}  // namespace diceboard::gametest
