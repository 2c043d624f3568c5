/*
 * Runs DBManager against table files written under a temporary asset root, and checks which folder
 * it reads, how a reload replaces rows and how broken files are reported. A test writes rows with
 * WriteBuildings or raw bytes with Write, calls Init, and reads the result through the getters.
 * DBManager, GameManager and AssetManager are process-wide, so the fixture restores the mode and
 * asset root it changes. It does not clear DBManager's rows, so a test must call Init before it
 * relies on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/DBManager.h"
#include "config/TableFiles.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "game/GameManager.h"
#include "sproto/Writer.h"

namespace diceboard {
namespace {

namespace fs = std::filesystem;
using test::TableFile;
using test::WriteBytes;

BuildingDB Building(int id, int icon) {
    BuildingDB row;
    row.set_id(id);
    row.set_icon(icon);
    return row;
}

// A fresh asset root per test; the review flag and the language are put back.
class DBManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        root_ = fs::temp_directory_path() /
                ("dbmanager-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended early may have left this directory behind.
        fs::remove_all(root_);
        fs::create_directories(root_);
        platform::AssetManager::Instance().SetRoot(root_);
        savedLang_ = GameManager::LangCode;
        savedServerType_ = GameManager::Instance().serverType;
        // Tests start in the mode that reads the plain "DB" folder, whatever an earlier test or
        // the process default had set.
        SetMode(false, LangEnum::EN);
    }

    void TearDown() override {
        GameManager::LangCode = savedLang_;
        GameManager::Instance().serverType = savedServerType_;
        platform::AssetManager::Instance().Reset();
        fs::remove_all(root_);
    }

    static void SetMode(bool review, LangEnum lang) {
        // Server type 1 selects the review folder; with 0 the language decides.
        GameManager::Instance().serverType = review ? 1 : 0;
        GameManager::LangCode = lang;
    }

    // Takes the table name without its extension: folder "DB" and table "BuildingDB" give
    // Assets/Res/DB/BuildingDB.bytes under the root.
    void Write(const std::string& folder, const std::string& table,
               const std::vector<std::uint8_t>& bytes) {
        WriteBytes(root_ / "Assets/Res" / folder / (table + ".bytes"), bytes);
    }

    void WriteBuildings(const std::string& folder, std::vector<BuildingDB> rows) {
        Write(folder, "BuildingDB", TableFile<BuildingDBWrap>(std::move(rows)));
    }

    // The tables a test does not write are logged as missing; keep them off the output.
    platform::LogCapture quiet_;
    fs::path root_;
    // LangCode and serverType outlive the fixture, so their old values are held here from SetUp to
    // TearDown.
    LangEnum savedLang_ = LangEnum::EN;
    int savedServerType_ = 0;
};

// The building file is written only after Init, so its row can come from nowhere but the InitTable
// call. An unknown name is reported by the return value, not by an exception.
TEST_F(DBManagerTest, OneTableReloadsByItsNameAlone) {
    const auto& names = DBManager::TableNames();
    ASSERT_EQ(names.size(), 20u);
    // A set drops duplicates, so 20 entries here mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 20u);
    EXPECT_EQ(names.front(), "ActivityPrivilegeDB");
    EXPECT_EQ(names.back(), "VoiceDB");

    DBManager::Instance().Init();
    EXPECT_TRUE(DBManager::Instance().GetBuildingDB().empty());
    BuildingDB row;
    row.set_id(4);
    WriteBuildings("DB", {row});
    EXPECT_TRUE(DBManager::Instance().InitTable("BuildingDB"));
    ASSERT_EQ(DBManager::Instance().GetBuildingDB().size(), 1u);
    EXPECT_EQ(DBManager::Instance().GetBuildingDB(0).id(), 4);
    EXPECT_FALSE(DBManager::Instance().InitTable("NoSuchDB"));
}

TEST_F(DBManagerTest, TheNineByteBuildingFileHoldsOneRow) {
    // Literal bytes instead of TableFile output tie the reader to a fixed file format; a change
    // made to writer and reader alike would still fail here.
    Write("DB", "BuildingDB", {0x11, 0x01, 0x0a, 0x51, 0x06, 0x02, 0x04, 0x01, 0x06});
    DBManager::Instance().Init();

    const auto& rows = DBManager::Instance().GetBuildingDB();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id(), 1);
    EXPECT_EQ(rows[0].icon(), 2);
    EXPECT_EQ(DBManager::Instance().GetBuildingDB(0).icon(), 2);
}

// DB_REVIEW_BR is written although no case expects it. If the language won over review, the first
// case would read icon 15 from that folder instead of 11 from DB_REVIEW.
TEST_F(DBManagerTest, TheFolderFollowsReviewFirstAndLanguageSecond) {
    struct Case {
        bool review;
        LangEnum lang;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {true, LangEnum::BR, "DB_REVIEW"},     {true, LangEnum::EN, "DB_REVIEW"},
        {false, LangEnum::RU, "DB_REVIEW_RU"}, {false, LangEnum::JP, "DB_REVIEW_JP"},
        {false, LangEnum::MX, "DB_REVIEW_MX"}, {false, LangEnum::EN, "DB"},
    };
    // Each folder's single row names the folder by its icon, so the rows show
    // where they were read from.
    std::vector<std::string> folders = {"DB",           "DB_REVIEW",    "DB_REVIEW_RU",
                                        "DB_REVIEW_JP", "DB_REVIEW_MX", "DB_REVIEW_BR"};
    // Icons run from 10 for "DB" to 15 for "DB_REVIEW_BR", following the order of `folders`.
    for (std::size_t i = 0; i < folders.size(); ++i) {
        WriteBuildings(folders[i], {Building(1, static_cast<int>(i) + 10)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        SetMode(c.review, c.lang);
        DBManager::Instance().Init();
        EXPECT_EQ(DBManager::Instance().dbPath, "Assets/Res/" + c.folder + "/");
        ASSERT_EQ(DBManager::Instance().GetBuildingDB().size(), 1u);
        // The index of the expected folder gives its icon back: DB_REVIEW_RU stands at index 2, so
        // its row must carry icon 12.
        auto at = std::find(folders.begin(), folders.end(), c.folder) - folders.begin();
        EXPECT_EQ(DBManager::Instance().GetBuildingDB(0).icon(), at + 10);
    }
}

TEST_F(DBManagerTest, ALoadReplacesTheRowsOfTheLastOne) {
    WriteBuildings("DB", {Building(1, 1), Building(2, 5), Building(3, 9)});
    WriteBuildings("DB_REVIEW", {Building(7, 7)});

    DBManager::Instance().Init();
    // The second load of the same files shows that rows are replaced; appending would give six
    // rows instead of three.
    DBManager::Instance().Init();
    const auto& rows = DBManager::Instance().GetBuildingDB();
    ASSERT_EQ(rows.size(), 3u);
    // File order is list order.
    EXPECT_EQ(rows[0].id(), 1);
    EXPECT_EQ(rows[1].id(), 2);
    EXPECT_EQ(rows[2].id(), 3);
    // Copied, not referenced, because the next Init replaces the list that `rows` refers to.
    BuildingDB kept = rows[1];

    // A login that switches review mode on reloads from the review folder.
    SetMode(true, LangEnum::EN);
    DBManager::Instance().Init();
    ASSERT_EQ(DBManager::Instance().GetBuildingDB().size(), 1u);
    EXPECT_EQ(DBManager::Instance().GetBuildingDB(0).id(), 7);
    // The copy still holds its own values after the reload.
    EXPECT_EQ(kept.icon(), 5);
}

// Each case swaps a good building file for a broken one and loads again. The table must end up
// empty with exactly one log entry giving the path and the reason, and the voice table must still
// load.
TEST_F(DBManagerTest, ABrokenTableFileIsLoggedAndLeavesOnlyItsTableEmpty) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;  // empty with `missing`: no file at all
        bool missing = false;
        bool directory = false;
        std::string reason;
    };
    // An absent file and a directory in its place share one reason. An empty file can be read, so
    // it fails later, at decoding. A pack that breaks off fails at unpacking, and a wrapper
    // without its list has a reason of its own.
    const std::vector<Case> cases = {
        {"missing", {}, true, false, "is missing or unreadable"},
        {"not a file", {}, false, true, "is missing or unreadable"},
        {"empty", {}, false, false, "cannot be decoded"},
        {"truncated pack",
         {0x11, 0x01, 0x0a, 0x51, 0x06, 0x02},
         false,
         false,
         "cannot be unpacked"},
        // Unpacks, but the header claims a field whose data part is not there.
        {"garbage",
         {0xff, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00},
         false,
         false,
         "cannot be decoded"},
        {"no data field", sproto::Pack(BuildingDBWrap().encode()), false, false,
         "carries no data field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, including the directory that stood in place of the
        // file and the voice table.
        fs::remove_all(root_ / "Assets");
        // A good load first: a broken file must not leave the old rows behind.
        WriteBuildings("DB", {Building(1, 2)});
        DBManager::Instance().Init();
        ASSERT_EQ(DBManager::Instance().GetBuildingDB().size(), 1u);

        fs::remove(root_ / "Assets/Res/DB/BuildingDB.bytes");
        if (c.directory) {
            fs::create_directories(root_ / "Assets/Res/DB/BuildingDB.bytes");
        } else if (!c.missing) {
            // With empty bytes this still creates a file, of length zero, which is what separates
            // the "empty" case from "missing".
            Write("DB", "BuildingDB", c.bytes);
        }
        // The voice file did not exist during the first Init of this case, so row 22 can only come
        // from the second one.
        VoiceDB voice;
        voice.set_id(22);
        Write("DB", "VoiceDB", TableFile<VoiceDBWrap>({voice}));

        // Starts after the good load, so the count covers the broken load alone.
        platform::LogCapture log;
        DBManager::Instance().Init();
        EXPECT_TRUE(DBManager::Instance().GetBuildingDB().empty());
        EXPECT_EQ(log.Count("Assets/Res/DB/BuildingDB.bytes: the table file " + c.reason), 1);
        // The tables after it still load.
        ASSERT_EQ(DBManager::Instance().GetVoiceDB().size(), 1u);
        EXPECT_EQ(DBManager::Instance().GetVoiceDB(0).id(), 22);
    }
}

// A list with no rows differs from a wrapper without a list: the first is a valid empty table, the
// second is logged as carrying no data field.
TEST_F(DBManagerTest, AnEmptyDataListIsAnEmptyTableWithoutError) {
    Write("DB", "BuildingDB", TableFile<BuildingDBWrap>(std::vector<BuildingDB>{}));
    platform::LogCapture log;
    DBManager::Instance().Init();
    EXPECT_TRUE(DBManager::Instance().GetBuildingDB().empty());
    // The other tables have no files and are logged as missing, so only the building file's name
    // is looked for.
    EXPECT_FALSE(log.Contains("BuildingDB.bytes"));
}

// The rows are written by hand because the generated row types can't produce an undeclared tag.
// Such tags are skipped both inside a row and in the wrapper, so table files may carry fields that
// the client does not know yet.
TEST_F(DBManagerTest, UnknownTagsAreSkippedAndMissingFieldsReadEmpty) {
    sproto::Bytes extra;  // id 3, icon 7 and an undeclared text under tag 5
    {
        sproto::Writer w(extra);
        w.WriteInteger(0, 3);
        w.WriteInteger(1, 7);
        w.WriteString(5, "later field");
        w.Close();
    }
    sproto::Bytes bare;  // id only
    {
        sproto::Writer w(bare);
        w.WriteInteger(0, 4);
        w.Close();
    }
    sproto::Bytes wrap;
    {
        sproto::Writer w(wrap);
        w.BeginList(0);
        for (const auto* row : {&extra, &bare}) {
            // BeginRow's mark must go to the matching EndRow, with the row's encoded bytes
            // appended between the two calls.
            std::size_t mark = w.BeginRow();
            w.RowStream().insert(w.RowStream().end(), row->begin(), row->end());
            w.EndRow(mark);
        }
        w.EndList();
        w.WriteInteger(2, 99);  // a wrapper tag nobody declares
        w.Close();
    }
    Write("DB", "BuildingDB", sproto::Pack(wrap));

    TipsTableDB tip;
    // The text is left unset on purpose; it must read as an empty string.
    tip.set_key(52);
    Write("DB", "TipsTableDB", TableFile<TipsTableDBWrap>({tip}));

    DBManager::Instance().Init();
    const auto& rows = DBManager::Instance().GetBuildingDB();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id(), 3);
    EXPECT_EQ(rows[0].icon(), 7);
    EXPECT_EQ(rows[1].id(), 4);
    EXPECT_EQ(rows[1].icon(), 0);
    // An absent icon and a stored 0 both read as 0; HasIcon is what tells them apart.
    EXPECT_FALSE(rows[1].HasIcon());
    ASSERT_EQ(DBManager::Instance().GetTipsTableDB().size(), 1u);
    EXPECT_EQ(DBManager::Instance().GetTipsTableDB(0).text(), "");
}

TEST_F(DBManagerTest, ARowPositionOutsideTheTableIsAnError) {
    WriteBuildings("DB", {Building(1, 2), Building(2, 4)});
    DBManager::Instance().Init();
    auto& db = DBManager::Instance();

    EXPECT_EQ(db.GetBuildingDB(0).id(), 1);
    EXPECT_EQ(db.GetBuildingDB(1).id(), 2);
    // With two rows, 2 is the first position past the end. The others cover a negative position
    // and one far outside.
    for (int row : {2, -1, 1000}) {
        SCOPED_TRACE(row);
        EXPECT_THROW(db.GetBuildingDB(row), RowOutOfRangeError);
    }
    // A table that failed to load is empty, not a crash, for a reader by position.
    EXPECT_THROW(db.GetMapsDB(0), RowOutOfRangeError);
    EXPECT_TRUE(db.GetMapsDB().empty());
}

}  // namespace
}  // namespace diceboard
