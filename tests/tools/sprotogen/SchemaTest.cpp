/*
 * Checks the schema parser by feeding it short schema texts and looking at the types, tags and
 * protocol ids it gives back, or at the error it throws. ParseSchemaText judges one text by
 * itself; CheckAcrossFiles then takes the parsed schemas together and finds clashes between them.
 * Error texts are compared by their beginning, so the file, line and reason are fixed while the
 * tail may change.
 */
#include <gtest/gtest.h>

#include "Generator.h"
#include "Schema.h"

namespace diceboard::sprotogen {
namespace {

TEST(SprotoSchema, ParsesRowsAndProtocols) {
    Schema s = ParseSchemaText(R"(
        # rows first
        .ROW_LIST {
            id 0 : integer
            name 1 : string
        }
        KORVAN_CS_USE_PROP_PROTO 3005 {
            request {
                prop_id 1 : integer
                target 2 : integer
            }
        }
        FRAME_CS_HEART_BEAT_PROTO 2000 {
            request {}
        }
        LIST_SC_PROTO 3006 {
            request {
                rows 0 : *ROW_LIST
            }
        }
    )",
                               "t.sproto");
    // One row struct and three protocols make four types; the ASSERT stops the test before
    // types[0] is read from an empty list.
    ASSERT_EQ(s.types.size(), 4u);
    EXPECT_FALSE(s.types[0].isMessage);
    const Type* useProp = s.Find("KORVAN_CS_USE_PROP_PROTO");
    ASSERT_NE(useProp, nullptr);
    EXPECT_TRUE(useProp->isMessage);
    EXPECT_EQ(useProp->protocolId, 3005);
    ASSERT_EQ(useProp->fields.size(), 2u);
    EXPECT_EQ(useProp->fields[0].tag, 1);
    EXPECT_EQ(useProp->fields[1].tag, 2);
    // An empty request still yields a type, just one without fields.
    EXPECT_TRUE(s.Find("FRAME_CS_HEART_BEAT_PROTO")->fields.empty());
    // The asterisk moves into the kind: "*ROW_LIST" becomes List with the bare row name in
    // rowType.
    const Field& rows = s.Find("LIST_SC_PROTO")->fields[0];
    EXPECT_EQ(rows.kind, FieldKind::List);
    EXPECT_EQ(rows.rowType, "ROW_LIST");
}

struct BadSchema {
    const char* name;
    const char* text;
    const char* message;  // expected start of what()
};

TEST(SprotoSchema, RejectsBadSchemasNamingFileAndLine) {
    const BadSchema cases[] = {
        {"duplicate tag", ".R {\n a 0 : integer\n b 0 : integer\n}",
         "x.sproto:3: R: tag 0 is used twice"},
        {"tag going down", ".R {\n a 1 : integer\n b 0 : integer\n}",
         "x.sproto:3: R: tag 0 of b goes down"},
        {"unknown type", ".R {\n a 0 : float\n}", "x.sproto:2: field a: unknown type 'float'"},
        {"boolean is not ours", ".R {\n a 0 : boolean\n}",
         "x.sproto:2: field a: unknown type 'boolean'"},
        {"list of integers", ".R {\n a 0 : *integer\n}", "x.sproto:2: field a: lists of integer"},
        {"fixed point", ".R {\n a 0 : integer(2)\n}", "x.sproto:2: field a: type 'integer(...)'"},
        {"unknown row", ".R {\n a 0 : *NOPE\n}", "x.sproto:2: R: unknown row type 'NOPE'"},
        {"list of a message", "M_SC_PROTO 1 {\n request {}\n}\n.R {\n a 0 : *M_SC_PROTO\n}",
         "x.sproto:5: R: a list cannot hold message"},
        {"duplicate field", ".R {\n a 0 : integer\n a 1 : integer\n}",
         "x.sproto:3: R: field a is declared twice"},
        {"duplicate type", ".R {\n}\n.R {\n}", "x.sproto:3: type R is declared twice"},
        {"duplicate id", "A 7 {\n request {}\n}\nB 7 {\n request {}\n}",
         "x.sproto:4: protocol id 7 of B"},
        {"reserved name", ".R {\n class 0 : integer\n}",
         "x.sproto:2: R: field name 'class' is reserved"},
        {"nested type", ".R {\n .S {\n }\n}", "x.sproto:2: nested types are not supported"},
        {"response", "A 1 {\n response {}\n}", "x.sproto:2: protocol A: only an inline 'request'"},
        {"no request", "A 1 {\n}", "x.sproto:1: protocol A has no request"},
        {"missing tag", ".R {\n a : integer\n}", "x.sproto:2: field a needs a tag"},
        {"unterminated", ".R {\n a 0 : integer\n", "x.sproto:3: unterminated struct R"},
        {"tag too large", ".R {\n a 40000 : integer\n}", "x.sproto:2: tag 40000 out of range"},
    };
    for (const BadSchema& c : cases) {
        try {
            ParseSchemaText(c.text, "x.sproto");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SchemaError& e) {
            // rfind with position 0 can match at the very start or not at all, which makes this a
            // prefix test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
        }
    }
}

// Both texts are valid alone. The pairs share first the id 7, then the name A with different ids,
// and at last neither, so either clash is enough to throw.
TEST(SprotoSchema, RejectsTypesAndIdsRepeatedAcrossFiles) {
    std::vector<Schema> schemas = {ParseSchemaText("A 7 {\n request {}\n}", "a.sproto"),
                                   ParseSchemaText("B 7 {\n request {}\n}", "b.sproto")};
    EXPECT_THROW(CheckAcrossFiles(schemas), SchemaError);
    schemas[1] = ParseSchemaText("A 8 {\n request {}\n}", "b.sproto");
    EXPECT_THROW(CheckAcrossFiles(schemas), SchemaError);
    schemas[1] = ParseSchemaText("B 8 {\n request {}\n}", "b.sproto");
    EXPECT_NO_THROW(CheckAcrossFiles(schemas));
}

// Underscores and inner capitals stay as they are: player_id becomes Player_id, not PlayerId.
TEST(SprotoSchema, PresenceNamesRaiseOnlyTheFirstLetter) {
    EXPECT_EQ(Raise("player_id"), "Player_id");
    EXPECT_EQ(Raise("msgId"), "MsgId");
    EXPECT_EQ(Raise("errCode"), "ErrCode");
}

}  // namespace
}  // namespace diceboard::sprotogen
