// The sample data that the build compiles into its asset root: every folder
// loads all twenty tables, and the rows agree with what the client's readers
// rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/BoardCells.h"
#include "config/DBManager.h"
#include "config/TableLookup.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "game/GameManager.h"

namespace diceboard {
namespace {

// One table folder with the settings that select it. The name is both the path part expected in
// dbPath and the suffix of the test names.
struct Folder {
    std::string name;
    bool review;
    LangEnum lang;
};

// Review mode appears once, with EN. The other entries reach their folders through the language
// alone.
const std::vector<Folder> kFolders = {
    {"DB", false, LangEnum::EN},           {"DB_REVIEW", true, LangEnum::EN},
    {"DB_REVIEW_BR", false, LangEnum::BR}, {"DB_REVIEW_PH", false, LangEnum::PH},
    {"DB_REVIEW_RU", false, LangEnum::RU}, {"DB_REVIEW_ID", false, LangEnum::ID},
    {"DB_REVIEW_JP", false, LangEnum::JP}, {"DB_REVIEW_MX", false, LangEnum::MX},
};

// Every text number and advert placement that the client names.
const std::vector<int> kTextIds = {
    2,   5,   6,   7,   11,  12,  13,  14,  20,  21,  24,  25,  28,  33,  34,  37,  38,  40,
    41,  43,  44,  45,  48,  49,  52,  53,  54,  55,  66,  71,  73,  79,  80,  87,  89,  102,
    103, 104, 107, 108, 111, 112, 113, 127, 128, 129, 130, 135, 136, 137, 138, 144, 145, 146,
    148, 149, 151, 152, 153, 154, 155, 156, 157, 161, 164, 166, 168, 169, 170, 173, 174, 175,
    176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 187, 188, 189, 190, 191, 192};
const std::vector<int> kPlacements = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                      25, 27, 28, 29, 31, 32, 33, 34, 39, 40, 41,
                                      43, 44, 45, 47, 48, 49, 50, 51, 52, 53, 54};
const std::vector<int> kSoundIds = {15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26};

// Loads one folder of the built sample data before each test and remembers how many DBManager
// messages the load logged. The tests then only read the tables.
class SampleTablesTest : public ::testing::TestWithParam<Folder> {
  protected:
    void SetUp() override {
        platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
        savedLang_ = GameManager::LangCode;
        savedServerType_ = GameManager::Instance().serverType;
        // The mode has to be in place before Init, which chooses the folder from it.
        GameManager::Instance().serverType = GetParam().review ? 1 : 0;
        GameManager::LangCode = GetParam().lang;
        // Lives only as long as SetUp, so the number of messages is copied to errors_ for the test
        // that checks it.
        platform::LogCapture log;
        DBManager::Instance().Init();
        errors_ = log.Count("[DBManager]");
    }
    void TearDown() override {
        GameManager::LangCode = savedLang_;
        GameManager::Instance().serverType = savedServerType_;
        platform::AssetManager::Instance().Reset();
    }

    const DBManager& db() const { return DBManager::Instance(); }

    int errors_ = 0;
    LangEnum savedLang_ = LangEnum::EN;
    int savedServerType_ = 0;
};

TEST_P(SampleTablesTest, AllTwentyTablesLoadWithRows) {
    EXPECT_EQ(db().dbPath, "Assets/Res/" + GetParam().name + "/");
    EXPECT_EQ(errors_, 0);
    // The map pairs each getter with its name so that a failure says which table is empty. The
    // list is kept by hand: a new table needs its own line here.
    std::map<std::string, std::size_t> counts = {
        {"ActivityPrivilegeDB", db().GetActivityPrivilegeDB().size()},
        {"ActivityTaskDB", db().GetActivityTaskDB().size()},
        {"AddPlaceDB", db().GetAddPlaceDB().size()},
        {"BuildingDB", db().GetBuildingDB().size()},
        {"EventDB", db().GetEventDB().size()},
        {"GoalDB", db().GetGoalDB().size()},
        {"GuideDB", db().GetGuideDB().size()},
        {"MapsDB", db().GetMapsDB().size()},
        {"MapsOpenDB", db().GetMapsOpenDB().size()},
        {"OrderAdNumDB", db().GetOrderAdNumDB().size()},
        {"PropDB", db().GetPropDB().size()},
        {"RandomEventDB", db().GetRandomEventDB().size()},
        {"RoleDB", db().GetRoleDB().size()},
        {"SystemOpenDB", db().GetSystemOpenDB().size()},
        {"TaskDB", db().GetTaskDB().size()},
        {"TigerListDB", db().GetTigerListDB().size()},
        {"TigersDB", db().GetTigersDB().size()},
        {"TipsTableDB", db().GetTipsTableDB().size()},
        {"TurntableDB", db().GetTurntableDB().size()},
        {"VoiceDB", db().GetVoiceDB().size()},
    };
    for (const auto& [table, count] : counts) {
        EXPECT_GT(count, 0u) << table;
    }
}

// Checks that ids used by number in the client can be resolved in every folder. A text or sound
// that exists in one language folder but not in another fails for that folder only.
TEST_P(SampleTablesTest, EveryNamedTextPlacementAndSoundHasARow) {
    for (int key : kTextIds) {
        bool found = std::any_of(db().GetTipsTableDB().begin(), db().GetTipsTableDB().end(),
                                 [&](const TipsTableDB& r) { return r.key() == key; });
        EXPECT_TRUE(found) << "text " << key;
    }
    for (int id : kPlacements) {
        auto row = TableLookup::Placement(db().GetAddPlaceDB(), id);
        // Ends the test when the row is absent, because the next line reads through the optional.
        ASSERT_TRUE(row.has_value()) << "placement " << id;
        EXPECT_NE(row->money(), 1) << "placement " << id;
    }
    // Prop cards whose videos are placements: prop id - 99989.
    for (const PropDB& prop : db().GetPropDB()) {
        // The placement follows from the prop id by subtraction: prop 100002 needs placement
        // 100002 - 99989 = 13.
        EXPECT_TRUE(TableLookup::Placement(db().GetAddPlaceDB(), prop.prop_id() - 99989))
            << "prop " << prop.prop_id();
    }
    std::set<int> voiceIds;
    for (const VoiceDB& v : db().GetVoiceDB()) {
        // insert reports false in `second` when the id was already there, which catches duplicate
        // voice ids while the set is being filled.
        EXPECT_TRUE(voiceIds.insert(v.id()).second) << "voice " << v.id() << " twice";
    }
    for (int id : kSoundIds) {
        EXPECT_EQ(voiceIds.count(id), 1u) << "sound " << id;
    }
    // Cell-event voices 2 to 8, random-event voices for every random event.
    for (int key = 2; key <= 8; ++key) {
        // Voices are matched by type and key together: type 2 goes with cell events, type 1 with
        // the keys of random events. The same key may therefore occur under both types.
        EXPECT_TRUE(std::any_of(db().GetVoiceDB().begin(), db().GetVoiceDB().end(),
                                [&](const VoiceDB& v) { return v.type() == 2 && v.key() == key; }))
            << "event voice " << key;
    }
    for (const RandomEventDB& e : db().GetRandomEventDB()) {
        EXPECT_TRUE(
            std::any_of(db().GetVoiceDB().begin(), db().GetVoiceDB().end(),
                        [&](const VoiceDB& v) { return v.type() == 1 && v.key() == e.key(); }))
            << "random event voice " << e.key();
    }
}

TEST_P(SampleTablesTest, BoardsAreFullLoopsWithEveryCellEvent) {
    const auto& events = db().GetEventDB();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Event 3 has to be the third row, at index 2. The position lookup further down relies on
        // this order.
        EXPECT_EQ(events[i].id(), static_cast<int>(i) + 1) << "event rows stand in id order";
    }
    std::set<int> maps;
    for (const MapsDB& cell : db().GetMapsDB()) {
        maps.insert(cell.maps());
    }
    // Map numbers are gathered from the cells themselves, so each map in the set has at least one
    // cell.
    ASSERT_GE(maps.size(), 2u);
    for (int map : maps) {
        SCOPED_TRACE(map);
        std::set<int> checks;
        std::set<int> eventIds;
        int count = 0;
        for (const MapsDB& cell : db().GetMapsDB()) {
            if (cell.maps() != map) {
                continue;
            }
            ++count;
            checks.insert(cell.check());
            eventIds.insert(cell.event_id());
            if (cell.event_id() != 0) {
                // Looks the event up by its place in the list, counted from 1, and then compares
                // ids. A gap or a swapped pair in the event table would give the cell a wrong
                // event.
                auto byPosition = TableLookup::EventAtPosition(events, cell.event_id());
                ASSERT_TRUE(byPosition) << "cell " << cell.check();
                EXPECT_EQ(byPosition->id(), cell.event_id());
            }
        }
        // Numbers 1 to N, once each.
        EXPECT_EQ(static_cast<int>(checks.size()), count);
        // With as many distinct numbers as rows, a smallest of 1 and a largest equal to the row
        // count leave no room for a gap. A board of 24 rows must hold exactly 1 to 24, which
        // stepping round the loop depends on.
        EXPECT_EQ(*checks.begin(), 1);
        EXPECT_EQ(*checks.rbegin(), count);
        // Every event row lies on every board.
        for (const EventDB& e : events) {
            // The opposite direction of the lookup above: there each cell needs an event row, here
            // each event row needs a cell on this board.
            EXPECT_EQ(eventIds.count(e.id()), 1u) << "event " << e.id();
        }
    }
}

TEST_P(SampleTablesTest, KeyedTablesHoldWhatTheirReadersNeed) {
    std::set<int> featureKeys;
    for (const SystemOpenDB& r : db().GetSystemOpenDB()) {
        // A feature key may stand in one row only, so a lookup by key has a single answer.
        EXPECT_TRUE(featureKeys.insert(r.key()).second) << "feature " << r.key() << " twice";
    }
    for (int key : {1, 2, 3, 4, 11, 12, 13, 14, 15, 16}) {
        EXPECT_EQ(featureKeys.count(key), 1u) << "feature " << key;
    }
    const auto& privileges = db().GetActivityPrivilegeDB();
    // Must be an ASSERT, since the lines below index up to privileges[3].
    ASSERT_EQ(privileges.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(privileges[static_cast<std::size_t>(i)].id(), i + 1);
    }
    // The fourth privilege's tips must contain the '|' separator.
    EXPECT_NE(privileges[3].tips().find('|'), std::string::npos);

    std::map<int, int> tasksPerDay;
    for (const ActivityTaskDB& t : db().GetActivityTaskDB()) {
        ++tasksPerDay[t.day()];
    }
    for (int day = 1; day <= 7; ++day) {
        // operator[] adds a day without tasks as 0, so a missing day fails the lower bound instead
        // of throwing.
        EXPECT_GE(tasksPerDay[day], 1) << "day " << day;
        EXPECT_LE(tasksPerDay[day], 3) << "day " << day;
    }

    // Strict order: 10, 20, 20 fails because of the equal pair. Lists of no or one row pass, as
    // there is nothing to compare.
    auto ascending = [](const auto& rows, auto key) {
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (key(rows[i]) <= key(rows[i - 1])) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(ascending(db().GetGoalDB(), [](const GoalDB& g) { return g.goal(); }));
    EXPECT_TRUE(
        ascending(db().GetOrderAdNumDB(), [](const OrderAdNumDB& s) { return s.condition(); }));

    // Every step row redirects to a row that exists.
    for (const GuideDB& step : db().GetGuideDB()) {
        // Looks up each step by its own key and expects a result, so a redirect to an absent row
        // shows up here.
        EXPECT_TRUE(TableLookup::GuideStep(db().GetGuideDB(), step.key())) << step.key();
    }
    // Every reel holds every symbol; the wheel has 24 sectors of distinct numbers.
    std::set<int> symbols;
    for (const TigersDB& s : db().GetTigersDB()) {
        symbols.insert(s.id());
    }
    for (int reel = 1; reel <= 3; ++reel) {
        auto strip = TableLookup::SlotStrip(db().GetTigerListDB(), reel);
        // Comparing sets ignores the order and the repeats on a strip, but fails for a symbol that
        // a reel lacks and for one that TigersDB does not list.
        EXPECT_EQ(std::set<int>(strip.begin(), strip.end()), symbols) << "reel " << reel;
    }
    std::set<int> sectors;
    for (const TurntableDB& t : db().GetTurntableDB()) {
        sectors.insert(t.number());
    }
    EXPECT_EQ(db().GetTurntableDB().size(), 24u);
    // Together with the row count this rules out repeated sector numbers: 24 rows with one repeat
    // would leave 23 entries in the set.
    EXPECT_EQ(sectors.size(), 24u);
    // Review mode always shows pawn 3.
    EXPECT_TRUE(TableLookup::Role(db().GetRoleDB(), 3));
}

TEST_P(SampleTablesTest, LanguageFoldersCarryTheirOwnTexts) {
    // Fetches text 112 and returns an empty string when no row has that key.
    auto gold = [&]() {
        for (const TipsTableDB& t : db().GetTipsTableDB()) {
            if (t.key() == 112) {
                return t.text();
            }
        }
        return std::string();
    };
    // The language decides, not the folder: DB_REVIEW runs with EN, so it must hold the English
    // text as well.
    if (GetParam().lang == LangEnum::EN) {
        EXPECT_EQ(gold(), "Gold");
    } else {
        EXPECT_NE(gold(), "Gold");
        // An absent row also differs from "Gold", so this check is needed to catch it.
        EXPECT_FALSE(gold().empty());
    }
}

// The highest placeholder of a format text: -1 without any.
int HighestPlaceholder(const std::string& text) {
    int highest = -1;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        std::size_t end = text.find('}', at);
        // Accepts exactly one digit between the braces. "{0}" counts as 0, while "{10}", "{}" and
        // an opening brace that is never closed all lead to 99, above any allowed limit.
        if (end == at + 2 && std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
            // Order and repeats don't matter: "{1} of {0}" gives 1.
            highest = std::max(highest, text[at + 1] - '0');
        } else {
            return 99;  // a brace that is no placeholder breaks the formatting
        }
    }
    return highest;
}

TEST_P(SampleTablesTest, FormatTextsHoldNoMorePlaceholdersThanTheirValues) {
    const std::set<int> twoValues = {5, 6, 7, 11, 183, 184};
    const std::set<int> oneValue = {44,  49,  73,  79,  80,  89,  102, 108, 130, 145,
                                    146, 152, 156, 157, 175, 185, 187, 189, 190};
    for (const TipsTableDB& t : db().GetTipsTableDB()) {
        // The limit is the highest index, not the number of values: 1 for texts with two values, 0
        // for one value and -1 for none. A text may use fewer than allowed, so text 5 may hold {0}
        // alone, but {2} fails.
        int allowed = twoValues.count(t.key()) ? 1 : oneValue.count(t.key()) ? 0 : -1;
        EXPECT_LE(HighestPlaceholder(t.text()), allowed) << "text " << t.key() << ": " << t.text();
    }
    for (const PropDB& p : db().GetPropDB()) {
        // Happen texts get at most one value, so only {0} may appear in them.
        EXPECT_LE(HighestPlaceholder(p.happen_text()), 0) << "prop " << p.prop_id();
    }
    // Balance gates of the tutorial are whole numbers.
    for (const GuideDB& g : db().GetGuideDB()) {
        if (g.opCode() == 4 || g.opCode() == 5) {
            // Needed besides the digit check, because all_of is true for an empty string.
            EXPECT_FALSE(g.args().empty()) << "step " << g.key();
            // The lambda takes unsigned char since isdigit is undefined for negative values, which
            // a plain char can hold. A sign or a decimal point fails the check.
            EXPECT_TRUE(std::all_of(g.args().begin(), g.args().end(),
                                    [](unsigned char c) { return std::isdigit(c); }))
                << "step " << g.key();
        }
    }
}

// The build's asset root has a picture for every tile and cell event that the rows ask
// the board for, in each of the skin picker's tile sets.
TEST_P(SampleTablesTest, EveryBoardPictureTheRowsNameIsInTheAssetRoot) {
    constexpr int kTileSets = 6;
    // Many cells share a tile or an event, so the set keeps each path to a single lookup.
    std::set<std::string> paths;
    for (const MapsDB& cell : db().GetMapsDB()) {
        for (int set = 1; set <= kTileSets; ++set) {
            // Tile sets are named by number, "1" to "6", and each tile kind on a board must exist
            // in all six.
            paths.insert(BoardCells::TilePicture(std::to_string(set), cell.minecraft()));
        }
        // Cells without an event picture give no value and add nothing. The language matters
        // because some events have a picture of their own in certain languages.
        if (auto picture = BoardCells::EventPicture(cell.event_id(), GetParam().lang)) {
            paths.insert(*picture);
        }
    }
    // Adds the pictures of the event rows themselves, so the check does not depend on which events
    // the boards use.
    for (const EventDB& event : db().GetEventDB()) {
        if (auto picture = BoardCells::EventPicture(event.id(), GetParam().lang)) {
            paths.insert(*picture);
        }
    }
    // One tile kind alone gives six paths. More than six means that the rows named a second tile
    // kind or at least one event picture, so the loop below has real work.
    ASSERT_GT(paths.size(), static_cast<std::size_t>(kTileSets));
    for (const auto& path : paths) {
        EXPECT_TRUE(platform::AssetManager::Instance().Contains(path)) << path;
    }
}

// Runs each test above once per folder and uses the folder name as its suffix, so a failure shows
// which data set is at fault.
INSTANTIATE_TEST_SUITE_P(Folders, SampleTablesTest, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace diceboard
