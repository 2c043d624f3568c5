// The shipped stand-in layouts show, before any code touches them, only what the game
// itself would show: captions on buttons, no loss mark on a won card, no toast left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "UikitFixture.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit::testing {
namespace {

namespace fs = std::filesystem;

class ShippedLayouts : public ::testing::Test {
  protected:
    void SetUp() override {
        UIRuntime::Reset();
        for (const auto& entry : fs::directory_iterator(DICEBOARD_UI_LAYOUT_DIR)) {
            const fs::path file = entry.path() / (entry.path().filename().string() + "_fui.bytes");
            if (fs::exists(file)) {
                packages.push_back(UIPackage::AddPackageFile(file));
            }
        }
        ASSERT_FALSE(packages.empty());
    }
    void TearDown() override { UIRuntime::Reset(); }

    static std::shared_ptr<UIComponent> Create(const char* package, const char* component) {
        auto object = UIPackage::CreateObject(package, component);
        return object ? object->asCom() : nullptr;
    }
    // The texts of the shown children of that name, in display order.
    static std::vector<std::string> Shown(const std::shared_ptr<UIComponent>& com,
                                          const std::string& name) {
        std::vector<std::string> texts;
        for (const auto& child : com->children()) {
            if (child->name == name && child->visible()) {
                texts.push_back(child->asTextField()->text());
            }
        }
        return texts;
    }

    std::vector<std::shared_ptr<UIPackage>> packages;
};

// The settings panel's buttons, the policy's "I agree", the targets' "Cash out" and "Go"
// and the others: a button whose layout gives no title shows its title child's text.
TEST_F(ShippedLayouts, EveryButtonWithoutALayoutTitleKeepsItsCaption) {
    int checked = 0;
    for (const auto& package : packages) {
        for (const ComponentDescription& c : package->description().components) {
            if (c.kind != ObjectKind::Button || !c.title.empty() || !c.branch.empty()) {
                continue;
            }
            auto caption = std::find_if(c.children.begin(), c.children.end(),
                                        [](const ChildDescription& child) {
                                            return child.name == "title";
                                        });
            if (caption == c.children.end() ||
                (caption->kind != ObjectKind::TextField && caption->kind != ObjectKind::RichText) ||
                caption->text.value_or("").empty()) {
                continue;
            }
            SCOPED_TRACE(package->name() + "/" + c.name);
            auto button = package->CreateObject(c.name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->asCom()->GetChild("title")->asTextField()->text(), *caption->text);
            EXPECT_EQ(button->asButton()->title(), *caption->text);
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);  // the layouts hold that many captioned buttons
}

// A button with two titles shows the one its controller's page calls for.
TEST_F(ShippedLayouts, TwoTitlesFollowTheirButtonsController) {
    struct Case {
        const char* package;
        const char* component;
        int page;
        const char* shown;
    };
    const Case cases[] = {
        {"Cash", "SignBtn", 0, "Sign in"},       // before any sign-in
        {"Cash", "SignBtn", 3, "Sign in"},       // today's sign-in asks for the video
        {"Cash", "SignBtn", 4, "Signed in"},     // today's reward taken
        {"Cash", "TequanListBtn", 0, "Activate"},
        {"Cash", "TequanListBtn", 1, "Active"},
        {"Cash", "TequanListBtn", 2, "Activate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " page " + std::to_string(c.page));
        auto button = Create(c.package, c.component);
        ASSERT_NE(button, nullptr);
        button->GetController("ctrl")->set_selectedIndex(c.page);
        EXPECT_EQ(Shown(button, "title"), std::vector<std::string>{c.shown});
    }
    // Built, before any page is set: the first page's title.
    EXPECT_EQ(Shown(Create("Cash", "SignBtn"), "title"), std::vector<std::string>{"Sign in"});
}

// Only the attack and theft layouts show the loss mark (and hide it again there); the
// cards that are opened show a won reward without it.
TEST_F(ShippedLayouts, RewardCardsShowNoLossMarkByDefault) {
    struct Case {
        const char* component;
        const char* child;
    };
    const Case cases[] = {
        {"RedResult", "loseMark"},
        {"RedResult", "loseDescText"},
        {"RedResult", "mark"},
        {"MoneyEvent", "loseMark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.child);
        auto card = Create("Common", c.component);
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->GetChild(c.child), nullptr);
        EXPECT_FALSE(card->GetChild(c.child)->visible());
    }
}

// A toast plays its transition and leaves the screen at its end, so that what comes
// after it (a dump, a tap under it) does not meet it.
TEST_F(ShippedLayouts, AToastLeavesTheScreenWhenItsTransitionEnds) {
    auto tips = Create("Common", "Tips");
    ASSERT_NE(tips, nullptr);
    UIRuntime::Get().root()->AddChild(tips);
    auto ctrl = tips->GetController("ctrl");
    auto style = tips->GetChild("style01");
    auto ani = tips->GetTransition("aniEff01");
    ASSERT_NE(ani, nullptr);
    EXPECT_FALSE(style->visible());  // nothing shown before the first toast

    ctrl->set_selectedIndex(1);
    EXPECT_TRUE(style->visible());
    bool done = false;
    ani->Play(Transition::Callback::Lambda([&] { done = true; }));
    const double duration = ani->totalDuration();
    EXPECT_GT(duration, 0);
    UIRuntime::Get().Update(duration / 2);
    EXPECT_TRUE(style->visible());
    UIRuntime::Get().Update(duration / 2 + 0.01);
    EXPECT_TRUE(done);
    EXPECT_EQ(ctrl->selectedIndex(), 0);
    EXPECT_FALSE(style->visible());
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
