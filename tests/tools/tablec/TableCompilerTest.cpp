/*
 * Checks the compiler that turns CSV text into packed table bytes. Compile runs a source against
 * the shared table schema, and Decode unpacks the result into a generated Wrap class, so most
 * checks compare source cells with decoded fields. Faulty sources must raise a TableError that
 * carries the file and line, while bad options are refused by CheckOptions with
 * std::invalid_argument. List cells use a small schema of their own and are read back by hand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "Schema.h"
#include "TableCompiler.h"
#include "config/Tables.h"
#include "sproto/Pack.h"

namespace diceboard::tablec {
namespace {

// The schema is parsed on the first call and kept for the whole run, so the returned reference
// stays valid between tests.
const sprotogen::Schema& Tables() {
    static const sprotogen::Schema schema = sprotogen::ParseSchema(DICEBOARD_TABLE_SCHEMA);
    return schema;
}

// The source name is made from the row type, which is why the expected faults begin with
// "<Row>.csv:".
CompiledTable Compile(const std::string& rowType, const std::string& text,
                      CompileOptions options = {}) {
    return CompileTable(Tables(), rowType, text, rowType + ".csv", options);
}

// The unpacked bytes are a local that goes away on return, so a Wrap used here must not keep
// pointing into them.
template <class Wrap>
Wrap Decode(const CompiledTable& table) {
    auto bytes = sproto::Unpack(table.bytes);
    return Wrap(std::span<const std::uint8_t>(bytes));
}

// Compares the packed bytes themselves, so a change of encoding fails here even if the result
// still decodes to the same values. The second source lists icon before id, which shows that the
// output does not follow the header's order.
TEST(TableCompilerTest, AOneRowBuildingSourceIsTheNineByteFile) {
    const std::vector<std::uint8_t> expected = {0x11, 0x01, 0x0a, 0x51, 0x06,
                                                0x02, 0x04, 0x01, 0x06};
    EXPECT_EQ(Compile("BuildingDB", "id,icon\n1,2\n").bytes, expected);
    // Column order, a comment, CRLF and a byte-order mark change nothing.
    EXPECT_EQ(Compile("BuildingDB", "\xEF\xBB\xBFicon,id\r\n# level one\r\n2,1\r\n").bytes,
              expected);
}

TEST(TableCompilerTest, CellsBecomeFields) {
    auto table = Compile("TipsTableDB",
                         "id,key,type,text\n"
                         "1,52,2,\"Connection lost, log in again.\"\n"
                         "2,53,,\"He said \"\"hi\"\"\nthen left\"\n"
                         "3,-2147483648,2147483647,\"\"\n"
                         "4,0,,\n");
    // The quoted text of the second row contains a line break, so five lines after the header make
    // four rows.
    EXPECT_EQ(table.rowCount, 4u);
    auto rows = Decode<TipsTableDBWrap>(table).data();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text(), "Connection lost, log in again.");
    EXPECT_EQ(rows[1].text(), "He said \"hi\"\nthen left");
    EXPECT_FALSE(rows[1].HasType());  // an empty cell leaves the field out
    EXPECT_EQ(rows[2].key(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(rows[2].type(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(rows[2].HasText());  // "" is an empty text that is there
    // A written 0 is a value that is there, unlike the empty cell after it; readers can tell the
    // two apart through the Has methods.
    EXPECT_TRUE(rows[3].HasKey());
    EXPECT_FALSE(rows[3].HasText());
}

// With no rows the data list is still written, empty, so a reader can tell an empty table from one
// without data.
TEST(TableCompilerTest, AHeaderOnlySourceIsAnEmptyTableWithData) {
    auto wrap = Decode<BuildingDBWrap>(Compile("BuildingDB", "id,icon\n"));
    EXPECT_TRUE(wrap.HasData());
    EXPECT_TRUE(wrap.data().empty());
}

TEST(TableCompilerTest, FaultsNameTheFileAndLine) {
    struct Case {
        std::string rowType;
        std::string source;
        std::string message;  // what() after "<Row>.csv:"
    };
    const std::vector<Case> cases = {
        {"BuildingDB", "id,icon,colour\n1,2,3\n", "1: unknown column 'colour'"},
        {"BuildingDB", "id,id\n1,2\n", "1: column 'id' appears twice"},
        {"BuildingDB", "id,icon\n1,2\n2,two\n",
         "3: column 'icon' is an integer column, found the text 'two'"},
        {"BuildingDB", "id,icon\n1, 2\n", "2: column 'icon' is an integer column"},
        {"BuildingDB", "id,icon\n1,\"\"\n",
         "2: column 'icon' is an integer column, found an empty text"},
        {"BuildingDB", "id,icon\n2147483648,1\n",
         "2: column 'id': 2147483648 is out of the 32-bit"},
        {"BuildingDB", "id,icon\n-2147483649,1\n",
         "2: column 'id': -2147483649 is out of the 32-bit"},
        {"BuildingDB", "id,icon\n99999999999999999999,1\n",
         "2: column 'id': 99999999999999999999 is out"},
        {"BuildingDB", "id,icon\n1\n", "2: the row has 1 cells, the header 2"},
        {"BuildingDB", "id,icon\n1,2,3\n", "2: the row has 3 cells, the header 2"},
        {"TipsTableDB", "key,text\n1,\"open\n2,x\n", "2: a quoted cell is never closed"},
        {"TipsTableDB", "key,text\n1,say \"hi\"\n", "2: a quote inside an unquoted cell"},
        {"TipsTableDB", "key,text\n1,\"hi\"x\n", "2: text after the closing quote"},
        {"TipsTableDB", "key,text\n1,\xC3\x28\n",
         "2: column 'text' holds bytes that are not UTF-8"},
        {"TipsTableDB", "", "1: no header row"},
        {"TipsTableDBWrap", "data\n", "1: the schema has no table TipsTableDBWrap"},
        {"LOGIN_CS_PROTO", "openid\n", "1: the schema has no table LOGIN_CS_PROTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            Compile(c.rowType, c.source);
            ADD_FAILURE() << "no error";
        } catch (const TableError& e) {
            // The file is also checked through its own accessor, apart from the message text.
            EXPECT_EQ(e.file(), c.rowType + ".csv");
            EXPECT_EQ(std::string(e.what()).rfind(c.rowType + ".csv:" + c.message, 0), 0u)
                << e.what();
        }
    }
}

// A unique key is written as table, dot, field. The same options go to several tables here, and a
// key binds just the table it names: TipsTableDB may repeat its key under them.
TEST(TableCompilerTest, KeysThatReadersMapMustNotRepeat) {
    CompileOptions unique;
    unique.uniqueKeys = {"VoiceDB.id", "SystemOpenDB.key"};
    const std::string voices = "id,type,voice\n16,3,hop.mp3\n22,4,home.mp3\n16,3,again.mp3\n";
    try {
        Compile("VoiceDB", voices, unique);
        ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
        EXPECT_EQ(e.line(), 4);
        EXPECT_NE(std::string(e.what()).find("duplicate id 16 (first on line 2)"),
                  std::string::npos)
            << e.what();
    }
    // Without the option repeats are data like any other: the first row wins later.
    EXPECT_EQ(Compile("VoiceDB", voices).rowCount, 3u);
    // A row that leaves the key out reads 0, and two of them repeat 0.
    EXPECT_THROW(Compile("SystemOpenDB", "id,key\n1,\n2,\n", unique), TableError);
    EXPECT_EQ(Compile("SystemOpenDB", "id,key\n1,1\n2,2\n", unique).rowCount, 2u);
    // Tips keys may repeat.
    EXPECT_EQ(Compile("TipsTableDB", "key,text\n5,a\n5,b\n", unique).rowCount, 2u);
}

TEST(TableCompilerTest, AKeyOfSeveralFieldsRepeatsOnlyAsAWhole) {
    CompileOptions cells;
    cells.uniqueKeys = {"MapsDB.maps+check"};
    const std::string header = "id,maps,check\n";
    EXPECT_EQ(Compile("MapsDB", header + "1,1,1\n2,1,2\n3,2,1\n", cells).rowCount, 3u);
    try {
        Compile("MapsDB", header + "1,1,1\n2,1,2\n3,2,2\n4,1,2\n", cells);
        ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
        EXPECT_EQ(e.line(), 5);
        EXPECT_NE(std::string(e.what()).find("duplicate maps+check 1+2 (first on line 3)"),
                  std::string::npos)
            << e.what();
    }
    // Text fields can be part of a key too, and the key may name its fields in another order than
    // the header does.
    CompileOptions texts;
    texts.uniqueKeys = {"SystemOpenDB.tagPath+key"};
    EXPECT_THROW(Compile("SystemOpenDB", "key,tagPath\n1,\"a,b\"\n1,\"a,b\"\n", texts), TableError);
}

// CheckOptions needs no source, so a misspelt key is found before a table is compiled. Refused are
// unknown tables and fields, a key without a field, types that are not tables, and a trailing +
// that leaves an empty field name.
TEST(TableCompilerTest, UniqueKeysMustNameTableFields) {
    for (std::string key : {"VoiceDB.sound", "VoiceDB", "LOGIN_CS_PROTO.openid", "Nope.id",
                            "VoiceDBWrap.data", "MapsDB.maps+", "MapsDB.maps+nope"}) {
        SCOPED_TRACE(key);
        CompileOptions options;
        options.uniqueKeys = {key};
        EXPECT_THROW(CheckOptions(Tables(), options), std::invalid_argument);
    }
    CompileOptions fine;
    fine.uniqueKeys = {"VoiceDB.id", "TipsTableDB.text", "MapsDB.maps+check"};
    EXPECT_NO_THROW(CheckOptions(Tables(), fine));
}

// A table added to the schema must be counted here; one that lands first or last changes the names
// below as well.
TEST(TableCompilerTest, TheSchemaHasTwentyTables) {
    auto tables = TableRowTypes(Tables());
    ASSERT_EQ(tables.size(), 20u);
    EXPECT_EQ(tables.front(), "ActivityPrivilegeDB");
    EXPECT_EQ(tables.back(), "VoiceDB");
}

// A schema with a list field in its rows, to show how such a cell is written.
const char* kListSchema = R"(
.Reward {
    kind 0 : integer
    label 1 : string
}
.Deep {
    rewards 0 : *Reward
}
.ChestDB {
    id 0 : integer
    rewards 2 : *Reward
    deep 3 : *Deep
}
.ChestDBWrap {
    data 0 : *ChestDB
}
)";

// Inside a list cell a semicolon ends a row and | separates its fields, given in the order of
// their tags. A backslash makes either sign plain text. The outer quotes belong to the CSV layer
// and are needed for the comma in "Gold, lots".
TEST(TableCompilerTest, ListCellsHoldRowsSeparatedBySemicolons) {
    auto schema = sprotogen::ParseSchemaText(kListSchema, "chest.sproto");
    auto table = CompileTable(schema, "ChestDB",
                              "id,rewards\n"
                              "1,\"2|Gold, lots;1|Diamonds \\; more\\|x;3|\"\n"
                              "2,\"\"\n"
                              "3,\n",
                              "ChestDB.csv", {});
    // Decode by hand: the generated classes do not know this schema.
    auto bytes = sproto::Unpack(table.bytes);
    // The row spans below own nothing, so bytes must stay alive until the loops are done.
    sproto::Reader wrap(bytes);
    // NextTag picks the field that the following Begin or Read call works on; the ASSERT keeps
    // BeginList from running on another one.
    ASSERT_EQ(wrap.NextTag(), 0);
    wrap.BeginList();
    std::span<const std::uint8_t> row;
    std::vector<std::vector<std::pair<std::int64_t, std::string>>> rewards;
    std::vector<bool> hasRewards;
    while (wrap.NextRow(row)) {
        sproto::Reader chest(row);
        // Both lists grow by one entry per row before its fields are read, so a row without
        // rewards leaves an empty list and false at its index.
        rewards.emplace_back();
        hasRewards.push_back(false);
        for (int tag = chest.NextTag(); tag >= 0; tag = chest.NextTag()) {
            // Fields other than rewards are passed over without reading them; the next NextTag
            // call moves on, and a negative tag ends the loop.
            if (tag != 2) {
                continue;
            }
            hasRewards.back() = true;
            chest.BeginList();
            std::span<const std::uint8_t> r;
            while (chest.NextRow(r)) {
                sproto::Reader reward(r);
                std::pair<std::int64_t, std::string> value{-1, "<none>"};
                for (int t = reward.NextTag(); t >= 0; t = reward.NextTag()) {
                    if (t == 0) {
                        value.first = reward.ReadInteger();
                    } else {
                        value.second = reward.ReadString();
                    }
                }
                rewards.back().push_back(value);
            }
        }
    }
    ASSERT_EQ(rewards.size(), 3u);
    using R = std::vector<std::pair<std::int64_t, std::string>>;
    // The last reward, "3|", has nothing after the separator, so its label is absent rather than
    // an empty text.
    EXPECT_EQ(rewards[0], (R{{2, "Gold, lots"}, {1, "Diamonds ; more|x"}, {3, "<none>"}}));
    // Quotes decide again: "" writes a list with no rows, while a bare empty cell leaves the field
    // out.
    EXPECT_TRUE(hasRewards[1]);
    EXPECT_TRUE(rewards[1].empty());
    EXPECT_FALSE(hasRewards[2]);

    // In turn: a text where kind needs an integer, three values for a row of two fields, and a
    // final backslash with nothing left to escape.
    for (std::string bad : {"1,\"x|Gold\"\n", "1,\"1|a|b\"\n", "1,\"1|a\\\"\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(CompileTable(schema, "ChestDB", "id,rewards\n" + bad, "ChestDB.csv", {}),
                     TableError);
    }
    // The rows of deep hold a list themselves, and a cell cannot express lists within lists, so
    // the column is refused even for the plain text 1.
    EXPECT_THROW(CompileTable(schema, "ChestDB", "id,deep\n1,\"1\"\n", "ChestDB.csv", {}),
                 TableError);
}

}  // namespace
}  // namespace diceboard::tablec
