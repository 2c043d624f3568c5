#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ViewCatalogue.h"
#include "ViewsFixture.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIComponent.h"
#include "views/Common/FUIBox.h"
#include "views/FUIPackage.h"

namespace diceboard::views::testing {
namespace {

using platform::uikit::Controller;
using platform::uikit::ObjectKind;
using platform::uikit::ObjectKindName;
using platform::uikit::Transition;
using platform::uikit::UIComponent;

// The bindings every view must have, one file per package (bindings/<Package>.txt), one line
// per class in the package's item order: "Package.Component|root kind|fields after self",
// each field "name:kind" with kind c (controller), t (transition), >Comp (nested view of
// Comp) or a layout kind name. Lines starting with '#' are comments.
std::vector<std::string> ExpectedBindings(const std::string& package) {
    std::ifstream in(std::filesystem::path(DICEBOARD_TEST_BINDINGS_DIR) / (package + ".txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Describe(const ViewProbe& probe, FUI& view) {
    std::ostringstream o;
    o << probe.package << "." << probe.component << "|" << probe.rootKind << "|";
    bool first = true;
    for (const FieldValue& f : probe.fields(view)) {
        if (f.kind == "self") {
            continue;
        }
        o << (first ? "" : " ") << f.name << ":";
        first = false;
        if (f.kind == "controller") {
            o << "c";
        } else if (f.kind == "transition") {
            o << "t";
        } else {
            o << f.kind;
        }
    }
    return o.str();
}

class PackageViews : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped(ShippedPackages());
    }
};

// The layouts and the generated classes give exactly the bindings of the package's file,
// class by class and in the package's item order.
TEST_F(PackageViews, EveryViewBindsTheNamesKindsAndOrderOfItsComponent) {
    std::map<std::string, std::vector<std::string>> built;
    for (const ViewProbe& probe : ViewCatalogue()) {
        std::shared_ptr<FUI> view = probe.create();
        ASSERT_NE(view, nullptr);
        built[probe.package].push_back(Describe(probe, *view));
        view->Dispose();
    }
    for (const std::string& package : ShippedPackages()) {
        SCOPED_TRACE(package);
        EXPECT_EQ(built[package], ExpectedBindings(package));
    }
}

struct RootKinds {
    const char* package;
    int components;
    int buttons;
    int progressBars;
};

// How many view classes of each root kind a package has.
TEST_F(PackageViews, PackagesHaveTheirCountsOfRootKinds) {
    const RootKinds cases[] = {
        {"Common", 40, 19, 3},
        {"Cash", 17, 12, 2},
        {"ENAddition", 50, 60, 13},
        {"Main", 60, 44, 1},
    };
    std::map<std::string, std::map<std::string, int>> roots;
    for (const ViewProbe& probe : ViewCatalogue()) {
        ++roots[probe.package][probe.rootKind];
    }
    for (const RootKinds& c : cases) {
        SCOPED_TRACE(c.package);
        std::map<std::string, int> expected{{"component", c.components}};
        if (c.buttons > 0) {
            expected["button"] = c.buttons;
        }
        if (c.progressBars > 0) {
            expected["progress"] = c.progressBars;
        }
        EXPECT_EQ(roots[c.package], expected);
    }
}

// Every view built from its own package: no field is empty, every field holds the first
// object of its name with the kind its class declares, and nested views wrap the child.
TEST_F(PackageViews, EveryFieldOfEveryViewIsBoundToItsObject) {
    for (const ViewProbe& probe : ViewCatalogue()) {
        SCOPED_TRACE(probe.package + "." + probe.component);
        FUI::children.clear();
        std::shared_ptr<FUI> view = probe.create();
        ASSERT_NE(view->NodeGO, nullptr);
        EXPECT_EQ(view->NodeGO->resourceURL(), "ui://" + probe.package + "/" + probe.component);
        auto fields = probe.fields(*view);
        ASSERT_FALSE(fields.empty());
        ASSERT_EQ(fields[0].object, view->NodeGO);
        EXPECT_EQ(ObjectKindName(view->NodeGO->kind()), probe.rootKind);
        auto com = view->NodeGO->TryAs<UIComponent>();
        ASSERT_NE(com, nullptr);
        for (const FieldValue& f : fields) {
            SCOPED_TRACE(f.name);
            ASSERT_NE(f.value, nullptr);
            if (f.kind == "self") {
                continue;
            }
            if (f.kind == "controller") {
                EXPECT_EQ(f.value, com->GetController(f.lookup));
            } else if (f.kind == "transition") {
                EXPECT_EQ(f.value, com->GetTransition(f.lookup));
            } else if (f.kind[0] == '>') {
                ASSERT_NE(f.view, nullptr);
                EXPECT_EQ(f.view->NodeGO, com->GetChild(f.lookup));
                EXPECT_EQ(f.view->NodeGO->resourceName(), f.kind.substr(1));
                EXPECT_EQ(f.view->layer, LayerEnum::None);
            } else {
                ASSERT_NE(f.object, nullptr);
                EXPECT_EQ(f.object, com->GetChild(f.lookup));
                EXPECT_EQ(ObjectKindName(f.object->kind()), f.kind);
            }
        }
        view->Dispose();
        for (const FieldValue& f : probe.fields(*view)) {
            EXPECT_EQ(f.value, nullptr) << f.name << " after Dispose";
        }
        EXPECT_TRUE(FUI::children.empty());
    }
}

// The address table: a constant per package of the game (also those without a layout here)
// and one per component that has a view class.
TEST_F(PackageViews, PackageTableNamesEveryPackageAndComponentAddress) {
    EXPECT_EQ(FUIPackage::AttackEffect, "AttackEffect");
    EXPECT_EQ(FUIPackage::Icon, "Icon");
    EXPECT_EQ(FUIPackage::Sound, "Sound");
    EXPECT_EQ(FUIPackage::Wheel, "Wheel");
    EXPECT_EQ(FUIPackage::Common, "Common");
    EXPECT_EQ(FUIPackage::Common_Box, "ui://Common/Box");
    EXPECT_EQ(FUIPackage::Common_vidioRedBtn, "ui://Common/vidioRedBtn");
    EXPECT_EQ(FUIPackage::Login_ServComboBox_item, "ui://Login/ServComboBox_item");
    EXPECT_EQ(FUIPackage::MapPassing_Passing, "ui://MapPassing/Passing");
    EXPECT_EQ(FUIPackage::Policy_Button66, "ui://Policy/Button66");
    EXPECT_EQ(FUIPackage::Diversion_TimeBtn, "ui://Diversion/TimeBtn");
    EXPECT_EQ(Common::FUIBox::UIPackageName, FUIPackage::Common);
    EXPECT_EQ(std::string("ui://Common/") + std::string(Common::FUIBox::UIResName),
              FUIPackage::Common_Box);
}

}  // namespace
}  // namespace diceboard::views::testing
