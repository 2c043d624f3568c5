#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/uikit/PackageDescription.h"

namespace diceboard::platform::uikit {
namespace {

TEST(PackageDescription, ReadsComponentsControllersChildrenAndTransitionsInOrder) {
    PackageDescription p = PackageDescription::Parse(testing::kTestPackage);
    EXPECT_EQ(p.name, "Test");
    const ComponentDescription* window = p.FindComponent("Window");
    // The ASSERT checks come before a pointer is followed or a vector indexed, so a wrong parse
    // ends the test there instead of reading out of bounds.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->kind, ObjectKind::Component);
    EXPECT_EQ(window->width, 600);

    ASSERT_EQ(window->controllers.size(), 2u);
    EXPECT_EQ(window->controllers[0].name, "ctrl");
    EXPECT_EQ(window->controllers[0].pages, (std::vector<std::string>{"a", "b", "c"}));
    // A controller declared with a count alone still gets one page entry for each counted page.
    EXPECT_EQ(window->controllers[1].pages.size(), 2u);  // pageCount without names

    std::vector<std::string> names;
    for (const auto& c : window->children) {
        names.push_back(c.name);
    }
    // Child names may repeat: "title" stands at positions 1 and 3, and both entries are kept. The
    // indexes used below follow this list, so a child added to the test package in front of them
    // shifts them all.
    EXPECT_EQ(names, (std::vector<std::string>{"bg", "title", "closeBtn", "title", "okBtn", "bar",
                                               "icon", "ani", "list", "input", "combo", "panel"}));
    EXPECT_EQ(window->children[2].kind, ObjectKind::Button);
    EXPECT_EQ(window->children[2].component, "CloseBtn");
    // Position 3 is the second "title", which a lookup by name alone could not tell from the
    // first.
    EXPECT_EQ(window->children[3].kind, ObjectKind::RichText);
    EXPECT_EQ(window->children[4].relatedController, "tab");
    EXPECT_EQ(window->children[4].relatedPage, 1);
    EXPECT_EQ(window->children[8].listItem, "Item");
    EXPECT_EQ(window->children[8].lineGap, 10);

    ASSERT_EQ(window->transitions.size(), 2u);
    EXPECT_EQ(window->transitions[0].name, "showAni");
    EXPECT_DOUBLE_EQ(window->transitions[0].duration, 0.5);
    ASSERT_EQ(window->transitions[0].labels.size(), 3u);
    EXPECT_EQ(window->transitions[0].labels[2].name, "endPos");
    EXPECT_TRUE(window->transitions[1].autoPlay);
    EXPECT_EQ(window->transitions[1].autoPlayTimes, -1);

    const ComponentDescription* combo = p.FindComponent("Combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->items, (std::vector<std::string>{"One", "Two", "Three"}));
    ASSERT_EQ(p.skeletons.size(), 1u);
    EXPECT_EQ(p.skeletons[0].animations[0].events[1].name, "a123");
}

TEST(PackageDescription, BranchVersionIsPreferredAndDefaultIsTheFallback) {
    PackageDescription p = PackageDescription::Parse(testing::kTestPackage);
    EXPECT_EQ(*p.FindComponent("Brand")->children[0].text, "default");
    EXPECT_EQ(*p.FindComponent("Brand", "safe")->children[0].text, "safe");
    EXPECT_EQ(*p.FindComponent("Brand", "BR")->children[0].text, "default");
    // Window has no version for this branch, so both lookups return the very same description; the
    // comparison is between pointers, not contents.
    EXPECT_EQ(p.FindComponent("Window", "safe"), p.FindComponent("Window"));
    // An unknown name gives a null pointer rather than an exception.
    EXPECT_EQ(p.FindComponent("Nope"), nullptr);
}

TEST(PackageDescription, RefusesBrokenLayouts) {
    struct Case {
        const char* what;
        const char* xml;
    };
    // Each entry is a tiny package built around the one fault named in its first field. Some
    // faults lie in the values alone: a label at time 2 in a transition that lasts 1, or a nested
    // child of kind component that points at a button. The two large page counts differ: 100000000
    // fits a 32-bit int but exceeds the limit of 1000, while 99999999999 does not fit one at all.
    const Case cases[] = {
        {"not XML", "<package name='P'><component"},
        {"no package element", "<other/>"},
        {"package without name", "<package/>"},
        {"unknown element", "<package name='P'><widget/></package>"},
        {"component without name", "<package name='P'><component/></package>"},
        {"leaf root kind", "<package name='P'><component name='C' kind='image'/></package>"},
        {"unknown child kind",
         "<package name='P'><component name='C'><child name='a' kind='blob'/></component>"
         "</package>"},
        {"nested child without component",
         "<package name='P'><component name='C'><child name='a' kind='button'/></component>"
         "</package>"},
        {"unknown nested component",
         "<package name='P'><component name='C'><child name='a' kind='component' "
         "component='D'/></component></package>"},
        {"nested kind differs",
         "<package name='P'><component name='B' kind='button'/><component name='C'>"
         "<child name='a' kind='component' component='B'/></component></package>"},
        {"width not a number", "<package name='P'><component name='C' width='wide'/></package>"},
        {"label after the end",
         "<package name='P'><component name='C'><transition name='t' duration='1'>"
         "<label name='l' time='2'/></transition></component></package>"},
        {"controller without pages",
         "<package name='P'><component name='C'><controller name='c'/></component></package>"},
        {"component declared twice",
         "<package name='P'><component name='C'/><component name='C'/></package>"},
        {"display gear without pages",
         "<package name='P'><component name='C'><controller name='c' pageCount='2'/>"
         "<child name='a' kind='text' shownOn='c'/></component></package>"},
        {"display gear page not a number",
         "<package name='P'><component name='C'><controller name='c' pageCount='2'/>"
         "<child name='a' kind='text' shownOn='c:x'/></component></package>"},
        {"bad boolean",
         "<package name='P'><component name='C'><child name='a' kind='text' visible='maybe'/>"
         "</component></package>"},
        {"a page count no controller has",
         "<package name='P'><component name='C'><controller name='c' pageCount='100000000'/>"
         "</component></package>"},
        {"a page count past the int range",
         "<package name='P'><component name='C'><controller name='c' "
         "pageCount='99999999999'/></component></package>"},
        {"unknown element in a transition",
         "<package name='P'><component name='C'><transition name='t' duration='1'>"
         "<tween/></transition></component></package>"},
        {"page set after the end",
         "<package name='P'><component name='C'><controller name='c' pageCount='2'/>"
         "<transition name='t' duration='1'><setPage controller='c' page='0' time='2'/>"
         "</transition></component></package>"},
        {"page set without a page",
         "<package name='P'><component name='C'><controller name='c' pageCount='2'/>"
         "<transition name='t' duration='1'><setPage controller='c' time='1'/>"
         "</transition></component></package>"},
        {"page set to a negative page",
         "<package name='P'><component name='C'><controller name='c' pageCount='2'/>"
         "<transition name='t' duration='1'><setPage controller='c' page='-1' time='1'/>"
         "</transition></component></package>"},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case, since a loop would otherwise report the same
        // line for every entry.
        EXPECT_THROW(PackageDescription::Parse(c.xml), PackageFormatError) << c.what;
    }
}

TEST(PackageDescription, ControllersTakeUpToAThousandCountedPages) {
    // Returns how many pages a controller gets for a given count. The count is passed as text
    // because it is pasted into the XML attribute; the std::string at the front is what lets +
    // join the literals.
    auto pages = [](const char* count) {
        return PackageDescription::Parse(
                   std::string("<package name='P'><component name='C'><controller name='c' "
                               "pageCount='") +
                   count + "'/></component></package>")
            .components[0]
            .controllers[0]
            .pages.size();
    };
    // An explicit count of 0 is accepted and gives an empty page list, whereas a controller with
    // neither names nor a count is refused in the test above.
    EXPECT_EQ(pages("0"), 0u);
    EXPECT_EQ(pages("1000"), 1000u);
    // 1000 is the last accepted count, so this pins the limit from both sides.
    EXPECT_THROW(pages("1001"), PackageFormatError);
}

TEST(PackageDescription, SplitsPackageAddresses) {
    std::string pkg, item;
    // Both parts come back through the reference arguments, so they are worth reading only after a
    // true result.
    ASSERT_TRUE(SplitPackageUrl("ui://Icon/box01", pkg, item));
    EXPECT_EQ(pkg, "Icon");
    EXPECT_EQ(item, "box01");
    for (const char* bad : {"ui://Icon", "ui:///x", "ui://Icon/", "Assets/Res/a.png", ""}) {
        EXPECT_FALSE(SplitPackageUrl(bad, pkg, item)) << bad;
    }
}

}  // namespace
}  // namespace diceboard::platform::uikit
