/*
 * Checks that the shipped layouts contain the pages, animations, events, child names and texts
 * that window code relies on but the view classes do not guarantee. The fixture loads five
 * packages before each test. A test then either builds a bare toolkit object by name through Make,
 * or wraps one in its view class with FUI::Create and reads the bound fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "ViewsFixture.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UITextField.h"
#include "views/Common/FUIBlackMatte.h"
#include "views/Common/FUICardEffect.h"
#include "views/Common/FUIRedResult.h"
#include "views/Common/FUITask.h"
#include "views/Diversion/FUIDiversion.h"
#include "views/Login/FUILoginUI.h"
#include "views/Login/FUIServComboBox_popup.h"
#include "views/MapPassing/FUIPassing.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::UIComponent;
using platform::uikit::UIPackage;

// What the windows on these views read of the layouts beyond the bound names.
class WindowNeeds : public ViewsTest {
  protected:
    // The base SetUp has to come first: it resets the toolkit, and the packages are loaded into
    // that fresh state.
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped({"Common", "Login", "MapPassing", "Policy", "Diversion"});
    }
    // Gives null when the object cannot be created, so a caller can assert on the result instead
    // of crashing inside the helper.
    static std::shared_ptr<UIComponent> Make(const char* package, const char* component) {
        auto go = UIPackage::CreateObject(package, component);
        return go ? go->asCom() : nullptr;
    }
};

struct PagesCase {
    const char* package;
    const char* component;
    const char* controller;
    int pages;  // at least
};

// The pages the windows select.
TEST_F(WindowNeeds, ControllersHaveThePagesTheWindowsSelect) {
    // The number is the highest page index used plus one. Title's ctrl2 is switched up to page 7,
    // so it needs 8 pages.
    const PagesCase cases[] = {
        {"Common", "Tips", "ctrl", 2},        // page = toast style 1
        {"Common", "BoxCom", "ctrl", 2},      // page 1 shows the cancel button
        {"Common", "BlackMatte", "ctrl", 2},  // windows switch pages 0 and 1
        {"Common", "RedResult", "ctrl", 5},   // claim, result, single, refund, further
        {"Common", "Title", "ctrl2", 8},      // up to 7: attack lost
        {"Common", "AwardCom", "receive_icon", 3},
        {"Common", "AwardCom2", "receive_icon", 3},
        {"Common", "Get01Btn", "btn_nane2", 2},
        {"Common", "Task", "ctrl", 2},  // daily tasks, achievements
        {"Common", "TaskGetBtn", "ctrl", 2},
        {"Common", "VideoRed", "ctrl", 3},      // a random page 0 to 2
        {"Login", "LoginUI", "ctrl", 2},        // server list, account login
        {"Diversion", "Diversion", "ctrl", 2},  // countdown, close
    };
    for (const PagesCase& c : cases) {
        // The checks run in a loop, so the trace adds the current row to a failure, for example
        // Common/Title.ctrl2.
        SCOPED_TRACE(std::string(c.package) + "/" + c.component + "." + c.controller);
        auto com = Make(c.package, c.component);
        ASSERT_NE(com, nullptr);
        auto ctrl = com->GetController(c.controller);
        ASSERT_NE(ctrl, nullptr);
        // A layout may gain further pages without breaking the windows, so this is a lower bound
        // and not an equality.
        EXPECT_GE(ctrl->pageCount(), c.pages);
    }
}

TEST_F(WindowNeeds, TheMatteIsFullScreenAndHasNoOpeningTransition) {
    // The matte must match the 720 by 1280 screen both as a component and in its picture, since a
    // smaller picture would leave an uncovered edge even with the component at full size.
    auto matte = FUI::Create<Common::FUIBlackMatte>(Common::FUIBlackMatte::CreateGObject());
    EXPECT_EQ(matte->self->width(), 720);
    EXPECT_EQ(matte->self->height(), 1280);
    EXPECT_EQ(matte->blackPic->width(), 720);
    EXPECT_EQ(matte->blackPic->height(), 1280);
    // GetTransition gives null for an unknown name. The matte must lack the transition that the
    // three boxes below must have.
    EXPECT_EQ(matte->self->GetTransition("showAni"), nullptr);
    // The modal boxes open with "showAni".
    for (const char* box : {"Box", "RandomEvent", "Score"}) {
        EXPECT_NE(Make("Common", box)->GetTransition("showAni"), nullptr) << box;
    }
}

// The passing effect needs two animations, each with exactly one event. An event that is renamed
// or added in the skeleton fails here.
TEST_F(WindowNeeds, TheCurtainClosesAtBestAndLeavesAtA123) {
    auto passing = FUI::Create<MapPassing::FUIPassing>(MapPassing::FUIPassing::CreateGObject());
    auto data = passing->effCom->skeletonData();
    ASSERT_NE(data, nullptr);
    const auto* close = data->FindAnimation("Close");
    const auto* open = data->FindAnimation("Open");
    // FindAnimation returns a pointer, so both are asserted before their events are read.
    ASSERT_NE(close, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(close->events.size(), 1u);
    EXPECT_EQ(close->events[0].name, "best");
    ASSERT_EQ(open->events.size(), 1u);
    EXPECT_EQ(open->events[0].name, "a123");
    // A looping effect would start the curtain movement again after it had finished.
    EXPECT_FALSE(passing->effCom->loop());
}

TEST_F(WindowNeeds, RewardLightsRevealAtIconAndThenSpin) {
    auto result = FUI::Create<Common::FUIRedResult>(Common::FUIRedResult::CreateGObject());
    // The award and the card each carry a light of their own, and both must offer the same
    // animations.
    for (const auto& light : {result->awardCom->lightAni, result->cardCom->lightAni}) {
        auto data = light->skeletonData();
        ASSERT_NE(data, nullptr);
        const auto* reveal = data->FindAnimation("animation");
        ASSERT_NE(reveal, nullptr);
        // The list must not be empty before its first entry is read. Only the first event has to
        // be "icon"; later ones are left open.
        ASSERT_FALSE(reveal->events.empty());
        EXPECT_EQ(reveal->events[0].name, "icon");
        EXPECT_NE(data->FindAnimation("spin"), nullptr);
    }
    auto effect = FUI::Create<Common::FUICardEffect>(Common::FUICardEffect::CreateGObject());
    EXPECT_TRUE(effect->t0->HasLabel("endPos"));  // where the card flies to
    EXPECT_NE(effect->aniCom->cardAni->skeletonData(), nullptr);
}

// Item renderers look up children by name at run time, so a renamed child in the layout would not
// be noticed by the compiler.
TEST_F(WindowNeeds, ListsMakeTheItemsTheirRenderersRead) {
    auto task = FUI::Create<Common::FUITask>(Common::FUITask::CreateGObject());
    EXPECT_EQ(task->taskList->defaultItem, "ui://Common/MissionListitem");
    auto item = Make("Common", "MissionListitem");
    // The item is made directly from the address that the list uses as its default, so the names
    // are checked on the same component the list creates.
    ASSERT_NE(item->GetChild("iconLoader"), nullptr);
    ASSERT_NE(item->GetChild("descText"), nullptr);
    ASSERT_NE(item->GetChild("progressBar"), nullptr);
    auto getBtn = item->GetChild("getBtn");
    ASSERT_NE(getBtn, nullptr);
    // The button must itself be a component with a "ctrl" controller, not just a child of the
    // right name.
    EXPECT_NE(getBtn->asCom()->GetController("ctrl"), nullptr);

    auto popup =
        FUI::Create<Login::FUIServComboBox_popup>(Login::FUIServComboBox_popup::CreateGObject());
    EXPECT_EQ(popup->list->defaultItem, "ui://Login/ServComboBox_item");
}

TEST_F(WindowNeeds, TextsTheWindowsStartFrom) {
    auto diversion = FUI::Create<Diversion::FUIDiversion>(Diversion::FUIDiversion::CreateGObject());
    // The countdown starts from the text in the layout, so the expected value is a string and not
    // a number.
    EXPECT_EQ(diversion->timeBtn->leftTime->text(), "5");  // the countdown's first number
    auto login = FUI::Create<Login::FUILoginUI>(Login::FUILoginUI::CreateGObject());
    EXPECT_EQ(login->loginBtn->n1->text(), "Start");
    // Texts take their language string by the default id.
    UIPackage::SetStringsSource(
        R"(<resources><string name="Login/LoginBtn/n1">Iniciar</string></resources>)");
    // A second view is built because the strings were installed after the first one. The key
    // Login/LoginBtn/n1 is made of the package, the component and the child, and it reaches the
    // button nested inside LoginUI.
    auto translated = FUI::Create<Login::FUILoginUI>(Login::FUILoginUI::CreateGObject());
    EXPECT_EQ(translated->loginBtn->n1->text(), "Iniciar");
    // The source was set through a static call, so it is cleared here. The check above is an
    // EXPECT, which lets the test run on to this line even when it fails.
    UIPackage::ClearStringsSource();
}

}  // namespace
}  // namespace diceboard::views::testing
