#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ViewCatalogue.h"
#include "ViewsFixture.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/InvalidCastError.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIList.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UITextField.h"
#include "views/Main/FUIADbubble.h"
#include "views/Main/FUIADbubbleCom.h"
#include "views/Main/FUIBottomNode.h"
#include "views/Main/FUIBuildUpdate.h"
#include "views/Main/FUIBuildingProgressBar.h"
#include "views/Main/FUIButton3.h"
#include "views/Main/FUIButton44.h"
#include "views/Main/FUIClockinBtnCom.h"
#include "views/Main/FUIDiamondIcon.h"
#include "views/Main/FUIDiceGet.h"
#include "views/Main/FUIDun.h"
#include "views/Main/FUIGoldIcon.h"
#include "views/Main/FUIMainUI.h"
#include "views/Main/FUIMark.h"
#include "views/Main/FUIPiggyBtnCom.h"
#include "views/Main/FUIPiggyBtnFlag.h"
#include "views/Main/FUIQiandaoBtnCom.h"
#include "views/Main/FUISetting_btn.h"
#include "views/Main/FUISetting_btn111.h"
#include "views/Main/FUITixian.h"
#include "views/Main/FUIseting111BtnCom.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::ButtonMode;
using platform::uikit::InvalidCastError;
using platform::uikit::ObjectKindName;
using platform::uikit::UIAnimationLoader;
using platform::uikit::UIButton;
using platform::uikit::UIComponent;
using platform::uikit::UIList;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;
using platform::uikit::UITextField;

// What the windows on the Main views read of the layout beyond the bound names, and how
// the views of Main nest, record and release.
class MainWindowNeeds : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped({"Common", "Main"});
    }

    static std::shared_ptr<UIComponent> Make(const std::string& component) {
        auto go = UIPackage::CreateObject("Main", component);
        return go ? go->asCom() : nullptr;
    }

    // The object at a comma-separated child path below a new component ("" is the root).
    static std::shared_ptr<UIObject> Find(const std::shared_ptr<UIComponent>& root,
                                          const std::string& path) {
        std::shared_ptr<UIObject> at = root;
        std::stringstream parts(path);
        for (std::string name; std::getline(parts, name, ',');) {
            auto com = at ? at->TryAs<UIComponent>() : nullptr;
            at = com ? com->GetChild(name) : nullptr;
        }
        return at;
    }

    static std::string ShippedText() {
        std::ifstream in(ShippedLayout("Main"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

const ViewProbe* MainProbe(const std::string& component) {
    for (const ViewProbe& p : ViewCatalogue()) {
        if (p.package == "Main" && p.component == component) {
            return &p;
        }
    }
    return nullptr;
}

// Attaches a release recorder, labelled with its field name, to every nested view below
// `view`, depth first.
void RecordNested(FUI& view, const ViewProbe& probe,
                  const std::shared_ptr<std::vector<std::string>>& log) {
    for (const FieldValue& f : probe.fields(view)) {
        if (f.view == nullptr) {
            continue;
        }
        const ViewProbe* nested = MainProbe(f.kind.substr(1));
        ASSERT_NE(nested, nullptr) << f.kind;
        RecordNested(*f.view, *nested, log);
        Record(f.view, f.name, log);
    }
}

std::set<std::string> RegistryNames() {
    std::set<std::string> names;
    for (const auto& [name, view] : FUI::children) {
        names.insert(name);
    }
    return names;
}

struct PagesCase {
    const char* component;
    const char* path;  // child path to the component holding the controller, "" for itself
    const char* controller;
    int pages;  // at least
};

// Every page a window selects exists.
TEST_F(MainWindowNeeds, ControllersHaveThePagesTheWindowsSelect) {
    const PagesCase cases[] = {
        {"MainUI", "", "testCtrl", 2},            // the map's is_test, 0 or 1
        {"MainBottom", "", "ctrl", 3},            // bottom list shown at 1, closed at 2
        {"Bottomlist", "", "ctrl", 2},            // 0 skin picker, others the prop list
        {"ThenmeBtns", "", "ctrl", 2},            // cell styles, themes
        {"ThemeItem", "", "button", 4},           // the renderer puts it on page 3
        {"Button2", "", "ctrl", 3},               // page 2: the skin in use
        {"MoenyNode", "", "ctrl", 3},             // home, on top, on top with piggy bank
        {"Dun", "", "ctrl", 2},                   // shield held, not held
        {"Kaishi_btn", "", "numCtrl", 2},         // idle, rolling
        {"BottomNode", "cashOutBtn", "ctrl", 2},  // the order countdown switches to 1
        {"ShowPoint", "", "ctrl", 2},             // plain point, multiplied
        {"OtherTop", "otheTop", "ctrl", 2},       // attack or steal, visit
        {"BuildUpdate", "", "ctrl", 2},           // reform, level-up ready
        {"MapView", "", "ctrl", 2},               // list, preview
        {"MapListitem", "getBtn", "ctrl", 3},     // locked, claimable, claimed
        {"Roleitem", "", "ctrl", 3},              // in use, choosable, status 1
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "/" + c.path + "." + c.controller);
        auto root = Make(c.component);
        ASSERT_NE(root, nullptr);
        auto holder = Find(root, c.path);
        ASSERT_NE(holder, nullptr);
        auto ctrl = holder->asCom()->GetController(c.controller);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_GE(ctrl->pageCount(), c.pages);
        EXPECT_EQ(ctrl->selectedIndex(), 0);
    }
}

// The main screen counts as on top only while its bottom bar is off page 1: it starts on
// page 0, with the bottom list on the skin picker, over the whole screen.
TEST_F(MainWindowNeeds, TheMainScreenStartsOnTopWithTheSkinPickerShown) {
    auto ui = FUI::Create<Main::FUIMainUI>(Main::FUIMainUI::CreateGObject());
    EXPECT_EQ(ui->mainBottom->ctrl->selectedIndex(), 0);
    EXPECT_EQ(ui->mainBottom->bottomList->ctrl->selectedIndex(), 0);
    EXPECT_EQ(ui->self->width(), 720);
    EXPECT_EQ(ui->self->height(), 1280);
}

struct TabsCase {
    const char* component;
    const char* first;
    const char* second;
};

// The tab pairs select the pages of their controller, and show the page they are on.
TEST_F(MainWindowNeeds, TabPairsSwitchTheirControllerPage) {
    const TabsCase cases[] = {
        {"ThenmeBtns", "n0", "n1"},
        {"PropBtns", "n1", "n2"},
    };
    for (const TabsCase& c : cases) {
        SCOPED_TRACE(c.component);
        auto tabs = Make(c.component);
        auto ctrl = tabs->GetController("ctrl");
        auto first = tabs->GetChild(c.first)->TryAs<UIButton>();
        auto second = tabs->GetChild(c.second)->TryAs<UIButton>();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->selected());
        EXPECT_FALSE(second->selected());
        second->DispatchEvent("onClick");
        EXPECT_EQ(ctrl->selectedIndex(), 1);
        EXPECT_TRUE(second->selected());
        EXPECT_FALSE(first->selected());
        ctrl->set_selectedIndex(0);  // as the skin picker does at set-up
        EXPECT_TRUE(first->selected());
        EXPECT_FALSE(second->selected());
    }
}

// The music and vibration buttons change their own look when tapped.
TEST_F(MainWindowNeeds, TheSoundTogglesAreCheckButtons) {
    auto head = Make("Head");
    for (const char* name : {"bgmBtn", "volumeBtn"}) {
        SCOPED_TRACE(name);
        auto toggle = head->GetChild(name)->TryAs<UIButton>();
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->mode, ButtonMode::Check);
        toggle->DispatchEvent("onClick");
        EXPECT_TRUE(toggle->selected());
        EXPECT_EQ(toggle->GetController("button")->selectedIndex(), 1);
        toggle->DispatchEvent("onClick");
        EXPECT_FALSE(toggle->selected());
    }
}

struct TransitionCase {
    const char* component;
    const char* path;
    const char* transition;
    std::vector<const char*> labels;  // hooked or given values by the windows
    double duration;                  // at least
};

TEST_F(MainWindowNeeds, TransitionsHaveTheLabelsTheWindowsHookAndSet) {
    const TransitionCase cases[] = {
        {"MainBottom", "", "t0", {"EndCall"}, 0},
        {"MainBottom", "", "t1", {"EndCall"}, 0},
        {"MainUI", "", "arrowAni", {"startPos", "endPos"}, 0},
        {"GetEffect", "", "effAni", {"startPos1", "startPos2", "endPos"}, 0},
        {"AddEffect", "", "addEffectAni", {"Start", "End"}, 0},
        {"GridEventTips", "", "flyEff", {"OnTransPoint"}, 0},
        {"PropUseEff", "", "iconAni", {"startPos", "endPos"}, 0},
        // The point display plays 0 to 0.5 s and 1.083 to 2.0 s of it.
        {"ShowPoint", "", "showEff", {}, 2.0},
        // Played and waited for: the top bar's gains, the counter bumps, the piggy flag.
        {"TopNode", "", "goldAni", {}, 0.1},
        {"TopNode", "", "diamAni", {}, 0.1},
        {"TopNode", "moneyNode,goldIcon", "addAni", {}, 0.1},
        {"TopNode", "moneyNode,diamondIcon", "addAni", {}, 0.1},
        {"TopNode", "moneyNode,piggyIcon", "t1", {}, 0.1},
        {"RunEffect", "", "jumpAni", {}, 0.1},
        {"PropSynopsisEff", "", "t1", {}, 0.1},
        {"PropGetConfirmEff", "", "t1", {}, 0.1},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "/" + c.path + "." + c.transition);
        auto root = Make(c.component);
        ASSERT_NE(root, nullptr);
        auto holder = Find(root, c.path);
        ASSERT_NE(holder, nullptr);
        auto t = holder->asCom()->GetTransition(c.transition);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->totalDuration(), c.duration);
        EXPECT_FALSE(t->autoPlay());  // the windows play them when they need them
        for (const char* label : c.labels) {
            EXPECT_TRUE(t->HasLabel(label)) << label;
        }
    }
}

// The hook the bottom bar's slide runs comes at its end, after the bar has moved.
TEST_F(MainWindowNeeds, TheBottomBarSlideCallsBackAtItsEnd) {
    auto bottom = Make("MainBottom");
    for (const char* name : {"t0", "t1"}) {
        auto t = bottom->GetTransition(name);
        EXPECT_DOUBLE_EQ(t->GetLabelTime("EndCall"), t->totalDuration()) << name;
    }
}

struct SkeletonCase {
    const char* component;
    const char* loader;
    std::vector<const char*> animations;
};

TEST_F(MainWindowNeeds, AnimationLoadersHaveTheAnimationsTheWindowsPlay) {
    const SkeletonCase cases[] = {
        {"PlayEventAni",
         "textAni",
         {"gameroom", "wheel", "solt", "attack", "thief", "shield", "random"}},
        {"ShowPoint", "pointAni", {"double", "triple"}},
        {"OtherTop", "emoji", {"nu", "xiao", "ku"}},
        {"MainUI", "arrowFlag", {"animation"}},
    };
    for (const SkeletonCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.loader);
        auto loader = Make(c.component)->GetChild(c.loader)->TryAs<UIAnimationLoader>();
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->skeletonData(), nullptr);
        EXPECT_FALSE(loader->playing());  // the windows start them
        for (const char* animation : c.animations) {
            EXPECT_NE(loader->skeletonData()->FindAnimation(animation), nullptr) << animation;
        }
    }
}

struct ListCase {
    const char* component;
    const char* list;
    const char* item;
    // Children of the item the renderers read, "name:kind"; "name.controller>=pages".
    std::vector<std::string> needs;
};

TEST_F(MainWindowNeeds, ListsMakeTheItemsTheirRenderersRead) {
    const ListCase cases[] = {
        {"ThemeNode",
         "listNode",
         "ThemeItem",
         {"iconLoader:loader", "useBtn:button", "useBtn.ctrl>=3", ".button>=4"}},
        {"PropNode", "listNode1", "PropItem", {"iconLoader:loader", "useBtn:button"}},
        {"RoleTop", "list", "Roleitem", {"head:loader", "useBtn:button", ".ctrl>=3"}},
        {"MapView",
         "listNode",
         "MapListitem",
         {"turnText:text", "previewBtn:button", "getBtn:component", "getBtn.ctrl>=3",
          "getBtn,numText:text"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.list);
        auto list = Make(c.component)->GetChild(c.list)->TryAs<UIList>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->defaultItem, std::string("ui://Main/") + c.item);
        list->set_numItems(2);
        ASSERT_EQ(list->numChildren(), 2);
        auto item = list->GetChildAt(0)->asCom();
        EXPECT_EQ(item->resourceName(), c.item);
        for (const std::string& need : c.needs) {
            SCOPED_TRACE(need);
            if (auto dot = need.find('.'); dot != std::string::npos) {
                auto holder = Find(item, need.substr(0, dot));
                ASSERT_NE(holder, nullptr);
                auto ge = need.find(">=");
                auto ctrl = holder->asCom()->GetController(need.substr(dot + 1, ge - dot - 1));
                ASSERT_NE(ctrl, nullptr);
                EXPECT_GE(ctrl->pageCount(), std::stoi(need.substr(ge + 2)));
            } else {
                auto colon = need.find(':');
                auto child = Find(item, need.substr(0, colon));
                ASSERT_NE(child, nullptr);
                EXPECT_EQ(ObjectKindName(child->kind()), need.substr(colon + 1));
            }
        }
    }
}

struct StartCase {
    const char* component;
    const char* path;
    const char* text;  // nullptr: only visibility is checked
    bool visible;
};

// What the windows show before (or without) writing to these children.
TEST_F(MainWindowNeeds, TextsAndVisibilityTheWindowsStartFrom) {
    const StartCase cases[] = {
        // The contact window shows the layout's texts as they are.
        {"ContactView", "titleText", "Contact us", true},
        {"ContactView", "n4", "support@diceboard.app", true},
        // Without a player record the settings panel keeps these.
        {"MainLeft", "topCom,nameText", "Player", true},
        {"MainLeft", "topCom,goldText", "0", true},
        {"MainLeft", "topCom,ppText", "0.00", true},
        {"MainLeft", "topCom,amzText", "0.00", true},
        {"MainLeft", "topCom,starNumText", "0", true},
        // The offer always grants 10 dice.
        {"DiceGet", "getText01", "+10", true},
        // The cash-out button waits for the activity counters; the piggy icon of the money
        // bar belongs to its page 2.
        {"BottomNode", "cashOutBtn", nullptr, false},
        {"TopNode", "moneyNode,piggyIcon", nullptr, false},
        // Hidden until the pawn's target is known, and until a face is played.
        {"MainUI", "arrowFlag", nullptr, false},
        {"OtherTop", "emoji", nullptr, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::string(c.component) + "/" + c.path);
        auto child = Find(Make(c.component), c.path);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->visible(), c.visible);
        if (c.text != nullptr) {
            auto text = child->TryAs<UITextField>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), c.text);
        }
    }
}

// The red-dot badge sits in its button's top-right corner (the button's width), and the
// icon advert is drawn centred on its loader.
TEST_F(MainWindowNeeds, BadgeAndAdvertHostsHaveASize) {
    auto ui = Make("MainUI");
    for (const char* path : {"mainBottom,bottomNode,taskBtn", "mainBottom,bottomNode,signBtn",
                             "mainBottom,bottomNode,aimBtn", "mainBottom,bottomNode,privilegeBtn",
                             "mainBottom,bottomNode,inCBtn", "mainBottom,bottomNode,luckyBtn",
                             "mainBottom,bottomNode,lotteryBtn", "mainBottom,bottomNode,piggyBtn",
                             "freeAdBtn", "mainBottom,bottomNode,iconAd7784"}) {
        auto host = Find(ui, path);
        ASSERT_NE(host, nullptr) << path;
        EXPECT_GT(host->width(), 0) << path;
        EXPECT_GT(host->height(), 0) << path;
    }
    EXPECT_GT(Make("MainLeft")->GetChild("moreBtn")->width(), 0);
}

// The envelope tip shows a picture of this package by address.
TEST_F(MainWindowNeeds, TheEnvelopeTipIconIsAPictureOfThePackage) {
    auto texture = UIPackage::GetImageByURL("ui://Main/Top_5_icon");
    ASSERT_NE(texture, nullptr);
    auto loader = Make("GridEventTips")->GetChild("iconFlag")->TryAs<platform::uikit::UILoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->url(), "ui://Main/Top_5_icon");
}

const std::vector<std::string> kBottomNodeOrder = {
    "privilegeBtn", "luckyBtn",   "buildBtn",   "diceSeat", "diceBtn",   "addDiceBtn", "n8",
    "piggyBtn",     "cashOutBtn", "lotteryBtn", "n6",       "inCBtn",    "n2",         "signBtn",
    "n0",           "aimBtn",     "taskBtn",    "n0",       "settingBtn"};
const std::vector<std::string> kTopNodeOrder = {
    "diamondIcon", "redeemAmzBtn", "goldIcon", "redeemPPBtn", "n6",
    "piggyIcon",   "moneyNode",    "shield01", "shield02",    "shield03",
    "redBtn01",    "redBtn02",     "turnBar",  "settingBtn"};

std::vector<std::string> MainUIOrder() {
    std::vector<std::string> order = {"n1", "n2",         "propBtns1", "propNode1", "n0",
                                      "n1", "thenmeBtns", "themeNode", "exitBtn",   "bottomList"};
    order.insert(order.end(), kBottomNodeOrder.begin(), kBottomNodeOrder.end());
    order.insert(order.end(), {"bottomNode", "mainBottom"});
    order.insert(order.end(), kTopNodeOrder.begin(), kTopNodeOrder.end());
    order.insert(order.end(), {"topNode", "freeAdBtn", "gmBtn", "top"});
    return order;
}

std::vector<std::string> WithTop(std::vector<std::string> order) {
    order.push_back("top");
    return order;
}

struct ReleaseCase {
    const char* component;
    std::vector<std::string> order;  // nested views by field name, then the top view
};

// Releasing a view releases the views below it depth first in field order, each holder's
// nested views before its own base release; the order is also the order in which binding
// records them.
TEST_F(MainWindowNeeds, ViewsReleaseTheirNestedViewsDepthFirstInFieldOrder) {
    const ReleaseCase cases[] = {
        {"MainUI", MainUIOrder()},
        {"BottomNode", WithTop(kBottomNodeOrder)},
        {"TopNode", WithTop(kTopNodeOrder)},
        {"MainLeft", WithTop({"licenceBtn", "moreBtn", "privacyBtn", "bgmBtn", "volumeBtn",
                              "topCom", "quitBtn", "closeBtn", "roleBtn", "msgBtn"})},
        {"GetBtn1", WithTop({"n11", "n3"})},
        {"DiceGet", WithTop({"n11", "n3", "freeBtn", "textNode", "mark01", "closeBtn"})},
        {"BuildGetGold", WithTop({"mark02", "n11", "n3", "freeBtn", "mark01", "closeBtn"})},
        {"BuildUpdate", WithTop({"upBar", "reformBtn", "upLvBtn", "closeBtn"})},
        {"RoleUI", WithTop({"skill01", "skill02", "backBtn", "roleTop"})},
        {"Redeff", WithTop({"n11", "n8", "getBtn", "awardCom"})},
        {"PropGetConfirmEff", WithTop({"n11", "n4", "confirmBtn", "viewNode"})},
        {"PropSynopsisEff", WithTop({"getBtn", "viewNode"})},
        {"MapView", WithTop({"mapPreview", "closeBtn"})},
        {"MapListitem", WithTop({"n3", "getBtn", "previewBtn"})},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.component);
        const ViewProbe* probe = MainProbe(c.component);
        ASSERT_NE(probe, nullptr);
        std::shared_ptr<FUI> view = probe->create();
        auto log = std::make_shared<std::vector<std::string>>();
        RecordNested(*view, *probe, log);
        Record(view, "top", log);
        view->Dispose();
        EXPECT_EQ(*log, c.order);
        EXPECT_TRUE(FUI::children.empty());
    }
}

struct RegistryCase {
    const char* component;
    std::set<std::string> names;  // besides the top view's own (empty) name
};

// Every nested view is recorded under its child's name unless the name is taken.
TEST_F(MainWindowNeeds, BindingRecordsEachNameOnce) {
    const RegistryCase cases[] = {
        {"BottomNode",
         {"privilegeBtn", "luckyBtn", "buildBtn", "diceSeat", "diceBtn", "addDiceBtn", "n8",
          "piggyBtn", "cashOutBtn", "lotteryBtn", "n6", "inCBtn", "n2", "signBtn", "n0", "aimBtn",
          "taskBtn", "settingBtn"}},
        {"GetBtn1", {"n11", "n3"}},
        {"Redeff", {"n11", "n8", "getBtn", "awardCom"}},
        {"PropGetConfirmEff", {"n11", "n4", "confirmBtn", "viewNode"}},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.component);
        FUI::children.clear();
        std::shared_ptr<FUI> view = MainProbe(c.component)->create();
        std::set<std::string> expected = c.names;
        expected.insert(view->NodeGO->name);
        EXPECT_EQ(RegistryNames(), expected);
        view->Dispose();
    }
}

// A name borne by two nested views goes to the one whose binding ended first.
TEST_F(MainWindowNeeds, TheFirstBoundViewOfANameKeepsIt) {
    auto bar = FUI::Create<Main::FUIBottomNode>(Main::FUIBottomNode::CreateGObject());
    EXPECT_EQ(FUI::Get<Main::FUIQiandaoBtnCom>("n0"), bar->aimBtn->n0);
    EXPECT_THROW(FUI::Get<Main::FUIseting111BtnCom>("n0"), InvalidCastError);
    EXPECT_NE(bar->settingBtn->n0, nullptr);  // bound all the same
    bar->Dispose();

    auto ui = FUI::Create<Main::FUIMainUI>(Main::FUIMainUI::CreateGObject());
    auto bottomList = ui->mainBottom->bottomList;
    // The prop tab binds before the board-skin tab of the same name.
    EXPECT_EQ(FUI::Get<Main::FUIButton44>("n1"), bottomList->propNode1->propBtns1->n1);
    EXPECT_NE(bottomList->themeNode->thenmeBtns->n1, nullptr);
    // The cell-style tab binds before the bar's inner views.
    EXPECT_EQ(FUI::Get<Main::FUIButton3>("n0"), bottomList->themeNode->thenmeBtns->n0);
    // The bar binds before the top bar: its clock-in badge and settings button keep the names.
    EXPECT_EQ(FUI::Get<Main::FUIClockinBtnCom>("n6"), ui->mainBottom->bottomNode->inCBtn->n6);
    EXPECT_EQ(FUI::Get<Main::FUISetting_btn111>("settingBtn"),
              ui->mainBottom->bottomNode->settingBtn);
    EXPECT_THROW(FUI::Get<Main::FUISetting_btn>("settingBtn"), InvalidCastError);
    EXPECT_EQ(FUI::Get<Main::FUIBottomNode>("bottomNode"), ui->mainBottom->bottomNode);

    // The get button's bubble chain of the dice offer.
    FUI::children.clear();
    auto dice = FUI::Create<Main::FUIDiceGet>(Main::FUIDiceGet::CreateGObject());
    EXPECT_EQ(FUI::Get<Main::FUIADbubble>("n11"), dice->freeBtn->n3->n11);
    EXPECT_EQ(FUI::Get<Main::FUIADbubbleCom>("n3"), dice->freeBtn->n3);
    EXPECT_EQ(FUI::Get<Main::FUIMark>("textNode"), dice->mark01->textNode);
}

// A holder of one class several times gets a view per child.
TEST_F(MainWindowNeeds, RepeatedClassesGetOneViewPerChild) {
    auto ui = FUI::Create<Main::FUIMainUI>(Main::FUIMainUI::CreateGObject());
    auto top = ui->topNode;
    const std::shared_ptr<Main::FUIDun> shields[] = {top->shield01, top->shield02, top->shield03};
    std::set<std::shared_ptr<UIObject>> objects;
    for (const auto& shield : shields) {
        ASSERT_NE(shield, nullptr);
        ASSERT_NE(shield->ctrl, nullptr);
        objects.insert(shield->NodeGO);
    }
    EXPECT_EQ(objects.size(), 3u);
    EXPECT_NE(top->moneyNode->redeemAmzBtn->NodeGO, top->moneyNode->redeemPPBtn->NodeGO);
    EXPECT_EQ(top->moneyNode->redeemAmzBtn->self, top->moneyNode->self->GetChild("redeemAmzBtn"));
}

struct RootCase {
    const char* label;
    const char* object;  // component whose new object is handed to the view
    std::function<void(std::shared_ptr<UIObject>)> awake;
    bool raises;
};

template <class T>
std::function<void(std::shared_ptr<UIObject>)> AwakeAs() {
    return [](std::shared_ptr<UIObject> go) { std::make_shared<T>()->Awake(std::move(go)); };
}

// Button and progress-bar roots refuse plain components; component roots take buttons.
TEST_F(MainWindowNeeds, RootKindsOfTheSharedViews) {
    const RootCase cases[] = {
        {"cash-out button on a component", "Dun", AwakeAs<Main::FUITixian>(), true},
        {"cash-out button on its own", "Tixian", AwakeAs<Main::FUITixian>(), false},
        {"piggy flag on a component", "PiggyBtnCom", AwakeAs<Main::FUIPiggyBtnFlag>(), true},
        {"progress bar on a component", "Mark2", AwakeAs<Main::FUIBuildingProgressBar>(), true},
        {"shield on a button", "Tixian", AwakeAs<Main::FUIDun>(), false},
        {"piggy badge on a button", "CloseBtn", AwakeAs<Main::FUIPiggyBtnCom>(), false},
        {"diamond icon on a button", "CloseBtn", AwakeAs<Main::FUIDiamondIcon>(), false},
        {"gold icon on a button", "CloseBtn", AwakeAs<Main::FUIGoldIcon>(), false},
        {"mark on a button", "CloseBtn", AwakeAs<Main::FUIMark>(), false},
        {"bubble holder on a button", "CloseBtn", AwakeAs<Main::FUIADbubbleCom>(), false},
        {"bubble on a button", "CloseBtn", AwakeAs<Main::FUIADbubble>(), false},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto go = UIPackage::CreateObject("Main", c.object);
        ASSERT_NE(go, nullptr);
        if (c.raises) {
            EXPECT_THROW(c.awake(go), InvalidCastError);
        } else {
            EXPECT_NO_THROW(c.awake(go));
        }
    }
    // The piggy flag is a button without a state controller.
    auto flag = FUI::Create<Main::FUIPiggyBtnFlag>(Main::FUIPiggyBtnFlag::CreateGObject());
    EXPECT_EQ(flag->self->GetController("button"), nullptr);
    EXPECT_NE(flag->n6, nullptr);
}

struct FaultCase {
    const char* label;
    const char* from;  // text of the shipped layout
    const char* to;    // replaced by
};

// A child of the wrong kind stops the binding of its holder at that field.
TEST_F(MainWindowNeeds, AChildOfTheWrongKindStopsTheBindingThere) {
    const FaultCase debugInput = {"debug input as a text field", R"(name="gmText" kind="input")",
                                  R"(name="gmText" kind="text")"};
    const FaultCase upgradeBar = {"upgrade bar as a plain component",
                                  R"(name="upBar" kind="progress" component="BuildingProgressBar")",
                                  R"(name="upBar" kind="component" component="Mark2")"};
    auto loadWith = [&](const FaultCase& fault) {
        platform::uikit::UIRuntime::Reset();
        std::string text = ShippedText();
        auto at = text.find(fault.from);
        ASSERT_NE(at, std::string::npos) << fault.label;
        text.replace(at, std::string(fault.from).size(), fault.to);
        ASSERT_NE(UIPackage::AddPackage(text), nullptr);
    };

    loadWith(debugInput);
    auto ui = std::make_shared<Main::FUIMainUI>();
    EXPECT_THROW(ui->Awake(Main::FUIMainUI::CreateGObject()), InvalidCastError);
    EXPECT_NE(ui->gmBtn, nullptr);
    EXPECT_EQ(ui->gmText, nullptr);
    EXPECT_EQ(ui->arrowAni, nullptr);

    FUI::children.clear();
    loadWith(upgradeBar);
    auto build = std::make_shared<Main::FUIBuildUpdate>();
    EXPECT_THROW(build->Awake(Main::FUIBuildUpdate::CreateGObject()), InvalidCastError);
    EXPECT_NE(build->ctrl, nullptr);
    EXPECT_NE(build->n53, nullptr);
    EXPECT_EQ(build->upBar, nullptr);
    EXPECT_EQ(build->reformBtn, nullptr);
    EXPECT_EQ(build->closeBtn, nullptr);
    EXPECT_EQ(build->t2, nullptr);
}

}  // namespace
}  // namespace diceboard::views::testing
