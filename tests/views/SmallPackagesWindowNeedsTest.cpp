#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ViewCatalogue.h"
#include "ViewsFixture.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/InvalidCastError.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIPackage.h"
#include "views/AttackEffect/FUIAttack.h"
#include "views/AttackEffect/FUIBuild.h"
#include "views/Gameroom/FUIGameroom_bg.h"
#include "views/Gameroom/FUIStart.h"
#include "views/Guide/FUIGuide.h"
#include "views/Slot/FUISlot.h"
#include "views/Wheel/FUIWheel.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::InvalidCastError;
using platform::uikit::UIAnimationLoader;
using platform::uikit::UIComponent;
using platform::uikit::UIImage;
using platform::uikit::UILoader;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;

// The packages the board turn and the tutorial load on demand (DiceAni at start-up).
class SmallPackages : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped({"AttackEffect", "DiceAni", "Gameroom", "GetShield", "Guide", "Slot", "Thief",
                     "Wheel"});
    }

    static std::shared_ptr<UIComponent> Make(const char* package, const char* component) {
        auto go = UIPackage::CreateObject(package, component);
        return go ? go->asCom() : nullptr;
    }

    // A descendant by a dotted path of child names ("" is the component itself).
    static std::shared_ptr<UIObject> Find(const std::shared_ptr<UIComponent>& com,
                                          std::string_view path) {
        std::shared_ptr<UIObject> at = com;
        while (!path.empty() && at != nullptr) {
            auto dot = path.find('.');
            auto name = path.substr(0, dot);
            auto holder = at->TryAs<UIComponent>();
            at = holder ? holder->GetChild(name) : nullptr;
            path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        }
        return at;
    }

    static std::set<std::string> RegistryNames() {
        std::set<std::string> names;
        for (const auto& [name, view] : FUI::children) {
            names.insert(name);
        }
        return names;
    }
};

struct PagesCase {
    const char* package;
    const char* component;
    const char* controller;
    int pages;  // at least
};

// The pages the windows select, each starting on page 0 (the page a window resets to).
TEST_F(SmallPackages, ControllersHaveThePagesTheWindowsSelect) {
    const PagesCase cases[] = {
        {"DiceAni", "DiceAni0", "ctrl", 6},  // face - 1
        {"DiceAni", "DiceAni1", "ctrl", 6},
        {"Gameroom", "Start", "ctrl", 2},   // ready, needle started
        {"Wheel", "WheelCom", "ctrl", 2},   // playing, result shown
        {"Wheel", "BetTable1", "ctrl", 3},  // no stake, either stake button
        {"Wheel", "BetTable2", "ctrl", 3},
        {"AttackEffect", "Attack", "ctrl", 4},  // choosing, blocked, hit, won
        {"Thief", "Thief", "ctrl", 3},          // page 1 boxes open, 2 done
        {"Guide", "GuideTips", "ctrl", 2},      // bubble above, below the finger
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + "/" + c.component + "." + c.controller);
        auto com = Make(c.package, c.component);
        ASSERT_NE(com, nullptr);
        auto ctrl = com->GetController(c.controller);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_GE(ctrl->pageCount(), c.pages);
        EXPECT_EQ(ctrl->selectedIndex(), 0);
    }
}

struct LabelCase {
    const char* package;
    const char* component;
    const char* transition;
    const char* label;  // nullptr: the transition is only played
};

// The transitions the windows play, with the labels whose values they set.
TEST_F(SmallPackages, TransitionsHaveTheLabelsTheWindowsSet) {
    const LabelCase cases[] = {
        {"AttackEffect", "Hit", "hammerAni2", "tagPos"},  // the hammer flies to the target
        {"AttackEffect", "Hit", "hammerAni", nullptr},    // stopped on a target tap
        {"AttackEffect", "Build", "choiceAni", nullptr},
        {"Thief", "Thief", "moneyFlyAni", "startPos"},  // from the gold burst
        {"Thief", "Thief", "moneyFlyAni", "endPos"},    // to the top bar's money icon
        {"Wheel", "WheelCom", "resultFlagAni", nullptr},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + "/" + c.component + "." + c.transition);
        auto com = Make(c.package, c.component);
        ASSERT_NE(com, nullptr);
        auto t = com->GetTransition(c.transition);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->totalDuration(), 0);  // a completion callback is reached after playing
        if (c.label != nullptr) {
            EXPECT_TRUE(t->HasLabel(c.label));
        }
    }
    // The hammer waits swinging until a target is tapped.
    EXPECT_TRUE(Make("AttackEffect", "Hit")->GetTransition("hammerAni")->autoPlay());
}

struct AnimationCase {
    const char* package;
    const char* component;
    std::string loader;  // dotted path from the component
    const char* animation;
    std::vector<std::string> events;  // in time order
};

// The skeletal animations the windows start, with the events they hook.
TEST_F(SmallPackages, AnimationLoadersHaveTheAnimationsAndEventsTheWindowsHook) {
    std::vector<AnimationCase> cases = {
        {"GetShield", "GetShield", "shieldAni", "animation", {}},
        {"Slot", "SlotCom", "starlight", "animation", {}},
        {"AttackEffect", "Attack", "hitProp.attackAni", "animation", {"Shield", "boom1"}},
        {"AttackEffect", "Attack", "goldAni", "animation", {}},
        {"AttackEffect", "Attack", "ackFaill", "animation", {}},
        {"Thief", "Thief", "stealEffect.goldAni", "animation", {}},
        {"Guide", "Guide", "fingerFlag.fingerFlag", "animation", {}},
    };
    // The boxes shake while closed and emit "play" while opening.
    for (const char* box : {"box01", "box02", "box03", "box04"}) {
        std::string path = std::string("stealEffect.") + box;
        cases.push_back({"Thief", "Thief", path, "shake", {}});
        cases.push_back({"Thief", "Thief", path, "open", {"play"}});
    }
    // Both dice variants roll every face with "animation".
    for (const char* variant : {"DiceAni0", "DiceAni1"}) {
        for (int face = 0; face < 6; ++face) {
            cases.push_back({"DiceAni", variant, fmt::format("ani{}", face), "animation", {}});
        }
    }
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + "/" + c.component + "." + c.loader + " " +
                     c.animation);
        auto com = Make(c.package, c.component);
        ASSERT_NE(com, nullptr);
        auto object = Find(com, c.loader);
        ASSERT_NE(object, nullptr);
        auto loader = object->TryAs<UIAnimationLoader>();
        ASSERT_NE(loader, nullptr);
        auto data = loader->skeletonData();
        ASSERT_NE(data, nullptr);
        const auto* animation = data->FindAnimation(c.animation);
        ASSERT_NE(animation, nullptr);
        EXPECT_GT(animation->duration, 0);  // its completion comes
        std::vector<std::string> events;
        for (const auto& e : animation->events) {
            EXPECT_LE(e.time, animation->duration);
            events.push_back(e.name);
        }
        EXPECT_EQ(events, c.events);
    }
}

// Every picture and skeleton that a layout of these packages names is in its package.
TEST_F(SmallPackages, EveryPictureAndSkeletonTheLayoutsNameExists) {
    const std::set<std::string> packages = {"AttackEffect", "DiceAni", "Gameroom", "GetShield",
                                            "Guide",        "Slot",    "Thief",    "Wheel"};
    int checked = 0;
    std::function<void(const std::shared_ptr<UIObject>&, const std::string&)> walk =
        [&](const std::shared_ptr<UIObject>& object, const std::string& path) {
            SCOPED_TRACE(path);
            if (auto image = object->TryAs<UIImage>()) {
                EXPECT_NE(image->texture, nullptr);
                ++checked;
            } else if (auto anim = object->TryAs<UIAnimationLoader>()) {
                EXPECT_NE(anim->skeletonData(), nullptr) << anim->url();
                if (anim->skeletonData() && !anim->animationName().empty()) {
                    EXPECT_NE(anim->skeletonData()->FindAnimation(anim->animationName()), nullptr);
                }
                ++checked;
            } else if (auto loader = object->TryAs<UILoader>(); loader && !loader->url().empty()) {
                EXPECT_NE(loader->texture(), nullptr) << loader->url();
                ++checked;
            } else if (auto com = object->TryAs<UIComponent>()) {
                for (const auto& child : com->children()) {
                    walk(child, path + "." + child->name);
                }
            }
        };
    for (const ViewProbe& probe : ViewCatalogue()) {
        if (packages.count(probe.package) != 0) {
            walk(UIPackage::CreateObject(probe.package, probe.component),
                 probe.package + "/" + probe.component);
        }
    }
    EXPECT_GT(checked, 0);
}

// Every symbol of the sample reel strips has its picture "SlotItem_NN".
TEST_F(SmallPackages, SlotHasAPictureForEverySymbolOfTheStrips) {
    const auto csv = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / ".." / ".." / ".." /
                     "assets-src" / "DB" / "TigerListDB.csv";
    std::ifstream in(csv);
    ASSERT_TRUE(in) << csv;
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    std::vector<std::string> header;
    {
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            header.push_back(cell);
        }
    }
    std::set<int> symbols;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::stringstream cells(line);
        std::size_t column = 0;
        for (std::string cell; std::getline(cells, cell, ','); ++column) {
            if (column < header.size() && header[column].rfind("list_", 0) == 0 && !cell.empty()) {
                symbols.insert(std::stoi(cell));
            }
        }
    }
    ASSERT_FALSE(symbols.empty());
    for (int symbol : symbols) {
        SCOPED_TRACE(symbol);
        auto icon = std::make_shared<UILoader>();
        icon->set_url(fmt::format("ui://Slot/SlotItem_{:02}", symbol));
        ASSERT_NE(icon->texture(), nullptr);
        EXPECT_EQ(icon->texture()->width, 101);
        EXPECT_EQ(icon->texture()->height, 101);
    }
}

// The slot machine's piece finds the reels in the registry by their child names.
TEST_F(SmallPackages, SlotReelsAreFoundByTheirNamesAndTheJackpotTextIsBoundTwiceToTheFirst) {
    auto slot = FUI::Create<Slot::FUISlot>(Slot::FUISlot::CreateGObject());
    auto machine = slot->viewNode->slotMachine;
    ASSERT_NE(machine, nullptr);
    const std::shared_ptr<Slot::FUIBelt> reels[] = {machine->Belt01, machine->Belt02,
                                                    machine->Belt03};
    for (int i = 0; i < 3; ++i) {
        std::string name = fmt::format("Belt{:02}", i + 1);
        SCOPED_TRACE(name);
        auto found = FUI::Get<Slot::FUIBelt>(name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, reels[i]);
        EXPECT_EQ(found->NodeGO, machine->self->GetChild(name));
        ASSERT_NE(found->gridNode, nullptr);
        EXPECT_NE(found->gridNode->Grid07, nullptr);
    }
    // The strips share one name: the first reel's strip keeps it.
    EXPECT_EQ(FUI::Get<Slot::FUIGridList>("gridNode"), machine->Belt01->gridNode);
    EXPECT_EQ(FUI::Get<Slot::FUISlotMachine>("slotMachine"), machine);
    EXPECT_EQ(FUI::Get<Slot::FUISlotCom>("viewNode"), slot->viewNode);

    // Two children carry "jackpotText"; both fields hold the first.
    ASSERT_NE(machine->jackpotText, nullptr);
    EXPECT_EQ(machine->jackpotText_2, machine->jackpotText);
    std::vector<std::shared_ptr<UIObject>> named;
    for (const auto& child : machine->self->children()) {
        if (child->name == "jackpotText") {
            named.push_back(child);
        }
    }
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(machine->jackpotText, named[0]);
    EXPECT_NE(machine->jackpotText_2, named[1]);
    // The star light is a skeletal animation, the strip's icons are pictures.
    EXPECT_NE(slot->viewNode->starlight->TryAs<UIAnimationLoader>(), nullptr);
    EXPECT_EQ(machine->Belt02->gridNode->Grid01->kind(), platform::uikit::ObjectKind::Loader);

    slot->Dispose();
    EXPECT_EQ(FUI::Get<Slot::FUIBelt>("Belt01"), nullptr);
}

TEST_F(SmallPackages, AttackTargetButtonsAreBoundInDisplayOrder) {
    auto attack = FUI::Create<AttackEffect::FUIAttack>(AttackEffect::FUIAttack::CreateGObject());
    auto build = attack->buildCom;
    ASSERT_NE(build, nullptr);
    const std::pair<const char*, std::shared_ptr<AttackEffect::FUIchoiceBtn>> targets[] = {
        {"choiceBtn2", build->choiceBtn2},
        {"choiceBtn3", build->choiceBtn3},
        {"choiceBtn1", build->choiceBtn1},
        {"choiceBtn5", build->choiceBtn5},
        {"choiceBtn4", build->choiceBtn4}};
    std::set<std::shared_ptr<UIObject>> objects;
    for (int i = 0; i < 5; ++i) {
        const auto& [name, view] = targets[i];
        SCOPED_TRACE(name);
        ASSERT_NE(view, nullptr);
        // Display order: after the building picture, in the order of the fields.
        EXPECT_EQ(view->NodeGO, build->self->GetChildAt(i + 1));
        EXPECT_EQ(view->NodeGO->name, name);
        EXPECT_EQ(FUI::Get<AttackEffect::FUIchoiceBtn>(name), view);
        objects.insert(view->NodeGO);
    }
    EXPECT_EQ(objects.size(), 5u);
}

TEST_F(SmallPackages, GameroomStartBindsItsTwoControllersInOrder) {
    auto start = FUI::Create<Gameroom::FUIStart>(Gameroom::FUIStart::CreateGObject());
    ASSERT_EQ(start->self->controllers().size(), 2u);
    EXPECT_EQ(start->button, start->self->GetControllerAt(0));
    EXPECT_EQ(start->ctrl, start->self->GetControllerAt(1));
    EXPECT_EQ(start->button->name, "button");
    EXPECT_EQ(start->ctrl->name, "ctrl");
    // The page switch of the needle is not the button's own state.
    start->ctrl->set_selectedIndex(1);
    EXPECT_EQ(start->button->selectedIndex(), 0);
}

TEST_F(SmallPackages, DialBindsItsSevenPicturesInDisplayOrder) {
    auto dial = FUI::Create<Gameroom::FUIGameroom_bg>(Gameroom::FUIGameroom_bg::CreateGObject());
    const std::shared_ptr<UIImage> pictures[] = {dial->n7, dial->n1, dial->n2, dial->n3,
                                                 dial->n4, dial->n5, dial->n6};
    ASSERT_EQ(dial->self->numChildren(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(pictures[i], nullptr);
        EXPECT_EQ(pictures[i], dial->self->GetChildAt(i));
    }
}

TEST_F(SmallPackages, TurntableStakeButtonsSelectTheirTablesPagesAndTheFirstN12IsRecorded) {
    auto wheel = FUI::Create<Wheel::FUIWheel>(Wheel::FUIWheel::CreateGObject());
    auto page = wheel->viewNode;
    ASSERT_NE(page, nullptr);
    auto table1 = page->betTable01;
    auto table2 = page->betTable02;
    // betTable02 is bound first: its "n12" keeps the registry entry.
    EXPECT_EQ(FUI::Get<Wheel::FUIStakeBtn3>("n12"), table2->n12);
    EXPECT_THROW(FUI::Get<Wheel::FUIStakeBtn2>("n12"), InvalidCastError);
    ASSERT_NE(table1->n12, nullptr);
    EXPECT_EQ(table1->n12->NodeGO, table1->self->GetChild("n12"));
    EXPECT_NE(table1->n12->NodeGO, table2->n12->NodeGO);

    // Each stake button selects its page of its own table's ctrl.
    struct Tap {
        std::shared_ptr<UIObject> button;
        int table1Page;
        int table2Page;
    };
    const Tap taps[] = {{table1->n11->self, 1, 0},
                        {table1->n12->self, 2, 0},
                        {table2->n13->self, 2, 2},
                        {table2->n12->self, 2, 1}};
    EXPECT_EQ(table1->ctrl->selectedIndex(), 0);
    EXPECT_EQ(table2->ctrl->selectedIndex(), 0);
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.button->name);
        tap.button->DispatchEvent("onClick");
        EXPECT_EQ(table1->ctrl->selectedIndex(), tap.table1Page);
        EXPECT_EQ(table2->ctrl->selectedIndex(), tap.table2Page);
    }
    EXPECT_TRUE(table2->n12->self->selected());
    EXPECT_FALSE(table2->n13->self->selected());
}

// The overlay's nested views are recorded mask, guideTips, fingerFlag, then the overlay: a
// binding that fails at one place has recorded exactly what came before it.
TEST_F(SmallPackages, GuideRecordsItsNestedViewsInBindingOrderBeforeTheOverlay) {
    struct BreakCase {
        const char* holder;  // dotted path of the component whose child is replaced
        const char* child;   // replaced by a picture of that name
        std::set<std::string> recorded;
    };
    const BreakCase cases[] = {
        {"mask", "areaNode", {}},  // a picture where a shape belongs
        {"mask", "bg", {}},
        {"fingerFlag", "guideTips", {"mask"}},
        {"fingerFlag.guideTips", "descText", {"mask"}},
        {"", "clickArea", {"mask", "guideTips", "fingerFlag"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(std::string(c.holder) + "." + c.child);
        FUI::children.clear();
        auto go = Guide::FUIGuide::CreateGObject();
        ASSERT_NE(go, nullptr);
        auto holder = Find(go->asCom(), c.holder)->asCom();
        auto original = holder->GetChild(c.child);
        ASSERT_NE(original, nullptr);
        int index = holder->GetChildIndex(original);
        holder->RemoveChildAt(index, true);
        auto picture = std::make_shared<UIImage>();
        picture->name = c.child;
        holder->AddChildAt(picture, index);
        EXPECT_THROW(FUI::Create<Guide::FUIGuide>(go), InvalidCastError);
        EXPECT_EQ(RegistryNames(), c.recorded);
    }

    FUI::children.clear();
    auto guide = FUI::Create<Guide::FUIGuide>(Guide::FUIGuide::CreateGObject());
    EXPECT_EQ(RegistryNames(), (std::set<std::string>{"", "mask", "guideTips", "fingerFlag"}));
    EXPECT_EQ(FUI::Get<Guide::FUIGuideMask>("mask"), guide->mask);
    EXPECT_EQ(FUI::Get<Guide::FUIGuideTips>("guideTips"), guide->fingerFlag->guideTips);
    EXPECT_EQ(FUI::Get<Guide::FUIGuide>(""), guide);

    // Within the finger, the bubble is recorded before the finger: a finger whose own object
    // is named "guideTips" leaves that entry to the bubble.
    FUI::children.clear();
    auto fingerGo = Guide::FUIfiger::CreateGObject();
    fingerGo->name = "guideTips";
    auto finger = FUI::Create<Guide::FUIfiger>(fingerGo);
    EXPECT_EQ(FUI::Get<Guide::FUIGuideTips>("guideTips"), finger->guideTips);
}

TEST_F(SmallPackages, GuideReleasesMaskThenFingerWithItsBubbleBeforeTheOverlay) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto guide = FUI::Create<Guide::FUIGuide>(Guide::FUIGuide::CreateGObject());
    Record(guide, "Guide", log);
    Record(guide->mask, "mask", log);
    Record(guide->fingerFlag, "fingerFlag", log);
    Record(guide->fingerFlag->guideTips, "guideTips", log);
    auto finger = guide->fingerFlag;
    guide->Dispose();
    EXPECT_EQ(*log, (std::vector<std::string>{"mask", "guideTips", "fingerFlag", "Guide"}));
    EXPECT_EQ(guide->mask, nullptr);
    EXPECT_EQ(guide->fingerFlag, nullptr);
    EXPECT_EQ(guide->clickArea, nullptr);
    EXPECT_EQ(finger->guideTips, nullptr);
    EXPECT_TRUE(FUI::children.empty());
}

// "fingerFlag" names the nested finger view in the overlay and the animation inside it.
TEST_F(SmallPackages, FingerFlagIsTheFingerViewAndInsideItTheAnimation) {
    auto guide = FUI::Create<Guide::FUIGuide>(Guide::FUIGuide::CreateGObject());
    auto finger = guide->fingerFlag;
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->NodeGO, guide->self->GetChild("fingerFlag"));
    EXPECT_EQ(finger->NodeGO->resourceName(), "figer");
    ASSERT_NE(finger->fingerFlag, nullptr);
    EXPECT_EQ(finger->fingerFlag, finger->self->GetChild("fingerFlag"));
    EXPECT_NE(finger->fingerFlag, finger->NodeGO);
    EXPECT_EQ(FUI::Get<Guide::FUIfiger>("fingerFlag"), finger);
    // A second overlay binds its own finger; the registry keeps the first one.
    auto second = FUI::Create<Guide::FUIGuide>(Guide::FUIGuide::CreateGObject());
    EXPECT_NE(second->fingerFlag, finger);
    EXPECT_NE(second->fingerFlag->fingerFlag, finger->fingerFlag);
    EXPECT_EQ(FUI::Get<Guide::FUIfiger>("fingerFlag"), finger);
    EXPECT_EQ(FUI::Get<Guide::FUIGuideMask>("mask"), guide->mask);
}

}  // namespace
}  // namespace diceboard::views::testing
