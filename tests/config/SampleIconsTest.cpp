// Every picture that a row of the sample tables names is a picture of the shipped UI
// package Icon, in every table folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "config/DBManager.h"
#include "config/IconAddress.h"
#include "platform/assets/AssetManager.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "game/GameManager.h"

namespace diceboard {
namespace {

using platform::uikit::UIPackage;

// One combination of review mode and language, which together decide the table folder that
// DBManager loads for a test run.
struct Folder {
    bool review;
    LangEnum lang;
};

// Also serves as the suffix of the test names, so it must be unique for each parameter. Review
// leaves the language out: {true, EN} gives "Review", while {false, EN} gives the name of EN.
std::string FolderName(const Folder& f) {
    return f.review ? "Review" : std::string(ToString(f.lang));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Folder.
// Without it, failures would print the parameter as raw bytes.
void PrintTo(const Folder& f, std::ostream* os) {
    *os << FolderName(f);
}

// One table's picture addresses, from its rows through the client's address rules.
struct TableIcons {
    std::string table;
    std::vector<std::string> addresses;
};

// Builds one entry per table that names pictures, using the same IconAddress functions as the
// address tests. Rows are not filtered for repeats, so an address can occur several times.
std::vector<TableIcons> IconsOfTheRows(const DBManager& db) {
    std::vector<TableIcons> out;
    // The reference points into `out`, and the next emplace_back may move its elements. Each list
    // must therefore be filled before the entry for the next table is added.
    auto& props = out.emplace_back(TableIcons{"PropDB", {}}).addresses;
    for (const PropDB& row : db.GetPropDB()) {
        props.push_back(IconAddress::Reward(row.prop_id()));
    }
    auto& goals = out.emplace_back(TableIcons{"GoalDB", {}}).addresses;
    for (const GoalDB& row : db.GetGoalDB()) {
        goals.push_back(IconAddress::Reward(row.prop()));
    }
    auto& randoms = out.emplace_back(TableIcons{"RandomEventDB", {}}).addresses;
    for (const RandomEventDB& row : db.GetRandomEventDB()) {
        // 0: the prize is the prop card the cell names, whose picture is a PropDB one.
        if (row.prop_id() != 0) {
            randoms.push_back(IconAddress::Reward(row.prop_id()));
        }
    }
    auto& tasks = out.emplace_back(TableIcons{"TaskDB", {}}).addresses;
    for (const TaskDB& row : db.GetTaskDB()) {
        tasks.push_back(IconAddress::Reward(row.reward()));
    }
    auto& events = out.emplace_back(TableIcons{"EventDB", {}}).addresses;
    for (const EventDB& row : db.GetEventDB()) {
        events.push_back(IconAddress::Event(row.id()));
    }
    auto& buildings = out.emplace_back(TableIcons{"BuildingDB", {}}).addresses;
    for (const BuildingDB& row : db.GetBuildingDB()) {
        // Buildings are pictured by their icon column, not by their id, so several rows may share
        // a picture.
        buildings.push_back(IconAddress::Building(row.icon()));
    }
    auto& roles = out.emplace_back(TableIcons{"RoleDB", {}}).addresses;
    for (const RoleDB& row : db.GetRoleDB()) {
        // A pawn's id alone gives two pictures: id 4 asks for body_04 and head_04.
        roles.push_back(IconAddress::RoleBody(row.id()));
        roles.push_back(IconAddress::RoleHead(row.id()));
        // A pawn without a second skill leaves its number 0.
        for (int skill : {row.skill_1_id(), row.skill_2_id()}) {
            if (skill != 0) {
                roles.push_back(IconAddress::Skill(skill));
            }
        }
    }
    auto& privileges = out.emplace_back(TableIcons{"ActivityPrivilegeDB", {}}).addresses;
    for (const ActivityPrivilegeDB& row : db.GetActivityPrivilegeDB()) {
        privileges.push_back(IconAddress::Privilege(row.id()));
    }
    return out;
}

class SampleIconsTest : public ::testing::TestWithParam<Folder> {
  protected:
    // Review mode and language must be set before Init, which picks the table folder from them.
    // The Icon package is the same for every parameter; only the tables change.
    void SetUp() override {
        platform::uikit::UIRuntime::Reset();
        platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
        savedLang_ = GameManager::LangCode;
        savedServerType_ = GameManager::Instance().serverType;
        GameManager::Instance().serverType = GetParam().review ? 1 : 0;
        GameManager::LangCode = GetParam().lang;
        DBManager::Instance().Init();
        UIPackage::AddPackageFile(std::filesystem::path(DICEBOARD_ASSET_ROOT) /
                                  "Assets/Res/UI/Icon/Icon_fui.bytes");
    }
    // Undoes the process-wide changes so that later suites don't inherit the language, the asset
    // root or the loaded UI package.
    void TearDown() override {
        GameManager::LangCode = savedLang_;
        GameManager::Instance().serverType = savedServerType_;
        platform::AssetManager::Instance().Reset();
        platform::uikit::UIRuntime::Reset();
    }

    LangEnum savedLang_ = LangEnum::EN;
    int savedServerType_ = 0;
};

TEST_P(SampleIconsTest, EveryPictureARowNamesIsInTheIconPackage) {
    // Stops here if the package did not load; otherwise every address would be reported as missing
    // and hide the cause.
    ASSERT_NE(UIPackage::GetByName("Icon"), nullptr);
    // Collects the gaps instead of failing on the first one. As a set it lists each table and
    // address pair once, however many rows share the picture.
    std::set<std::string> missing;
    for (const TableIcons& table : IconsOfTheRows(DBManager::Instance())) {
        SCOPED_TRACE(table.table);
        // An empty list would pass the loop below without checking anything.
        EXPECT_FALSE(table.addresses.empty());
        for (const std::string& address : table.addresses) {
            auto picture = UIPackage::GetImageByURL(address);
            if (picture == nullptr) {
                missing.insert(table.table + ": " + address);
            } else {
                // The picture must carry the requested address as its name, so a lookup that
                // returned some other picture would be noticed.
                EXPECT_EQ(picture->name, address);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Review mode needs just one entry, because it decides the folder before the language is
// considered.
INSTANTIATE_TEST_SUITE_P(Folders, SampleIconsTest,
                         ::testing::Values(Folder{false, LangEnum::EN}, Folder{true, LangEnum::EN},
                                           Folder{false, LangEnum::BR}, Folder{false, LangEnum::PH},
                                           Folder{false, LangEnum::RU}, Folder{false, LangEnum::ID},
                                           Folder{false, LangEnum::JP},
                                           Folder{false, LangEnum::MX}),
                         [](const auto& info) { return FolderName(info.param); });

}  // namespace
}  // namespace diceboard
