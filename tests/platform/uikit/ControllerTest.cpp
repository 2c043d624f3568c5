/*
 * Checks controllers, which hold the selected page of a component, and the things that depend on
 * that page. The page is changed by index, by name, silently or through a button click, and the
 * tests then compare the index with what listeners, display gears and tied buttons show. Influence
 * runs both ways between a button and its page: a click selects the page, and a page change
 * updates the button.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"

namespace diceboard::platform::uikit::testing {
namespace {

// Notes the page that is current while the listener runs, which shows that the controller already
// holds its new page when it notifies.
struct PageLog : std::enable_shared_from_this<PageLog> {
    std::vector<int> pages;
    std::shared_ptr<UIObject> lastSender;
    void OnChanged(EventContext& ctx) {
        // The event carries the controller itself as its data. any_cast throws std::bad_any_cast
        // if the stored type is anything but this exact shared_ptr type.
        auto c = std::any_cast<std::shared_ptr<Controller>>(ctx.data);
        pages.push_back(c->selectedIndex());
        lastSender = ctx.sender;
    }
};

using Controllers = UikitTest;

TEST_F(Controllers, ChangingThePageNotifiesOnceWithTheController) {
    auto window = Create("Window");
    auto ctrl = window->GetController("ctrl");
    auto log = std::make_shared<PageLog>();
    ctrl->onChanged.Add(EventListener::Callback::Of<&PageLog::OnChanged>(log.get()));

    EXPECT_EQ(ctrl->selectedIndex(), 0);
    ctrl->set_selectedIndex(2);
    ctrl->set_selectedIndex(2);  // same page: nothing
    ctrl->set_selectedPage("b");
    // Three assignments give two entries: 2 is logged once because the repeat changes nothing, and
    // page "b" has index 1.
    EXPECT_EQ(log->pages, (std::vector<int>{2, 1}));
    // The sender is the component that owns the controller, so a listener needs the event data to
    // reach the controller.
    EXPECT_EQ(log->lastSender, window);
    EXPECT_EQ(ctrl->previousIndex(), 2);
    EXPECT_EQ(ctrl->selectedPage(), "b");

    ctrl->SetSelectedIndexSilently(0);
    EXPECT_EQ(ctrl->selectedIndex(), 0);
    EXPECT_EQ(log->pages.size(), 2u);

    // -1 is a legal value meaning that nothing is selected, and its page name is empty. Moving to
    // it notifies like other changes.
    ctrl->set_selectedIndex(-1);  // no page
    EXPECT_EQ(ctrl->selectedIndex(), -1);
    EXPECT_EQ(ctrl->selectedPage(), "");

    // Removing exactly what was added.
    ctrl->onChanged.Remove(EventListener::Callback::Of<&PageLog::OnChanged>(log.get()));
    // The callback passed to Remove was built anew, so removal compares the method and object. The
    // log stays at three entries: 2, 1 and -1.
    ctrl->set_selectedIndex(1);
    EXPECT_EQ(log->pages.size(), 3u);
}

TEST_F(Controllers, ADisplayGearShowsItsChildOnItsPagesOnly) {
    UIPackage::AddPackage(R"(<package name="Gear">
  <component name="Bar" width="100" height="100">
    <controller name="ctrl"><page name="a"/><page name="b"/><page name="c"/></controller>
    <child name="list" kind="shape" width="10" height="10" shownOn="ctrl:1|2"/>
    <child name="always" kind="shape" width="10" height="10"/>
    <child name="orphan" kind="shape" width="10" height="10" shownOn="nope:0"/>
  </component>
</package>)",
                          "Assets/Res/UI/Gear/Gear");
    // Opened before the component is built, so that a report made during construction is counted
    // too.
    LogCapture log;
    auto bar = UIPackage::CreateObject("Gear", "Bar")->asCom();
    auto list = bar->GetChild("list");
    auto ctrl = bar->GetController("ctrl");
    // A new controller starts at page 0, and "ctrl:1|2" names pages 1 and 2. The gear must
    // therefore apply at creation, before any page change.
    EXPECT_FALSE(list->visible()) << "page 0 is not one of its pages";
    ctrl->set_selectedIndex(1);
    EXPECT_TRUE(list->visible());
    ctrl->set_selectedIndex(2);
    EXPECT_TRUE(list->visible());
    ctrl->SetSelectedIndexSilently(0);  // a silent change moves the gear too
    EXPECT_FALSE(list->visible());
    EXPECT_TRUE(bar->GetChild("always")->visible());
    // A gear naming a controller the component lacks is reported and leaves the child be.
    EXPECT_TRUE(bar->GetChild("orphan")->visible());
    // Exactly one report, although the page changed three times after the component was built.
    EXPECT_EQ(log.Count("shown by controller nope"), 1);
}

TEST_F(Controllers, OutOfRangePagesAreRefused) {
    // Only the controller is kept. The window's handle is a temporary that ends with this
    // statement, so nothing below may lean on the window.
    auto ctrl = Create("Window")->GetController("ctrl");
    LogCapture log;
    // Starting from page 1 makes a refusal visible as an unchanged index. With three pages the
    // range is 0 to 2 plus -1, so 3 and -2 both fall just outside it.
    ctrl->set_selectedIndex(1);
    ctrl->set_selectedIndex(3);
    ctrl->set_selectedIndex(-2);
    ctrl->set_selectedPage("zzz");
    EXPECT_EQ(ctrl->selectedIndex(), 1);
    EXPECT_EQ(log.Count("out of range"), 2);
    EXPECT_TRUE(log.Contains("zzz"));
}

TEST_F(Controllers, AButtonTiedToAPageSelectsItAndFollowsIt) {
    // The window has to be on the stage, since a click on a detached object is refused.
    auto window = Show();
    auto tab = window->GetController("tab");
    auto ok = window->GetChild("okBtn")->asButton();
    EXPECT_FALSE(ok->selected());
    EXPECT_TRUE(Runtime().Click(ok));
    EXPECT_EQ(tab->selectedIndex(), 1);
    EXPECT_TRUE(ok->selected());
    // Two controllers are involved: "tab" belongs to the window and picks the page, while "button"
    // belongs to the button and shows its look.
    EXPECT_EQ(ok->GetController("button")->selectedPage(), "down");
    tab->set_selectedIndex(0);
    EXPECT_FALSE(ok->selected());
    EXPECT_EQ(ok->GetController("button")->selectedPage(), "up");
}

// This button is neither on the stage nor tied to a page here, so its state controller must follow
// the selected flag alone: index 1 when selected, 0 when not.
TEST_F(Controllers, ButtonSelectionShowsOnItsStateController) {
    auto close = Create("CloseBtn")->asButton();
    auto state = close->GetController("button");
    close->set_selected(true);
    EXPECT_EQ(state->selectedIndex(), 1);
    close->set_selected(false);
    EXPECT_EQ(state->selectedIndex(), 0);
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
