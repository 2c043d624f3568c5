#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ViewCatalogue.h"
#include "ViewsFixture.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "platform/uikit/UITextField.h"
#include "views/ENAddition/FUIHourglass.h"
#include "views/ENAddition/FUIRedeemLoading.h"
#include "views/ENAddition/FUIWatchStyle.h"
#include "views/FUIPackage.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::EventListener;
using platform::uikit::ObjectKindName;
using platform::uikit::Transition;
using platform::uikit::UIButton;
using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;
using platform::uikit::UIRuntime;
using platform::uikit::UITextField;

// What the cash-out, puzzle, clock-in, activity and debug windows read of the ENAddition
// layout beyond the bound names.
class ENAdditionNeeds : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped({"ENAddition"});
    }
    static std::shared_ptr<UIComponent> Make(const std::string& component) {
        auto go = UIPackage::CreateObject("ENAddition", component);
        return go ? go->asCom() : nullptr;
    }
    // "a.b.c": the child c of the child b of the child a.
    static std::shared_ptr<UIObject> Find(const std::shared_ptr<UIComponent>& root,
                                          const std::string& path) {
        std::shared_ptr<UIObject> at = root;
        size_t start = 0;
        while (at != nullptr && start <= path.size()) {
            size_t dot = path.find('.', start);
            std::string name = path.substr(start, dot - start);
            auto com = at->TryAs<UIComponent>();
            at = com ? com->GetChild(name) : nullptr;
            if (dot == std::string::npos) {
                break;
            }
            start = dot + 1;
        }
        return at;
    }
    static const ViewProbe& Probe(const std::string& component) {
        for (const ViewProbe& p : ViewCatalogue()) {
            if (p.package == "ENAddition" && p.component == component) {
                return p;
            }
        }
        ADD_FAILURE() << "no view class for " << component;
        static const ViewProbe none{};
        return none;
    }
    static FieldValue Field(const ViewProbe& probe, FUI& view, const std::string& name) {
        for (FieldValue& f : probe.fields(view)) {
            if (f.name == name) {
                return f;
            }
        }
        ADD_FAILURE() << probe.component << " has no field " << name;
        return {};
    }
};

// Counts the calls of a delegate; owned by a shared_ptr so that delegates can target it.
struct Counter : std::enable_shared_from_this<Counter> {
    int calls = 0;
    void Hit() { ++calls; }
};

struct PagesCase {
    const char* component;
    const char* controller;
    int pages;  // at least
};

// The pages the windows select by number.
TEST_F(ENAdditionNeeds, ControllersHaveThePagesTheWindowsSelect) {
    const PagesCase cases[] = {
        {"Redeem2_step", "ctrl", 10},     // the order steps 0 to 9
        {"Redeem2_step", "HeadCtrl", 2},  // avatar strip, big avatar
        {"paypal_card", "skin", 3},       // PP, AMZ, phone puzzle
        {"paypal_card", "ctrl", 9},       // the order status, up to 8 on the step page
        {"paypal_card", "text", 6},       // page 5 on step 8
        {"paypal_card02", "skin", 2},     // the list's balance
        {"paypal_card02", "ctrl", 8},     // row and activity statuses up to 7
        {"paypal_card02", "text", 7},     // 1 below status 3, else 6
        {"paypal_top", "skin", 2},
        {"Hourglass", "ctrl", 2},     // the wait window shows page 1
        {"CashTen01Com", "ctrl", 4},  // 0 status 8, 1 otherwise; page 3 hides the countdown
        {"CashTen01Com", "c199", 2},
        {"BubbleBtn", "ctrl", 2},       // the bubble's order_active
        {"PhonePuzzles2", "ctrl", 6},   // 0, then 2 to 5 for statuses 1 to 4
        {"Rotate", "ctrl", 4},          // the phone picture every 2 seconds
        {"Get02Btn", "ctrl", 3},        // short, claimable, claimed
        {"AddressBtn", "ctrl", 2},      // address stored or not
        {"PhoneStyle", "ctrl", 4},      // one page per phone style
        {"AddressCom", "ctrl", 2},      // writing, viewing
        {"ClockIn2", "ctrl", 2},        // clock-in, prize progress
        {"ClockinPuzzle2", "ctrl", 4},  // min(clock_in - 1, 3)
        {"ChooesStyleBtn", "ctrl", 2},
        {"FillAddressBtn", "ctrl", 2},
        {"WatchStyle", "ctrl", 4},         // one page per watch colour
        {"WatchStyle", "Size", 2},         // page 1 cannot be confirmed
        {"WatchStyle", "loadingCtrl", 2},  // page 1 during the wait
        {"GetFreeAD", "ctrl", 2},          // the ladder is page 1
        {"FreeListCom", "ctrl", 5},        // free codes 0 to 4
        {"FreeListCom", "ctrl2", 4},       // third-column codes 1 to 3
        {"PuzzleIcon", "ctrl", 3},         // below, claimed, claimable
        {"Button74", "ctrl", 3},           // idle, received, all cards open
        {"TextBtn", "ctrl", 2},            // piggy_get 0 and 1
        {"PiggyGetBtn", "ctrl", 2},
        {"GMView", "ctrl", 7},  // default language and the six others
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.controller);
        auto com = Make(c.component);
        ASSERT_NE(com, nullptr);
        auto ctrl = com->GetController(c.controller);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_GE(ctrl->pageCount(), c.pages);
        EXPECT_EQ(ctrl->selectedIndex(), 0);
    }
}

struct TieCase {
    const char* component;
    const char* button;
    const char* controller;
    int page;
};

// The style, colour, size and language buttons change their page controller in the layout;
// the windows only listen to the controller. Each button selects its own page, whatever the
// order of the field numbers.
TEST_F(ENAdditionNeeds, ButtonsSelectTheirControllerPages) {
    const TieCase cases[] = {
        {"PhoneStyle", "n97", "ctrl", 0},   // ColorBtn1
        {"PhoneStyle", "n98", "ctrl", 1},   // ColorBtn2
        {"PhoneStyle", "n105", "ctrl", 2},  // ColorBtn3
        {"PhoneStyle", "n99", "ctrl", 3},   // ColorBtn4
        {"Rotate", "n91", "ctrl", 0},
        {"Rotate", "n94", "ctrl", 3},
        {"WatchStyle", "colorBtn01", "ctrl", 0},
        {"WatchStyle", "colorBtn02", "ctrl", 1},
        {"WatchStyle", "colorBtn03", "ctrl", 2},
        {"WatchStyle", "colorBtn04", "ctrl", 3},
        {"WatchStyle", "sizeStyleBtn01", "Size", 0},
        {"WatchStyle", "sizeStyleBtn02", "Size", 1},
        {"GMView", "langBtn01", "ctrl", 0},
        {"GMView", "langBtn02", "ctrl", 1},
        {"GMView", "langBtn03", "ctrl", 2},
        {"GMView", "langBtn04", "ctrl", 3},
        {"GMView", "langBtn05", "ctrl", 4},
        {"GMView", "langBtn06", "ctrl", 5},
        {"GMView", "langBtn07", "ctrl", 6},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.button);
        auto com = Make(c.component);
        auto ctrl = com->GetController(c.controller);
        auto button = com->GetChild(c.button)->As<UIButton>();
        ctrl->set_selectedIndex(c.page == 1 ? 0 : 1);
        auto changes = std::make_shared<Counter>();
        ctrl->onChanged.Add(EventListener::Callback0::Of<&Counter::Hit>(changes.get()));
        EXPECT_FALSE(button->selected());
        button->DispatchEvent("onClick");
        EXPECT_EQ(ctrl->selectedIndex(), c.page);
        EXPECT_EQ(changes->calls, 1);  // the window stores the page on the change
        EXPECT_TRUE(button->selected());
    }
}

// The review and advert-skip switches of the debug panel are two separate toggles.
TEST_F(ENAdditionNeeds, TheDebugSwitchesToggleOnTheirOwn) {
    auto gm = Make("GMView");
    auto review = gm->GetChild("reviewBtn")->As<UIButton>();
    auto jump = gm->GetChild("jumpAdBtn")->As<UIButton>();
    review->DispatchEvent("onClick");
    EXPECT_TRUE(review->selected());
    EXPECT_FALSE(jump->selected());
    jump->DispatchEvent("onClick");
    review->DispatchEvent("onClick");
    EXPECT_FALSE(review->selected());
    EXPECT_TRUE(jump->selected());
}

struct ItemCase {
    const char* component;
    const char* list;
    const char* item;
    std::vector<std::pair<std::string, std::string>> children;  // path, kind
    std::vector<std::string> controllers;                       // of the item
};

// The renderers fill the items by child name.
TEST_F(ENAdditionNeeds, ListsMakeTheItemsTheirRenderersRead) {
    const ItemCase cases[] = {
        {"CashMore",
         "cardList",
         "paypal_card02",
         {{"moneyText", "text"}},
         {"ctrl", "skin", "text"}},
        {"HeadBar", "headList", "RedeemPic", {{"n1", "loader"}}, {}},
        {"PhonePuzzles2",
         "taskList",
         "PuzzleListitem",
         {{"numText", "text"},
          {"puzzlesBar", "progress"},
          {"descText", "text"},
          {"getBtn", "button"}},
         {}},
        {"Rotate", "list", "iPhonePic", {{"iconLoader", "loader"}}, {}},
        {"LuckyDraw",
         "listNode",
         "Luckydraw",
         {{"timeText", "text"},
          {"useBtn", "button"},
          {"progressBar", "progress"},
          {"progressBar.progText", "text"}},
         {"ctrl"}},
        {"GetFreeAD",
         "listNode",
         "FreeListCom",
         {{"cdCom.numText", "text"},
          {"fullCom.numText", "text"},
          {"freeLoader", "loader"},
          {"freeNumText", "text"},
          {"superLoader", "loader"},
          {"superNumText", "text"},
          {"buyLoader", "loader"},
          {"buyNumText", "text"}},
         {"ctrl", "ctrl2"}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.list);
        auto list = Make(c.component)->GetChild(c.list)->As<platform::uikit::UIList>();
        EXPECT_EQ(list->defaultItem, std::string("ui://ENAddition/") + c.item);
        auto itemObject = UIPackage::CreateObjectFromURL(list->defaultItem);
        ASSERT_NE(itemObject, nullptr);
        auto item = itemObject->asCom();
        for (const auto& [path, kind] : c.children) {
            auto child = Find(item, path);
            ASSERT_NE(child, nullptr) << path;
            EXPECT_EQ(ObjectKindName(child->kind()), kind) << path;
        }
        for (const std::string& name : c.controllers) {
            EXPECT_NE(item->GetController(name), nullptr) << name;
        }
    }
    // The puzzle task's button shows its state on "ctrl": short, claimable, claimed.
    auto task = Make("PuzzleListitem")->GetChild("getBtn")->asCom();
    EXPECT_GE(task->GetController("ctrl")->pageCount(), 3);
}

// The lucky-draw row is a package item with its address and no view class.
TEST_F(ENAdditionNeeds, TheLuckyDrawRowHasAnAddressAndNoView) {
    EXPECT_EQ(FUIPackage::ENAddition_Luckydraw, "ui://ENAddition/Luckydraw");
    EXPECT_EQ(FUIPackage::ENAddition_LuckyDraw, "ui://ENAddition/LuckyDraw");
    int views = 0;
    for (const ViewProbe& p : ViewCatalogue()) {
        if (p.package == "ENAddition") {
            ++views;
            EXPECT_NE(p.component, "Luckydraw");
        }
    }
    EXPECT_EQ(views, 123);
    EXPECT_NE(Make("Luckydraw"), nullptr);
}

// The pictures the windows name by number.
TEST_F(ENAdditionNeeds, TheNumberedPicturesExist) {
    std::vector<std::string> urls;
    for (int i = 1; i <= 18; ++i) {
        urls.push_back(fmt::format("ui://ENAddition/pic_{:02d}", i));  // the avatar strip
    }
    for (int i = 1; i <= 4; ++i) {
        urls.push_back(fmt::format("ui://ENAddition/iphone0{}", i));  // the phone styles
    }
    for (const std::string& url : urls) {
        EXPECT_NE(UIPackage::GetImageByURL(url), nullptr) << url;
    }
}

// The hourglass plays by itself when shown and ends the wait at "endFlag", once; the watch
// style hooks the same label of its nested hourglass.
TEST_F(ENAdditionNeeds, TheHourglassEndsTheWaitAtItsLabel) {
    auto hourglass =
        FUI::Create<ENAddition::FUIHourglass>(ENAddition::FUIHourglass::CreateGObject());
    ASSERT_TRUE(hourglass->t0->HasLabel("endFlag"));
    EXPECT_TRUE(hourglass->t0->autoPlay());
    auto ends = std::make_shared<Counter>();
    hourglass->t0->SetHook("endFlag", Transition::Callback::Of<&Counter::Hit>(ends.get()));
    UIRuntime::Get().root()->AddChild(hourglass->self);
    EXPECT_TRUE(hourglass->t0->playing());
    for (int i = 0; i < 40; ++i) {
        UIRuntime::Get().Update(0.1);
    }
    EXPECT_EQ(ends->calls, 1);
    EXPECT_FALSE(hourglass->t0->playing());

    auto watch = FUI::Create<ENAddition::FUIWatchStyle>(ENAddition::FUIWatchStyle::CreateGObject());
    EXPECT_TRUE(watch->loadCom->t0->HasLabel("endFlag"));
    // Hidden until the wait: a full-screen hourglass on top would take the page's touches.
    EXPECT_FALSE(watch->loadCom->self->visible());
}

TEST_F(ENAdditionNeeds, TheRedeemLoadingPlaysItsLoadingAnimationOnce) {
    auto loading =
        FUI::Create<ENAddition::FUIRedeemLoading>(ENAddition::FUIRedeemLoading::CreateGObject());
    auto data = loading->loadingAni->skeletonData();
    ASSERT_NE(data, nullptr);
    const auto* anim = data->FindAnimation("loading");
    ASSERT_NE(anim, nullptr);
    EXPECT_GT(anim->duration, 0);  // a zero-length one would end the wait at once
    EXPECT_FALSE(loading->loadingAni->loop());
}

struct TextCase {
    const char* component;
    const char* path;
};

// Texts the windows show as toasts: toasts drop empty and one-character texts.
TEST_F(ENAdditionNeeds, TheTextsShownAsToastsAreWritten) {
    const TextCase cases[] = {
        {"GiftCardsCom", "propName"},               // the final reward asked for too early
        {"SizeBtn2", "tipText"},                    // the second watch size confirmed
        {"PiggybankCom", "stateCom.getBtn.title"},  // the piggy bank not yet open
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.path);
        auto text = Find(Make(c.component), c.path);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->As<UITextField>()->text().size(), 1u);
    }
    // The piggy window reads the button's title text.
    auto getBtn = Find(Make("PiggybankCom"), "stateCom.getBtn")->As<UIButton>();
    EXPECT_EQ(getBtn->title(), Find(getBtn, "title")->As<UITextField>()->text());
}

TEST_F(ENAdditionNeeds, AGiftCardHidesItsPrizeUntilItIsTurned) {
    auto card = Make("Card");
    EXPECT_FALSE(Find(card, "rewardCom.icon")->visible());
    EXPECT_TRUE(Find(card, "unknownCard")->visible());
}

struct SeparateCase {
    const char* component;
    std::vector<std::string> fields;  // nested views of one component, each its own
};

// A component nested several times gives each field its own view and object: a click
// handler set on one reaches none of the others.
TEST_F(ENAdditionNeeds, RepeatedNestingsAreSeparateViews) {
    const SeparateCase cases[] = {
        {"Redeem2_step", {"s402", "s602", "s901"}},
        {"Redeem2_step", {"s003", "s203"}},
        {"GMView",
         {"langBtn01", "langBtn02", "langBtn03", "langBtn04", "langBtn05", "langBtn06",
          "langBtn07"}},
        {"GMView", {"reviewBtn", "jumpAdBtn"}},
        {"SpinBottom", {"reward01", "reward02"}},
        {"GiftCardsCom", {"card01", "card02", "card03", "card04"}},
        {"FreeListCom", {"n34", "n35", "n41"}},
    };
    for (const SeparateCase& c : cases) {
        SCOPED_TRACE(c.component);
        FUI::children.clear();
        const ViewProbe& probe = Probe(c.component);
        ASSERT_TRUE(probe.create);
        std::shared_ptr<FUI> view = probe.create();
        std::set<const void*> views;
        std::set<const void*> objects;
        for (const std::string& name : c.fields) {
            FieldValue f = Field(probe, *view, name);
            ASSERT_NE(f.view, nullptr) << name;
            ASSERT_NE(f.view->NodeGO, nullptr) << name;
            views.insert(f.view.get());
            objects.insert(f.view->NodeGO.get());
        }
        EXPECT_EQ(views.size(), c.fields.size());
        EXPECT_EQ(objects.size(), c.fields.size());

        auto clicks = std::make_shared<Counter>();
        Field(probe, *view, c.fields[0])
            .view->NodeGO->onClick.Add(EventListener::Callback0::Of<&Counter::Hit>(clicks.get()));
        for (size_t i = 1; i < c.fields.size(); ++i) {
            Field(probe, *view, c.fields[i]).view->NodeGO->DispatchEvent("onClick");
        }
        EXPECT_EQ(clicks->calls, 0);
        Field(probe, *view, c.fields[0]).view->NodeGO->DispatchEvent("onClick");
        EXPECT_EQ(clicks->calls, 1);
        view->Dispose();
    }
}

struct ReleaseCase {
    const char* component;
    std::vector<std::string> order;  // nested views ("a.b" inside "a"), as they are released
};

// Releasing a page releases each nested view once, in declaration order, the views inside a
// nested view before it.
TEST_F(ENAdditionNeeds, NestedViewsAreReleasedOnceInDeclarationOrder) {
    const ReleaseCase cases[] = {
        {"CashTen01Com",
         {"cashTenBar", "fillBtn", "replaceBtn", "cashOutBtn", "closeBtn", "pp199Com.pp199Btn",
          "pp199Com"}},
        {"WatchStyle",
         {"confirmBtn", "closeBtn", "colorBtn01", "colorBtn04", "colorBtn02", "colorBtn03",
          "sizeStyleBtn01", "sizeStyleBtn02", "loadCom"}},
        {"Redeem2_step",
         {"cardCom.videoBar", "cardCom", "s002", "s102", "s003", "s203", "s402", "s602", "closeBtn",
          "headCom.rightBtn", "headCom.leftBtn", "headCom", "s901"}},
        {"GiftCardsCom",
         {"closeBtn", "card01.rewardCom", "card01", "card02.rewardCom", "card02",
          "card03.rewardCom", "card03", "card04.rewardCom", "card04", "progressBar", "rewardBtn.n2",
          "rewardBtn"}},
        {"GMView",
         {"closeBtn",        "addPPBtn",       "addAmzBtn",      "langBtn01",     "langBtn02",
          "langBtn03",       "langBtn04",      "langBtn05",      "langBtn06",     "langBtn07",
          "diceBtn",         "adFreeBtn",      "addVideo100Btn", "addVideo50Btn", "addVideo1Btn",
          "addPuzzle100Btn", "addPuzzle50Btn", "addPuzzle1Btn",  "reviewBtn",     "jumpAdBtn"}},
        {"LuckSpin",
         {"wheelCom", "closeBtn", "spinBottom.progressBar.barCom", "spinBottom.progressBar",
          "spinBottom.reward01.n4", "spinBottom.reward01", "spinBottom.reward02.n4",
          "spinBottom.reward02", "spinBottom", "rollBtn"}},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.component);
        FUI::children.clear();
        const ViewProbe& top = Probe(c.component);
        ASSERT_TRUE(top.create);
        std::shared_ptr<FUI> view = top.create();
        auto log = std::make_shared<std::vector<std::string>>();
        for (const std::string& path : c.order) {
            // Walk "a.b" through the nested views' fields.
            const ViewProbe* probe = &top;
            std::shared_ptr<FUI> at = view;
            size_t start = 0;
            while (true) {
                size_t dot = path.find('.', start);
                FieldValue f = Field(*probe, *at, path.substr(start, dot - start));
                ASSERT_NE(f.view, nullptr) << path;
                at = f.view;
                if (dot == std::string::npos) {
                    break;
                }
                probe = &Probe(f.kind.substr(1));
                start = dot + 1;
            }
            Record(at, path, log);
        }
        view->Dispose();
        EXPECT_EQ(*log, c.order);
    }
}

}  // namespace
}  // namespace diceboard::views::testing
