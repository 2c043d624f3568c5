// The hidden debug panel: its grant buttons, the test-map taps, the advert skip, the
// review and language switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DebugWorld.h"
#include "game/ads/VideoManager.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "platform/app/Application.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIRuntime.h"
#include "views/Common/FUIBoxCom.h"
#include "views/Common/FUIConfirmBtn.h"
#include "views/ENAddition/FUIGMView.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UIBox.h"
#include "windows/debug/UIGMView.h"

namespace diceboard::debugtest {
namespace {

using platform::settings::StoredSettings;
using platform::uikit::UIButton;

// Each test opens the panel with Open(), presses things with Tap and reads what went out with
// TakeSent, which also empties the list, so a later call reports newer messages only. Singletons
// outlive a test, so state kept there is put back by SetUp and TearDown.
class UIGMViewTest : public DebugWorld {
  protected:
    void SetUp() override {
        DebugWorld::SetUp();
        VideoManager::Instance().JumpAD = false;
        // Map() creates the map message when there is none, so after this line a test can rely on
        // one being there with its flag at 0.
        Map()->set_is_test(0);
    }
    void TearDown() override {
        VideoManager::Instance().JumpAD = false;
        DebugWorld::TearDown();
    }

    std::shared_ptr<UIGMView> Open() {
        // The panel is kept in the fixture because Button() looks its children up through it;
        // Open() therefore has to come before Button().
        panel = PanelManager::Instance().ShowPanel<UIGMView>(ENAddition::FUIGMView::CreateGObject(),
                                                             LayerEnum::Panel, 3);
        return panel;
    }
    // Null means either that no child has this name or that the child is not a UIButton.
    std::shared_ptr<UIButton> Button(const char* name) const {
        auto object = panel->self->GetChild(name);
        return object ? object->TryAs<UIButton>() : nullptr;
    }
    static std::shared_ptr<KORVAN_SC_MAP_PROTO> Map() {
        auto& data = KorvanManager::Instance().Data;
        if (data->map == nullptr) {
            data->map = std::make_shared<KORVAN_SC_MAP_PROTO>();
        }
        return data->map;
    }
    // Keeps the order of sending, so ElementsAre can check the exact sequence and not just the set
    // of messages.
    static std::vector<std::int64_t> Ids(const std::vector<Sent>& sent) {
        std::vector<std::int64_t> ids;
        for (const auto& s : sent) {
            ids.push_back(s.id);
        }
        return ids;
    }
    static StoredSettings& Settings() { return StoredSettings::Instance(); }

    std::shared_ptr<UIGMView> panel;
};

// One button by its child name, with the type and num its message must carry.
struct GrantCase {
    const char* button;
    int type;
    int num;
};

TEST_F(UIGMViewTest, EveryGrantButtonSendsItsKindAndAmount) {
    Open();
    const GrantCase cases[] = {
        {"addPPBtn", 4, 50000},    {"addAmzBtn", 5, 50000}, {"addVideo100Btn", 6, 100},
        {"addVideo50Btn", 6, 50},  {"addVideo1Btn", 6, 1},  {"addPuzzle100Btn", 7, 100},
        {"addPuzzle50Btn", 7, 10},  // the name says 50
        {"addPuzzle1Btn", 7, 1},   {"diceBtn", 8, 50},      {"adFreeBtn", 9, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Tap(Button(c.button)));
        // Emptying the list after every tap ties the single message to this button; a button that
        // sent two, or none, fails here.
        auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].id, IdOf<PLAYERINFO_CS_GM_PROTO>());
        auto gm = sent[0].As<PLAYERINFO_CS_GM_PROTO>();
        EXPECT_EQ(gm.type(), c.type);
        EXPECT_EQ(gm.num(), c.num);
    }
    EXPECT_EQ(panel->clickTime, 0);  // taps on buttons do not count towards the test map
}

TEST_F(UIGMViewTest, FiveTapsWithinThreeSecondsSwitchTheTestMapOnce) {
    // The main view is shown first because the switch is also checked there, on testCtrl and
    // gmText.
    auto main = ShowMain();
    Open();
    ASSERT_FALSE(panel->testText->visible());
    // Half a second passes after each tap, so the taps fall at 0, 0.5, 1, 1.5 and 2 seconds and
    // the fifth is still inside the three-second window.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Tap(panel->self));
        Run(0.5);
    }
    EXPECT_THAT(Ids(TakeSent()), ::testing::ElementsAre(IdOf<KORVAN_CS_CHANGE_TEST_PROTO>()));
    EXPECT_EQ(Map()->is_test(), 1);
    EXPECT_TRUE(panel->testText->visible());
    EXPECT_EQ(main->testCtrl->selectedIndex(), 1);
    EXPECT_TRUE(main->gmText->focused());
    EXPECT_EQ(panel->clickTime, 0);
    Run(3);  // the timer went with the fifth tap
    EXPECT_THAT(TakeSent(), ::testing::IsEmpty());

    // A second series of five takes the flag from 1 back to 0, again with a single message.
    for (int i = 0; i < 5; ++i) {
        Tap(panel->self);
    }
    EXPECT_EQ(Map()->is_test(), 0);
    EXPECT_FALSE(panel->testText->visible());
    EXPECT_EQ(main->testCtrl->selectedIndex(), 0);
    EXPECT_EQ(TakeSent().size(), 1u);
}

TEST_F(UIGMViewTest, FourTapsThenAPauseSendNothingAndTheCountStartsAgain) {
    Open();
    for (int i = 0; i < 4; ++i) {
        Tap(panel->self);
    }
    // Just past the three-second window, so the four taps must have been forgotten by now.
    Run(3.1);
    EXPECT_EQ(panel->clickTime, 0);
    EXPECT_THAT(TakeSent(), ::testing::IsEmpty());
    EXPECT_EQ(Map()->is_test(), 0);

    // The count restarted: four more taps, then the fifth of this series, switch.
    for (int i = 0; i < 4; ++i) {
        // Had the earlier four taps still counted, the first tap here would have been the fifth
        // and the count could not reach 4.
        Tap(panel->self);
    }
    EXPECT_EQ(panel->clickTime, 4);
    Tap(panel->self);
    EXPECT_EQ(TakeSent().size(), 1u);
}

TEST_F(UIGMViewTest, OpeningShowsTheStoredStateAndStoresNothing) {
    // The stored values and the map flag are set before Open(), since the test is about what the
    // panel picks up while opening.
    Settings().SetString("inviteCode", "INV-42");
    Settings().SetInt("LangBR", 4);
    Settings().SetInt("Review20220118", 1);
    Map()->set_is_test(1);
    Open();
    EXPECT_EQ(panel->inviteText->text(), "INV-42");
    EXPECT_EQ(panel->ctrl->selectedIndex(), 4);
    EXPECT_TRUE(panel->reviewBtn->self->selected());
    EXPECT_FALSE(panel->jumpAdBtn->self->selected());
    EXPECT_TRUE(panel->testText->visible());
    // Restoring a stored language or review state must not pass for a change by the user, which
    // would bring up the quit question.
    EXPECT_EQ(PanelManager::Instance().GetFUI("Box"), nullptr);
    EXPECT_EQ(Settings().GetInt("LangBR"), 4);
    EXPECT_FALSE(Settings().HasKey("JumpAD"));
}

TEST_F(UIGMViewTest, InReviewModeTheFirstTwoLanguagesCannotBePressed) {
    // The server type has to be in place before the panel opens for the buttons to come up
    // disabled.
    GameManager::Instance().serverType = 1;
    Open();
    const char* buttons[] = {"langBtn01", "langBtn02", "langBtn03", "langBtn04",
                             "langBtn05", "langBtn06", "langBtn07"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(buttons[i]);
        // The index is zero-based: 0 and 1 are langBtn01 and langBtn02, and langBtn03 at index 2
        // is the first one enabled.
        EXPECT_EQ(Button(buttons[i])->enabled(), i >= 2);
    }
    EXPECT_FALSE(Tap(Button("langBtn01")));
    EXPECT_EQ(panel->ctrl->selectedIndex(), 0);
}

TEST_F(UIGMViewTest, ALanguageChangeIsStoredAndAsksToQuit) {
    Open();
    ASSERT_TRUE(Tap(Button("langBtn04")));
    // The stored value is the button's zero-based position, so the fourth button stores 3.
    EXPECT_EQ(Settings().GetInt("LangBR"), 3);
    auto box = PanelManager::Instance().GetPanel<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), UIGMView::kQuitText);
    // The box alone must not quit; the request may come only after its confirm button is pressed.
    EXPECT_FALSE(platform::app::Application::Instance().isQuitRequested());
    ASSERT_TRUE(Tap(box->box->confirmBtn->self));
    EXPECT_TRUE(platform::app::Application::Instance().isQuitRequested());
}

TEST_F(UIGMViewTest, TheReviewToggleIsStoredAndAsksToQuit) {
    Open();
    ASSERT_TRUE(Tap(panel->reviewBtn->self));
    // The default of -1 tells a missing key from a stored 0, which matters for the second toggle
    // below.
    EXPECT_EQ(Settings().GetInt("Review20220118", -1), 1);
    auto box = PanelManager::Instance().GetPanel<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), UIGMView::kQuitText);
    // Closed without confirming, so the toggle back starts with no question open.
    CloseWindow(box);

    ASSERT_TRUE(Tap(panel->reviewBtn->self));
    EXPECT_EQ(Settings().GetInt("Review20220118", -1), 0);
}

TEST_F(UIGMViewTest, TheAdvertSkipWorksOnlyWithTheGmEntry) {
    Open();
    ASSERT_TRUE(Tap(panel->jumpAdBtn->self));
    EXPECT_TRUE(VideoManager::Instance().JumpAD);
    EXPECT_TRUE(panel->jumpAdBtn->self->selected());
    EXPECT_EQ(Settings().GetInt("JumpAD"), 1);
    ASSERT_TRUE(Tap(panel->jumpAdBtn->self));
    EXPECT_FALSE(VideoManager::Instance().JumpAD);
    EXPECT_EQ(Settings().GetInt("JumpAD", -1), 0);

    // Whatever is stored, an entry without "is_gm" 1 leaves the skip off.
    for (const std::optional<std::string>& isGm :
         {std::optional<std::string>("0"), std::optional<std::string>()}) {
        SetGm(isGm);
        // Storing 1 first makes the 0 expected below proof that the tap wrote it, and not a
        // leftover of the toggles above.
        Settings().SetInt("JumpAD", 1);
        ASSERT_TRUE(Tap(panel->jumpAdBtn->self));
        EXPECT_FALSE(VideoManager::Instance().JumpAD);
        EXPECT_FALSE(panel->jumpAdBtn->self->selected());
        EXPECT_EQ(Settings().GetInt("JumpAD", -1), 0);
    }
}

TEST_F(UIGMViewTest, CloseButtonClosesThePanelAndItsTimer) {
    Open();
    // A single tap starts the count and its timer, so the panel is closed in the middle of a
    // series.
    Tap(panel->self);
    ASSERT_TRUE(Tap(panel->closeBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("GMView"), nullptr);
    Run(3.5);  // the tap timer went with the panel
    EXPECT_THAT(TakeSent(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace diceboard::debugtest
