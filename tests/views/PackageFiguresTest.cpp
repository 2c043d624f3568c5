/*
 * Builds chosen views from the shipped packages and compares their size with fixed figures. The
 * fixture indexes the view catalogue by package and component, and the test looks up each case
 * there, creates the view and counts either its bound fields or the views nested below it.
 * Counting nested views goes back to the same index at each level, since a field gives only the
 * component name of its view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ViewCatalogue.h"
#include "ViewsFixture.h"

namespace diceboard::views::testing {
namespace {

class PackageFigures : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        LoadShipped(ShippedPackages());
        for (const ViewProbe& probe : ViewCatalogue()) {
            // Keys look like "Main.MainUI". Only the address is stored, so the catalogue entries
            // must outlive the fixture.
            probes_[probe.package + "." + probe.component] = &probe;
        }
    }

    const ViewProbe& Probe(const std::string& package, const std::string& component) const {
        auto it = probes_.find(package + "." + component);
        if (it == probes_.end()) {
            ADD_FAILURE() << "no view class for " << package << "." << component;
            // Static, so the returned reference stays valid after the call. Its empty create lets
            // the caller detect a failed lookup.
            static const ViewProbe none{};
            return none;
        }
        return *it->second;
    }

    // The nested views a bound view holds, at every depth, one per instance.
    int NestedViews(const ViewProbe& probe, FUI& view) const {
        int count = 0;
        for (const FieldValue& f : probe.fields(view)) {
            if (f.kind.empty() || f.kind[0] != '>' || f.view == nullptr) {
                continue;
            }
            ++count;
            // Dropping the '>' leaves the component name, looked up in the holder's own package. A
            // view with two nested views, one of them holding three more, gives 1 + 0 + 1 + 3 = 5.
            count += NestedViews(Probe(probe.package, f.kind.substr(1)), *f.view);
        }
        return count;
    }

    std::map<std::string, const ViewProbe*> probes_;
};

struct Figure {
    const char* package;
    const char* component;
    enum { NestedViewsBelow, Fields } what;
    int expected;
};

// The figures the layouts must give: how many views a window builds below it, and how many
// fields a view binds besides self.
TEST_F(PackageFigures, ViewsBuildTheirNumbersOfNestedViewsAndFields) {
    const Figure cases[] = {
        {"Main", "MainUI", Figure::NestedViewsBelow, 48},
        {"Main", "BottomNode", Figure::NestedViewsBelow, 19},
        {"Main", "TopNode", Figure::NestedViewsBelow, 14},
        {"Main", "MainLeft", Figure::NestedViewsBelow, 10},
        {"Main", "DiceGet", Figure::NestedViewsBelow, 6},
        {"Main", "BuildGetGold", Figure::NestedViewsBelow, 6},
        {"ENAddition", "Redeem2_step", Figure::Fields, 69},
        {"ENAddition", "PhonePuzzles2", Figure::Fields, 47},
        {"ENAddition", "GMView", Figure::Fields, 35},
        {"ENAddition", "WatchStyle", Figure::Fields, 29},
        {"ENAddition", "paypal_card", Figure::Fields, 20},
        {"ENAddition", "paypal_card02", Figure::Fields, 18},
        {"ENAddition", "PhoneStyle", Figure::Fields, 18},
    };
    for (const Figure& c : cases) {
        SCOPED_TRACE(std::string(c.package) + "." + c.component);
        const ViewProbe& probe = Probe(c.package, c.component);
        ASSERT_TRUE(probe.create);
        // Empties the shared registry so that entries from an earlier case cannot affect this one.
        FUI::children.clear();
        std::shared_ptr<FUI> view = probe.create();
        ASSERT_NE(view, nullptr);
        // The field list includes self, hence the minus one: 70 entries give the 69 expected for
        // Redeem2_step.
        int actual = c.what == Figure::Fields ? static_cast<int>(probe.fields(*view).size()) - 1
                                              : NestedViews(probe, *view);
        EXPECT_EQ(actual, c.expected);
        // Must follow the count, because disposing empties the fields that were counted.
        view->Dispose();
    }
}

}  // namespace
}  // namespace diceboard::views::testing
