/*
 * Shared ground for the view tests: it finds layout files, loads them as packages and gives each
 * test a clean toolkit. Tests derive from ViewsTest, whose SetUp and TearDown clear process-wide
 * state, and call its loaders before they create views. Record attaches a component that writes to
 * a shared log when it is disposed, so a test can compare the order in which views were released.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "ui/FUI.h"

namespace diceboard::views::testing {

// The package name is used twice: "Login" gives Login/Login_fui.bytes under the shipped layout
// folder.
inline std::filesystem::path ShippedLayout(const std::string& package) {
    return std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package / (package + "_fui.bytes");
}

// The packages that have a layout in the shipped asset folder, sorted by name.
inline std::vector<std::string> ShippedPackages() {
    std::vector<std::string> packages;
    for (const auto& entry : std::filesystem::directory_iterator(DICEBOARD_UI_LAYOUT_DIR)) {
        const std::string name = entry.path().filename().string();
        if (std::filesystem::exists(entry.path() / (name + "_fui.bytes"))) {
            packages.push_back(name);
        }
    }
    // directory_iterator promises no order, so without the sort the result could differ between
    // machines.
    std::sort(packages.begin(), packages.end());
    return packages;
}

// Unlike the shipped path, the folder here is chosen apart from the package name, so one package
// name can have different layouts in several folders.
inline std::filesystem::path TestLayout(const std::string& folder, const std::string& package) {
    return std::filesystem::path(DICEBOARD_TEST_LAYOUT_DIR) / folder / (package + "_fui.bytes");
}

// A fresh toolkit and an empty view registry around every test.
class ViewsTest : public ::testing::Test {
  protected:
    // State is cleared before as well as after the test, so leftovers from code outside this
    // fixture do not reach it.
    void SetUp() override {
        platform::uikit::UIRuntime::Reset();
        FUI::children.clear();
    }
    void TearDown() override {
        FUI::children.clear();
        platform::uikit::UIRuntime::Reset();
    }

    static void LoadShipped(const std::vector<std::string>& packages) {
        for (const std::string& p : packages) {
            // ASSERT_NE needs a function returning void. On failure it leaves only this loader,
            // skipping the remaining packages.
            ASSERT_NE(platform::uikit::UIPackage::AddPackageFile(ShippedLayout(p)), nullptr) << p;
        }
    }
    static void LoadTest(const std::string& folder, const std::string& package) {
        ASSERT_NE(platform::uikit::UIPackage::AddPackageFile(TestLayout(folder, package)), nullptr);
    }
};

// Records the release of the view it is attached to, under a label.
class ReleaseRecorder : public Component {
  public:
    // Shared by the recorders of one test, so labels from different views land in one sequence. It
    // must be set before Dispose runs, because Dispose dereferences it.
    std::shared_ptr<std::vector<std::string>> log;
    std::string label;
    void Dispose() override { log->push_back(label); }
};

inline void Record(const std::shared_ptr<FUI>& view, const std::string& label,
                   const std::shared_ptr<std::vector<std::string>>& log) {
    auto recorder = view->AddComponent<ReleaseRecorder>();
    recorder->log = log;
    recorder->label = label;
}

}  // namespace diceboard::views::testing
