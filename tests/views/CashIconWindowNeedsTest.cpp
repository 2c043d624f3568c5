#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ViewsFixture.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UITextField.h"
#include "views/Cash/FUIPrivilege.h"
#include "views/Cash/FUISevenDaySign.h"
#include "views/Cash/FUISevenDaytarget.h"

namespace diceboard::views::testing {
namespace {

using platform::LogCapture;
using platform::uikit::ObjectKind;
using platform::uikit::ObjectKindName;
using platform::uikit::UIButton;
using platform::uikit::UIComponent;
using platform::uikit::UIList;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;

// What the sign-in, target and privilege windows and the red-dot badge read of the Cash
// layout beyond the bound names, and the pictures of Icon that windows name.
class CashIconNeeds : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped({"Cash", "Icon"});
    }
    static std::shared_ptr<UIComponent> Make(const char* component) {
        auto go = UIPackage::CreateObject("Cash", component);
        return go ? go->asCom() : nullptr;
    }
};

struct PageCase {
    const char* component;
    const char* controller;
    int highestPage;  // the highest page a window selects
};

// A page outside a controller's pages is refused, so each controller must hold the
// highest page its window selects.
TEST_F(CashIconNeeds, ControllersTakeTheHighestPageTheirWindowSelects) {
    const PageCase cases[] = {
        {"SignBtn", "ctrl", 4},         // 3 open, 4 today's reward taken
        {"SignCom_pp", "ctrl", 3},      // 0 later, 1 today, 2 earlier, 3 today taken
        {"signContent2", "ctrl", 3},    // day 7, the same pages
        {"SevenDaytarget", "ctrl", 6},  // the day shown, days 1 to 7
        {"SevenDaytarget", "bar", 1},   // 1 shows the cash progress bar
        {"DayListBtn", "ctrl", 2},      // 0 goal not met, 1 claimable, 2 claimed
        {"TequanList", "ctrl", 2},      // 0 counted and on, 1 timed and on, 2 off
        {"TequanListBtn", "ctrl", 2},   // 0 by video, 1 on, 2 not available
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.controller);
        auto com = Make(c.component);
        ASSERT_NE(com, nullptr);
        auto ctrl = com->GetController(c.controller);
        ASSERT_NE(ctrl, nullptr);
        LogCapture log;
        ctrl->set_selectedIndex(c.highestPage);
        EXPECT_EQ(ctrl->selectedIndex(), c.highestPage);
        EXPECT_TRUE(log.Lines().empty());
    }
}

// The target window reads the pressed day from its controller "ctrl" and selects a day
// button again to go back; the buttons carry their own day labels.
TEST_F(CashIconNeeds, TheTargetsDayButtonsFollowItsDayController) {
    auto view = FUI::Create<Cash::FUISevenDaytarget>(Cash::FUISevenDaytarget::CreateGObject());
    const std::vector<std::shared_ptr<UIButton>> days = {
        view->dayBtn01->self, view->dayBtn02->self, view->dayBtn03->self, view->dayBtn04->self,
        view->dayBtn05->self, view->dayBtn06->self, view->dayBtn07->self};
    auto selectedDays = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < days.size(); ++i) {
            if (days[i]->selected()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    };
    EXPECT_EQ(selectedDays(), std::vector<int>{0});
    for (int page = 0; page < 7; ++page) {
        view->ctrl->set_selectedIndex(page);
        EXPECT_EQ(selectedDays(), std::vector<int>{page}) << "page " << page;
    }
    days[2]->set_selected(true);
    EXPECT_EQ(view->ctrl->selectedIndex(), 2);
    EXPECT_EQ(selectedDays(), std::vector<int>{2});

    EXPECT_EQ(view->dayBtn01->day->text(), "1");
    EXPECT_EQ(view->dayBtn04->day->text(), "4");
    EXPECT_EQ(view->dayBtn07->day->text(), "7");
    view->Dispose();
}

struct ItemChild {
    const char* name;
    ObjectKind kind;
    const char* controller;  // a controller the renderer reads on the child, or nullptr
};

struct ListCase {
    const char* window;
    const char* list;
    const char* item;
    const char* itemController;  // the item's own controller the renderer sets, or nullptr
    std::vector<ItemChild> children;
};

// The renderers read their items' children by name; the lists make the items from their
// default item component.
TEST_F(CashIconNeeds, ListsMakeTheItemsTheirRenderersRead) {
    const ListCase cases[] = {
        {"SevenDaytarget",
         "listNode",
         "ui://Cash/DayList",
         nullptr,
         {{"condText", ObjectKind::TextField, nullptr},
          {"progText", ObjectKind::TextField, nullptr},
          {"numText", ObjectKind::TextField, nullptr},
          {"getBtn", ObjectKind::Button, "ctrl"}}},
        {"Privilege",
         "listNode",
         "ui://Cash/TequanList",
         "ctrl",
         {{"nameText", ObjectKind::TextField, nullptr},
          {"iconLoader", ObjectKind::Loader, nullptr},
          {"descText", ObjectKind::TextField, nullptr},
          {"timeText01", ObjectKind::TextField, nullptr},
          {"timeText02", ObjectKind::TextField, nullptr},
          {"timeText03", ObjectKind::TextField, nullptr},
          {"useBtn", ObjectKind::Button, "ctrl"}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.list);
        auto window = Make(c.window);
        ASSERT_NE(window, nullptr);
        auto list = window->GetChild(c.list)->TryAs<UIList>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->defaultItem, c.item);
        std::vector<std::shared_ptr<UIObject>> rendered;
        list->itemRenderer = UIList::ItemRenderer::Lambda(
            [&](int, std::shared_ptr<UIObject> item) { rendered.push_back(std::move(item)); });
        list->set_numItems(3);
        ASSERT_EQ(rendered.size(), 3u);
        for (const auto& item : rendered) {
            EXPECT_EQ(item->resourceURL(), c.item);
            auto com = item->asCom();
            if (c.itemController != nullptr) {
                EXPECT_NE(com->GetController(c.itemController), nullptr);
            }
            for (const ItemChild& child : c.children) {
                SCOPED_TRACE(child.name);
                auto obj = com->GetChild(child.name);
                ASSERT_NE(obj, nullptr);
                EXPECT_EQ(ObjectKindName(obj->kind()), ObjectKindName(child.kind));
                if (child.controller != nullptr) {
                    EXPECT_NE(obj->asCom()->GetController(child.controller), nullptr);
                }
            }
        }
        list->itemRenderer = {};
    }
}

// The sign-in window plays its hint t0 once every 3 seconds; it must end before the next.
// Privilege 4 empties the labels around its count, so they start with a text.
TEST_F(CashIconNeeds, TheSignHintFitsItsPeriodAndThePrivilegeRowLabelsItsTime) {
    auto sign = FUI::Create<Cash::FUISevenDaySign>(Cash::FUISevenDaySign::CreateGObject());
    ASSERT_NE(sign->t0, nullptr);
    EXPECT_FALSE(sign->t0->autoPlay());
    EXPECT_GT(sign->t0->totalDuration(), 0);
    EXPECT_LT(sign->t0->totalDuration(), 3);
    sign->Dispose();

    auto row = Make("TequanList");
    EXPECT_FALSE(
        row->GetChild("timeText01")->TryAs<platform::uikit::UITextField>()->text().empty());
}

// The red-dot manager adds a raw badge at the top-right corner inside a button, and the
// day tiles carry theirs there too.
TEST_F(CashIconNeeds, TheRedDotBadgeHasASizeAndSitsInTheTopRightCorners) {
    auto badge = Make("Reddot");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->kind(), ObjectKind::Component);
    EXPECT_GT(badge->width(), 0);
    EXPECT_GT(badge->height(), 0);
    const std::pair<const char*, const char*> holders[] = {{"Days1", "redPoint"},
                                                           {"Days7", "redPoint"},
                                                           {"SignCom_pp", "n15"},
                                                           {"signContent2", "n24"}};
    for (const auto& [holder, name] : holders) {
        SCOPED_TRACE(holder);
        auto com = Make(holder);
        auto dot = com->GetChild(name);
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->resourceURL(), "ui://Cash/Reddot");
        EXPECT_DOUBLE_EQ(dot->x() + dot->width(), com->width());
        EXPECT_DOUBLE_EQ(dot->y(), 0);
    }
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The pictures windows name by a fixed rule rather than a table row: the reward kinds and
// the board skin picker's six cell styles and two themes.
TEST_F(CashIconNeeds, IconHoldsTheRewardKindsAndTheBoardSkins) {
    std::vector<std::string> addresses;
    for (int kind : {1, 2, 3, 4, 5, 7}) {
        addresses.push_back("ui://Icon/" + std::to_string(kind));
    }
    for (int i = 1; i <= 6; ++i) {
        addresses.push_back("ui://Icon/Grid_" + TwoDigits(i));
    }
    for (int i = 1; i <= 2; ++i) {
        addresses.push_back("ui://Icon/Theme_" + TwoDigits(i));
    }
    for (const std::string& address : addresses) {
        auto picture = UIPackage::GetImageByURL(address);
        ASSERT_NE(picture, nullptr) << address;
        EXPECT_EQ(picture->name, address);
        EXPECT_GT(picture->width, 0) << address;
    }
}

// A window's loader shows a picture of a loaded package; an address that no loaded
// package holds leaves it empty and names the address in one log line.
TEST_F(CashIconNeeds, ALoaderLogsEveryPackageAddressItCannotShow) {
    auto sign = FUI::Create<Cash::FUISevenDaySign>(Cash::FUISevenDaySign::CreateGObject());
    auto loader = sign->dayBtn01->iconLoader;
    {
        LogCapture log;
        loader->set_url("ui://Icon/4");
        ASSERT_NE(loader->texture(), nullptr);
        EXPECT_FALSE(loader->loadFailed());
        EXPECT_TRUE(log.Lines().empty());
    }
    for (const char* wrong : {"ui://Icon/6", "ui://Icon/Event99", "ui://Nowhere/1"}) {
        SCOPED_TRACE(wrong);
        LogCapture log;
        loader->set_url(wrong);
        EXPECT_EQ(loader->texture(), nullptr);
        EXPECT_TRUE(loader->loadFailed());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(wrong), std::string::npos);
    }
    sign->Dispose();
}

}  // namespace
}  // namespace diceboard::views::testing
