/*
 * Checks how the view generator turns a package layout into a model and then into generated text.
 * Layouts are inline XML strings. Parameterized cases feed broken ones to LoadPackageModel and
 * expect a ViewgenError, while the plain tests load valid ones and inspect the views, fields and
 * addresses of the model. Two of those tests also pass the model on to GeneratePackageTable, and
 * one to GenerateCatalogue, searching the text they return.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Generator.h"
#include "ViewModel.h"

namespace diceboard::viewgen {
namespace {

std::string Layout(const std::string& components) {
    return "<package name=\"Pkg\">" + components + "</package>";
}

// One layout that must be refused. The case passes only if both the component and the detail turn
// up in the error message.
struct RefusedCase {
    const char* what;
    std::string layout;
    const char* component;  // named in the message
    const char* detail;     // also in the message
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RefusedCase. Without it a failing case would be reported as a dump of the raw bytes of the
// struct.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.what;
}

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Layouts that cannot give views stop the generator with the file and the component.
TEST_P(Refused, NamesTheFileAndTheComponent) {
    const RefusedCase& c = GetParam();
    try {
        // If the load succeeds, FAIL records the failure and returns from the test body. An
        // exception other than ViewgenError is not caught below and fails the case too.
        LoadPackageModel(c.layout, "ui/Pkg/Pkg_fui.bytes");
        FAIL() << "accepted: " << c.what;
    } catch (const ViewgenError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("ui/Pkg/Pkg_fui.bytes"), std::string::npos) << message;
        // The quotes around the name make the match exact. A bare "A" could be found in almost any
        // message, but component "A" appears only when that component is blamed.
        EXPECT_NE(message.find(std::string("component \"") + c.component + "\""), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
}

// Where a layout holds several components, the expected name shows which one takes the blame. In
// the first case A is valid and B holds the sprite child, so B must be named. In the nesting cycle
// A contains B and B contains A, and the message must name B, whose child leads back to the start.
INSTANTIATE_TEST_SUITE_P(
    Viewgen, Refused,
    ::testing::Values(
        RefusedCase{"unknown child kind",
                    Layout(R"(<component name="A"/><component name="B">)"
                           R"(<child name="x" kind="sprite"/></component>)"),
                    "B", "unknown kind \"sprite\""},
        RefusedCase{"nested component that does not exist",
                    Layout(R"(<component name="A"><child name="x" kind="component" )"
                           R"(component="Missing"/></component>)"),
                    "A", "Missing"},
        RefusedCase{"nested component of this package by address that does not exist",
                    Layout(R"(<component name="A"><child name="x" kind="button" )"
                           R"(component="ui://Pkg/Missing"/></component>)"),
                    "A", "Missing"},
        RefusedCase{"child name that is no identifier",
                    Layout(R"(<component name="A"><child name="my-name" kind="image"/>)"
                           R"(</component>)"),
                    "A", "my-name"},
        RefusedCase{"child name that is a keyword",
                    Layout(R"(<component name="A"><child name="class" kind="image"/>)"
                           R"(</component>)"),
                    "A", "\"class\""},
        RefusedCase{"unnamed child",
                    Layout(R"(<component name="A"><child kind="image"/></component>)"), "A",
                    "identifier"},
        RefusedCase{"component name that gives no class name",
                    Layout(R"(<component name="Bad Name"/>)"), "Bad Name", "FUIBad Name"},
        RefusedCase{"controller name clashing with the view base",
                    Layout(R"(<component name="A"><controller name="layer" pageCount="2"/>)"
                           R"(</component>)"),
                    "A", "layer"},
        RefusedCase{"controller and transition of one name",
                    Layout(R"(<component name="A"><controller name="t0" pageCount="1"/>)"
                           R"(<transition name="t0"/></component>)"),
                    "A", "t0"},
        RefusedCase{"repeated name whose first child is of another kind",
                    Layout(R"(<component name="A"><child name="x" kind="image"/>)"
                           R"(<child name="x" kind="text"/></component>)"),
                    "A", "\"x\""},
        RefusedCase{"a suffixed field that is also a child's own name",
                    Layout(R"(<component name="A"><child name="x" kind="image"/>)"
                           R"(<child name="x_2" kind="image"/><child name="x" kind="image"/>)"
                           R"(</component>)"),
                    "A", "x_2"},
        RefusedCase{"component declared twice",
                    Layout(R"(<component name="A"/><component name="B"/><component name="A"/>)"),
                    "A", "declared twice"},
        RefusedCase{"child without a kind",
                    Layout(R"(<component name="A"/><component name="B"><child name="x"/>)"
                           R"(</component>)"),
                    "B", "missing attribute kind"},
        RefusedCase{"nested instance of a component that has no view class",
                    Layout(R"(<component name="A"><child name="row" kind="component" )"
                           R"(component="Row"/></component><component name="Row" view="false"/>)"),
                    "A", "no view class"},
        RefusedCase{"nesting cycle",
                    Layout(R"(<component name="A"><child name="b" kind="component" )"
                           R"(component="B"/></component><component name="B">)"
                           R"(<child name="a" kind="component" component="A"/></component>)"),
                    "B", "cycle"}));

// Covers the choice between a plain child and a nested view, which depends on the package in the
// address, and the rule that a branch variant adds no view.
TEST(Viewgen, ChildrenOfOtherPackagesAreBoundAsPlainChildrenAndBranchesGiveNoClass) {
    PackageModel model = LoadPackageModel(
        Layout(R"(<component name="A"><controller name="ctrl" pageCount="2"/>)"
               R"(<child name="close" kind="button" component="ui://Common/CloseBtn"/>)"
               R"(<child name="own" kind="button" component="ui://Pkg/B"/>)"
               R"(<child name="txt" kind="richtext"/><transition name="t0"/></component>)"
               R"(<component name="B" kind="button"/><component name="B" kind="button" )"
               R"(branch="safe"/>)"),
        "Pkg_fui.bytes");
    // The layout has three component elements, A, B and B with branch="safe", and the last must
    // neither add a view nor be refused as declared twice.
    ASSERT_EQ(model.views.size(), 2u);
    const ViewModel& a = model.views[0];
    // The fields come as the controller first, then the three children in layout order, then the
    // transition, which makes 1 + 3 + 1 = 5.
    ASSERT_EQ(a.fields.size(), 5u);
    EXPECT_EQ(a.fields[0].kind, FieldKind::Controller);
    // CloseBtn lives in the package Common, so the field is an ordinary child that keeps only its
    // button kind.
    EXPECT_EQ(a.fields[1].kind, FieldKind::Child);
    EXPECT_EQ(a.fields[1].objectKind, platform::uikit::ObjectKind::Button);
    EXPECT_EQ(a.fields[2].kind, FieldKind::NestedView);
    EXPECT_EQ(a.fields[2].nestedComponent, "B");
    EXPECT_EQ(a.fields[3].objectKind, platform::uikit::ObjectKind::RichText);
    EXPECT_EQ(a.fields[4].kind, FieldKind::Transition);
}

// An item marked view="false" gets its address constant, in item order, and no class; it
// may still be a list's item.
TEST(Viewgen, AComponentWithoutViewGivesOnlyItsAddress) {
    // Row is used as the list's item although it has no view, which must not be refused. Its own
    // child refers to Bar, and Bar still gets a view. Off uses "0" where Row uses "false", and
    // both spellings switch the view off.
    PackageModel model = LoadPackageModel(
        R"(<package name="Pkg"><component name="Draw"><child name="list" kind="list" )"
        R"(item="Row"/></component><component name="Row" view="false"><child name="bar" )"
        R"(kind="progress" component="Bar"/></component><component name="Bar" kind="progress"/>)"
        R"(<component name="Off" view="0"/><component name="On" view="true"/></package>)",
        "Pkg_fui.bytes");
    std::vector<std::string> views;
    for (const ViewModel& v : model.views) {
        views.push_back(v.component);
    }
    // Row and Off are absent here but present in the addresses below, so the two lists have to be
    // filled independently.
    EXPECT_EQ(views, (std::vector<std::string>{"Draw", "Bar", "On"}));
    EXPECT_EQ(model.addresses, (std::vector<std::string>{"Draw", "Row", "Bar", "Off", "On"}));

    const std::string t = GeneratePackageTable({"Pkg"}, {model}).text;
    // For absent text find gives npos, the largest value of its type, so a comparison with
    // EXPECT_LT fails when its left side is missing. Row is the right side of the first
    // comparison, so its presence is asserted beforehand.
    auto at = [&](const char* s) { return t.find(s); };
    ASSERT_NE(at("Pkg_Row = \"ui://Pkg/Row\""), std::string::npos) << t;
    EXPECT_LT(at("Pkg_Draw = "), at("Pkg_Row = "));
    EXPECT_LT(at("Pkg_Row = "), at("Pkg_Bar = "));
    EXPECT_NE(at("Pkg_Off = \"ui://Pkg/Off\""), std::string::npos);
    EXPECT_EQ(GenerateCatalogue({model}, "views", "c.cpp").text.find("FUIRow"), std::string::npos);
}

TEST(Viewgen, PackageTableSortsPackagesAndKeepsItemOrder) {
    // Zed stands before Abc in the layout, so an alphabetical sort of the items would be noticed.
    PackageModel model =
        LoadPackageModel(R"(<package name="Login"><component name="Zed"/><component name="Abc"/>)"
                         R"(</package>)",
                         "Login_fui.bytes");
    // The package names are passed out of order and only Login has a model. The table must list
    // Icon, Login, Sound, with Login's addresses directly between Login and Sound.
    GeneratedFile table = GeneratePackageTable({"Sound", "Login", "Icon"}, {model});
    const std::string& t = table.text;
    auto at = [&](const char* s) { return t.find(s); };
    ASSERT_NE(at("Icon = \"Icon\""), std::string::npos);
    // The search strings include " = " so that "Login = " cannot match inside "Login_Zed = ".
    EXPECT_LT(at("Icon = "), at("Login = "));
    EXPECT_LT(at("Login = "), at("Login_Zed = \"ui://Login/Zed\""));
    EXPECT_LT(at("Login_Zed = "), at("Login_Abc = \"ui://Login/Abc\""));
    EXPECT_LT(at("Login_Abc = "), at("Sound = "));
    // Sound came without a model, so it gets its name constant but no address constants.
    EXPECT_EQ(at("Sound_"), std::string::npos);
}

}  // namespace
}  // namespace diceboard::viewgen
