/*
 * Checks the sproto codec in both directions against fixed bytes written as hex. A list of Value
 * describes a struct; Encode writes it with Writer, EncodeInPlace sizes it with Layout and fills a
 * buffer of that size with InPlaceWriter, and both must give the same hex, which Decode turns back
 * into values. The packing tests then cover the form that squeezes out zero bytes, with its masks,
 * raw runs and their limits. Malformed input must end in DecodeError, wrong use of a writer in
 * std::logic_error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "common/Hex.h"
#include "sproto/DecodeError.h"
#include "sproto/InPlaceWriter.h"
#include "sproto/Layout.h"
#include "sproto/Pack.h"
#include "sproto/Reader.h"
#include "sproto/Writer.h"

namespace diceboard::sproto {
namespace {

using testing::FromHex;
using testing::ToHex;

// One field of a test struct. kind says which of number, text, rows or nested counts; the others
// stay at their defaults, so a comparison can cover them all. The tables fill it by position and
// rely on the order of the members.
struct Value {
    int tag;
    enum { Int, Text, Rows, Nested } kind;
    std::int64_t number = 0;
    std::string text;
    std::vector<std::int64_t> rows;  // each row is a struct {tag 0: integer}
    // Each row is a struct {tag 1: list of {tag 0: integer}}.
    std::vector<std::vector<std::int64_t>> nested = {};
};

void WriteLeafRow(Writer& list, std::int64_t n) {
    // mark stands for the open row and goes back to EndRow once the inner writer is closed. A row
    // is a four-byte length followed by its struct, so n = 1 gives 04 00 00 00 01 00 04 00.
    std::size_t mark = list.BeginRow();
    Writer row(list.RowStream());
    row.WriteInteger(0, n);
    row.Close();
    list.EndRow(mark);
}

// Writes the fields in the order given, which must be one of rising tags, as the writer refuses
// others. Close comes after the last field, when the number of field words at the head of the
// struct is settled.
Bytes Encode(const std::vector<Value>& values) {
    Bytes out;
    Writer w(out);
    for (const Value& v : values) {
        switch (v.kind) {
            case Value::Int:
                w.WriteInteger(v.tag, v.number);
                break;
            case Value::Text:
                w.WriteString(v.tag, v.text);
                break;
            case Value::Rows:
                w.BeginList(v.tag);
                for (std::int64_t n : v.rows) {
                    WriteLeafRow(w, n);
                }
                w.EndList();
                break;
            case Value::Nested:
                w.BeginList(v.tag);
                for (const auto& inner : v.nested) {
                    std::size_t mark = w.BeginRow();
                    Writer row(w.RowStream());
                    row.BeginList(1);
                    for (std::int64_t n : inner) {
                        WriteLeafRow(row, n);
                    }
                    row.EndList();
                    row.Close();
                    w.EndRow(mark);
                }
                w.EndList();
                break;
        }
    }
    w.Close();
    return out;
}

// The same values through Layout and InPlaceWriter, each struct sized before it
// is written, as the generated records do.
Layout LeafLayout(std::int64_t n) {
    // An integer from 0 to 0x7ffe makes a struct of 4 bytes: two for the count and two for the
    // field word. 40000 moves to the data part and makes 12, with a four-byte length and a
    // four-byte value.
    Layout l;
    l.Integer(0, n);
    return l;
}

// Rows are sized from the inside out. {1, 2} takes 2 bytes for the count, 4 for the skip word and
// the field word, 4 for the list's length and twice 4 + 4 for the rows: 26, the 1a in the encoding
// table.
Layout NestedRowLayout(const std::vector<std::int64_t>& inner) {
    Layout l;
    l.List(1);
    for (std::int64_t n : inner) {
        l.Row(LeafLayout(n).Size());
    }
    return l;
}

// Must visit the same fields in the same order as EncodeInPlace, or the size and the field words
// worked out here would not fit what is written.
Layout StructLayout(const std::vector<Value>& values) {
    Layout l;
    for (const Value& v : values) {
        switch (v.kind) {
            case Value::Int:
                l.Integer(v.tag, v.number);
                break;
            case Value::Text:
                l.String(v.tag, v.text.size());
                break;
            case Value::Rows:
                l.List(v.tag);
                for (std::int64_t n : v.rows) {
                    l.Row(LeafLayout(n).Size());
                }
                break;
            case Value::Nested:
                l.List(v.tag);
                for (const auto& inner : v.nested) {
                    l.Row(NestedRowLayout(inner).Size());
                }
                break;
        }
    }
    return l;
}

// Fills the front of room and returns the bytes used, which the caller passes to EndRow. The
// number of field words is given at the start because the data lies behind them.
std::size_t WriteLeafInPlace(std::span<std::uint8_t> room, std::int64_t n) {
    InPlaceWriter w(room, LeafLayout(n).FieldWords());
    w.WriteInteger(0, n);
    return w.Close();
}

std::size_t WriteNestedRowInPlace(std::span<std::uint8_t> room,
                                  const std::vector<std::int64_t>& inner) {
    InPlaceWriter w(room, NestedRowLayout(inner).FieldWords());
    w.BeginList(1);
    for (std::int64_t n : inner) {
        w.EndRow(WriteLeafInPlace(w.BeginRow(), n));
    }
    w.EndList();
    return w.Close();
}

Bytes EncodeInPlace(const std::vector<Value>& values) {
    Layout layout = StructLayout(values);
    // The buffer gets its final size before writing starts; w writes into out through a span, so
    // out must not be resized while w is in use.
    Bytes out(layout.Size());
    InPlaceWriter w(out, layout.FieldWords());
    for (const Value& v : values) {
        switch (v.kind) {
            case Value::Int:
                w.WriteInteger(v.tag, v.number);
                break;
            case Value::Text:
                w.WriteString(v.tag, v.text);
                break;
            case Value::Rows:
                w.BeginList(v.tag);
                for (std::int64_t n : v.rows) {
                    w.EndRow(WriteLeafInPlace(w.BeginRow(), n));
                }
                w.EndList();
                break;
            case Value::Nested:
                w.BeginList(v.tag);
                for (const auto& inner : v.nested) {
                    w.EndRow(WriteNestedRowInPlace(w.BeginRow(), inner));
                }
                w.EndList();
                break;
        }
    }
    EXPECT_EQ(w.Close(), out.size()) << "the layout should size the struct exactly";
    return out;
}

std::vector<std::int64_t> DecodeLeafRows(Reader& r) {
    std::vector<std::int64_t> out;
    std::size_t count = r.BeginList();
    std::span<const std::uint8_t> row;
    while (r.NextRow(row)) {
        Reader rr(row);
        EXPECT_EQ(rr.NextTag(), 0);
        out.push_back(rr.ReadInteger());
    }
    EXPECT_EQ(count, out.size()) << "BeginList should count the rows NextRow gives";
    return out;
}

// The bytes carry tags but no kinds, so shape tells how to read each tag. NextTag returns a
// negative value after the last field. A tag missing from shape is left unread, and the following
// NextTag steps over its data.
std::vector<Value> Decode(std::span<const std::uint8_t> bytes, const std::vector<Value>& shape) {
    Reader r(bytes);
    std::vector<Value> out;
    for (int tag = r.NextTag(); tag >= 0; tag = r.NextTag()) {
        auto it =
            std::find_if(shape.begin(), shape.end(), [&](const Value& v) { return v.tag == tag; });
        if (it == shape.end()) {
            continue;  // unknown tags are skipped
        }
        Value v{tag, it->kind};
        if (v.kind == Value::Int) {
            v.number = r.ReadInteger();
        } else if (v.kind == Value::Text) {
            r.ReadString(v.text);
        } else if (v.kind == Value::Rows) {
            v.rows = DecodeLeafRows(r);
        } else {
            r.BeginList();
            std::span<const std::uint8_t> row;
            while (r.NextRow(row)) {
                Reader rr(row);
                EXPECT_EQ(rr.NextTag(), 1);
                v.nested.push_back(DecodeLeafRows(rr));
            }
        }
        out.push_back(v);
    }
    EXPECT_EQ(r.Size(), bytes.size()) << "the struct should occupy all of its bytes";
    return out;
}

struct EncodingCase {
    const char* name;
    std::vector<Value> values;
    const char* hex;
};

// A struct starts with a two-byte count of field words, low byte first. An even word above 0 holds
// n inline as 2n + 2: 5 gives 0c, and 0x7ffe gives fffe, the last that fits. A word of 0 sends the
// value to the data part, where a four-byte length precedes it. An odd word skips tags: between
// tag 0 and tag 4 lie three, written as 2 * 3 - 1 = 5.
const EncodingCase kEncodings[] = {
    {"no fields", {}, "00 00"},
    {"small integer inline", {{0, Value::Int, 5}}, "01 00 0c 00"},
    {"zero is written", {{0, Value::Int, 0}}, "01 00 02 00"},
    {"largest inline integer", {{0, Value::Int, 0x7ffe}}, "01 00 fe ff"},
    {"first integer in data", {{0, Value::Int, 0x7fff}}, "01 00 00 00 04 00 00 00 ff 7f 00 00"},
    {"negative integer", {{0, Value::Int, -1}}, "01 00 00 00 04 00 00 00 ff ff ff ff"},
    {"64-bit integer",
     {{0, Value::Int, (std::int64_t{1} << 32) + 5}},
     "01 00 00 00 08 00 00 00 05 00 00 00 01 00 00 00"},
    {"first tag is 1", {{1, Value::Int, 7}, {2, Value::Int, 8}}, "03 00 01 00 10 00 12 00"},
    {"gap of three tags", {{0, Value::Int, 0}, {4, Value::Int, 1}}, "03 00 02 00 05 00 04 00"},
    {"text", {{0, Value::Text, 0, "ab"}}, "01 00 00 00 02 00 00 00 61 62"},
    {"empty text is written", {{0, Value::Text, 0, ""}}, "01 00 00 00 00 00 00 00"},
    {"UTF-8 text longer than a short string",
     {{0, Value::Text, 0, "grüße aus dem würfelspiel"}},
     "01 00 00 00 1c 00 00 00 67 72 c3 bc c3 9f 65 20 61 75 73 20 64 65 6d 20 77 c3 bc 72 66 65 "
     "6c 73 70 69 65 6c"},
    {"list of two rows",
     {{0, Value::Rows, 0, "", {1, 2}}},
     "01 00 00 00 10 00 00 00 04 00 00 00 01 00 04 00 04 00 00 00 01 00 06 00"},
    {"empty list", {{0, Value::Rows, 0, "", {}}}, "01 00 00 00 00 00 00 00"},
    {"mixed inline and data",
     {{0, Value::Text, 0, "x"}, {1, Value::Int, 3}, {2, Value::Int, -2}},
     "03 00 00 00 08 00 00 00 01 00 00 00 78 04 00 00 00 fe ff ff ff"},
    {"list behind a gap, then text behind the list",
     {{1, Value::Rows, 0, "", {3}}, {2, Value::Text, 0, "ok"}},
     "03 00 01 00 00 00 00 00 08 00 00 00 04 00 00 00 01 00 08 00 02 00 00 00 6f 6b"},
    {"rows holding lists, then a field behind them",
     {{0, Value::Nested, 0, "", {}, {{1, 2}, {}, {40000}}}, {2, Value::Int, -1}},
     "03 00 00 00 01 00 00 00 4a 00 00 00 1a 00 00 00 02 00 01 00 00 00 10 00 00 00 04 00 00 00 "
     "01 00 04 00 04 00 00 00 01 00 06 00 0a 00 00 00 02 00 01 00 00 00 00 00 00 00 1a 00 00 00 "
     "02 00 01 00 00 00 10 00 00 00 0c 00 00 00 01 00 00 00 04 00 00 00 40 9c 00 00 04 00 00 00 "
     "ff ff ff ff"},
};

TEST(SprotoEncoding, MatchesTheWireFormat) {
    for (const EncodingCase& c : kEncodings) {
        EXPECT_EQ(ToHex(Encode(c.values)), c.hex) << c.name;
    }
}

TEST(SprotoEncoding, InPlaceWriterMatchesTheWireFormat) {
    for (const EncodingCase& c : kEncodings) {
        EXPECT_EQ(ToHex(EncodeInPlace(c.values)), c.hex) << c.name;
    }
}

TEST(SprotoEncoding, DecodesWhatItEncodes) {
    for (const EncodingCase& c : kEncodings) {
        Bytes bytes = FromHex(c.hex);
        std::vector<Value> back = Decode(bytes, c.values);
        // Ends the test on a wrong number of fields, since the loop below indexes both lists up to
        // back.size().
        ASSERT_EQ(back.size(), c.values.size()) << c.name;
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].tag, c.values[i].tag) << c.name;
            EXPECT_EQ(back[i].number, c.values[i].number) << c.name;
            EXPECT_EQ(back[i].text, c.values[i].text) << c.name;
            EXPECT_EQ(back[i].rows, c.values[i].rows) << c.name;
            EXPECT_EQ(back[i].nested, c.values[i].nested) << c.name;
        }
    }
}

TEST(SprotoEncoding, UnknownTagsAreSkippedWithTheirData) {
    // tag 0 text "x" (unknown to the reader), tag 1 integer 3.
    Bytes bytes = FromHex("02 00 00 00 08 00 01 00 00 00 78");
    // Tag 0 is absent from the shape, so Decode passes it without reading. The word 08 then gives
    // 8 / 2 - 1 = 3, and the size check at the end of Decode still counts the skipped 78.
    std::vector<Value> back = Decode(bytes, {{1, Value::Int}});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].number, 3);
}

TEST(SprotoEncoding, SizeCountsOnlyTheStruct) {
    // Trailing bytes after the struct (the packing's padding) are not part of it.
    Bytes bytes = FromHex("01 00 00 00 02 00 00 00 61 62 00 00 00 00");
    Reader r(bytes);
    while (r.NextTag() >= 0) {
    }
    // 2 bytes for the count, 2 for the field word, 4 for the length and 2 for the text make 10 of
    // the 14.
    EXPECT_EQ(r.Size(), 10u);
}

TEST(SprotoDecoding, TextReplacesWhatItsStringHeld) {
    Bytes bytes = FromHex("01 00 00 00 02 00 00 00 61 62");
    // One string is shorter and one longer than common short-string buffers, so both ways a
    // std::string may store its text are overwritten. Neither may keep a part of its old text
    // behind ab.
    for (std::string held : {std::string("short"), std::string(40, 'x')}) {
        Reader r(bytes);
        ASSERT_EQ(r.NextTag(), 0);
        r.ReadString(held);
        EXPECT_EQ(held, "ab");
    }
}

TEST(SprotoEncoding, FieldsOutOfOrderAreRejectedByTheWriter) {
    Bytes out;
    Writer w(out);
    w.WriteInteger(2, 1);
    EXPECT_THROW(w.WriteInteger(2, 1), std::logic_error);
    EXPECT_THROW(w.WriteInteger(1, 1), std::logic_error);
}

TEST(SprotoEncoding, InPlaceWriterFaultsThrowInsteadOfWritingPastItsRoom) {
    struct Fault {
        const char* name;
        std::size_t room;
        std::size_t fieldWords;
        std::function<void(InPlaceWriter&)> write;
    };
    // -1 needs 2 + 2 + 4 + 4 = 12 bytes, so 11 fall one short; one field word needs 4, so 3 do.
    // Tag 2 as the first field takes a skip word and its own word, two where one was announced.
    // The 16-byte cases have room enough, which leaves the word count or the tag order as the
    // fault.
    const Fault cases[] = {
        {"room short of an integer's data", 11, 1, [](InPlaceWriter& w) { w.WriteInteger(0, -1); }},
        {"room short of the field words", 3, 1, [](InPlaceWriter&) {}},
        {"more field words than announced", 16, 1,
         [](InPlaceWriter& w) {
             w.WriteInteger(0, 1);
             w.WriteInteger(1, 1);
         }},
        {"a gap's skip word not announced", 16, 1, [](InPlaceWriter& w) { w.WriteInteger(2, 1); }},
        {"fewer field words than announced", 16, 2,
         [](InPlaceWriter& w) {
             w.WriteInteger(0, 1);
             w.Close();
         }},
        {"tags out of order", 16, 2,
         [](InPlaceWriter& w) {
             w.WriteInteger(1, 1);
             w.WriteInteger(0, 1);
         }},
        {"a row longer than the room left", 12, 1,
         [](InPlaceWriter& w) {
             w.BeginList(0);
             w.EndRow(w.BeginRow().size() + 1);
         }},
    };
    for (const Fault& c : cases) {
        // Four guard bytes follow the room. The writer gets a span that ends before them, and they
        // must still be 0xee after the throw.
        Bytes room(c.room + 4, 0xee);
        // The writer is built inside the macro, as too little room for the field words is a fault
        // even when no field is written.
        EXPECT_THROW(
            {
                InPlaceWriter w(std::span<std::uint8_t>(room).first(c.room), c.fieldWords);
                c.write(w);
            },
            std::logic_error)
            << c.name;
        EXPECT_TRUE(std::all_of(room.begin() + static_cast<std::ptrdiff_t>(c.room), room.end(),
                                [](std::uint8_t b) { return b == 0xee; }))
            << c.name << ": bytes behind the room were written";
    }
}

struct BadInput {
    const char* name;
    const char* hex;
    std::function<void(Reader&)> read;
};

TEST(SprotoDecoding, MalformedInputThrowsDecodeError) {
    auto readAll = [](Reader& r) {
        while (r.NextTag() >= 0) {
        }
    };
    // The first cases break the header or a length, so walking the tags is enough. The later ones
    // need a read: an integer's data is 4 or 8 bytes, not 3, a text cannot be inline, and a list
    // of 6 bytes cannot hold a row that announces 8 after its own 4-byte length. The length near 4
    // GiB would wrap a 32-bit sum of position and length.
    const BadInput cases[] = {
        {"empty input", "", readAll},
        {"one byte header", "01", readAll},
        {"field words past the end", "02 00 02 00", readAll},
        {"data length cut short", "01 00 00 00 04 00", readAll},
        {"data past the end", "01 00 00 00 08 00 00 00 01 02", readAll},
        {"length near 4 GiB", "01 00 00 00 ff ff ff ff 01", readAll},
        {"integer of three bytes", "01 00 00 00 03 00 00 00 01 02 03",
         [](Reader& r) {
             r.NextTag();
             r.ReadInteger();
         }},
        {"text given inline", "01 00 04 00",
         [](Reader& r) {
             r.NextTag();
             std::string text;
             r.ReadString(text);
         }},
        {"list row past its list", "01 00 00 00 06 00 00 00 08 00 00 00 01 00",
         [](Reader& r) {
             r.NextTag();
             r.BeginList();
             std::span<const std::uint8_t> row;
             while (r.NextRow(row)) {
             }
         }},
        {"list row length cut short", "01 00 00 00 02 00 00 00 08 00",
         [](Reader& r) {
             r.NextTag();
             r.BeginList();
             std::span<const std::uint8_t> row;
             while (r.NextRow(row)) {
             }
         }},
    };
    for (const BadInput& c : cases) {
        Bytes bytes = FromHex(c.hex);
        EXPECT_THROW(
            {
                Reader r(bytes);
                c.read(r);
            },
            DecodeError)
            << c.name;
    }
}

struct PackCase {
    const char* name;
    const char* plain;
    const char* packed;
};

// Input is taken in groups of eight bytes, a short last one filled with zeros. A group becomes a
// mask, bit i for byte i, and its non-zero bytes: 01 00 a4 0f 01 00 10 00 sets bits 0, 2, 3, 4 and
// 6, which is 5d. A group without zeros opens a run: ff, the number of groups less one, then the
// groups unchanged. A group with six non-zero bytes may stay in an open run but does not open one.
const PackCase kPacks[] = {
    {"empty", "", ""},
    {"heartbeat frame, short tail", "01 00 a2 0f 00 00", "0d 01 a2 0f"},
    {"heartbeat answer", "01 00 a4 0f 01 00 10 00", "5d 01 a4 0f 01 10"},
    {"all zero group", "00 00 00 00 00 00 00 00", "00"},
    {"one dense group", "01 02 03 04 05 06 07 08", "ff 00 01 02 03 04 05 06 07 08"},
    {"dense run then sparse group",
     "01 02 03 04 05 06 07 08 11 12 13 14 15 16 17 18 00 00 00 00 00 00 00 09",
     "ff 01 01 02 03 04 05 06 07 08 11 12 13 14 15 16 17 18 80 09"},
    {"six non-zero bytes stay in an open run", "01 02 03 04 05 06 07 08 00 01 02 03 04 05 06 00",
     "ff 01 01 02 03 04 05 06 07 08 00 01 02 03 04 05 06 00"},
    {"six non-zero bytes do not open a run", "00 01 02 03 04 05 06 00", "7e 01 02 03 04 05 06"},
    {"dense run ending in a short tail", "01 02 03 04 05 06 07 08 01 02 03 04 05 06 07",
     "ff 01 01 02 03 04 05 06 07 08 01 02 03 04 05 06 07 00"},
};

TEST(SprotoPacking, MatchesTheReferenceForm) {
    for (const PackCase& c : kPacks) {
        EXPECT_EQ(ToHex(Pack(FromHex(c.plain))), c.packed) << c.name;
    }
}

TEST(SprotoPacking, UnpacksToWholeGroups) {
    for (const PackCase& c : kPacks) {
        Bytes plain = FromHex(c.plain);
        // Packing does not keep the input's length, so the expected bytes are rounded up to whole
        // groups: 6 becomes (6 + 7) / 8 * 8 = 8.
        plain.resize((plain.size() + 7) / 8 * 8, 0);
        EXPECT_EQ(ToHex(Unpack(FromHex(c.packed))), ToHex(plain)) << c.name;
    }
}

// Every group mask (0xff heads a run instead), with distinct bytes: alone or
// behind a whole dense group, and at the end of the stream, before a single byte,
// or before a whole dense group, whose bytes must not leak into it. A byte that
// the mask names may itself be zero.
TEST(SprotoPacking, EveryMaskPutsItsBytesInTheirPlaces) {
    const char* leaders[] = {"", "ff 00 b1 b2 b3 b4 b5 b6 b7 b8"};
    const char* followers[] = {"", "00", "ff 00 a1 a2 a3 a4 a5 a6 a7 a8"};
    for (const char* leader : leaders) {
        for (const char* follower : followers) {
            Bytes lead = FromHex(leader);
            Bytes tail = FromHex(follower);
            Bytes leadPlain = Unpack(lead);
            Bytes tailPlain = Unpack(tail);
            for (unsigned mask = 0; mask < 0xff; ++mask) {
                for (std::uint8_t first : {std::uint8_t{0x31}, std::uint8_t{0}}) {
                    Bytes packed = lead;
                    packed.push_back(static_cast<std::uint8_t>(mask));
                    Bytes plain = leadPlain;
                    plain.resize(plain.size() + 8, 0);
                    // Taken after the resize, which may move the storage, and not used after the
                    // insert below.
                    std::uint8_t* group = plain.data() + leadPlain.size();
                    std::uint8_t next = first;
                    for (int i = 0; i < 8; ++i) {
                        if (mask & (1u << i)) {
                            packed.push_back(next);
                            group[i] = next;
                            // Later bytes depend on the position, so a swap would show. With first
                            // at 0x31, mask 5 gives packed 05 31 41 and plain 31 00 41 followed by
                            // zeros.
                            next = static_cast<std::uint8_t>(0x41 + i);
                        }
                    }
                    packed.insert(packed.end(), tail.begin(), tail.end());
                    plain.insert(plain.end(), tailPlain.begin(), tailPlain.end());
                    EXPECT_EQ(ToHex(Unpack(packed)), ToHex(plain))
                        << "mask " << mask << " after '" << leader << "' before '" << follower
                        << "'";
                }
            }
        }
    }
}

TEST(SprotoPacking, LongDenseRunsSplitAt256Groups) {
    Bytes plain(257 * 8, 0x5a);
    Bytes packed = Pack(plain);
    // 256 groups fill the first run, whose count byte is 255, so it takes 2 + 2048 bytes. The
    // 257th group opens a second run at offset 2050 with a count byte of 0.
    ASSERT_EQ(packed.size(), 2 + 256 * 8 + 2 + 8u);
    EXPECT_EQ(packed[0], 0xff);
    EXPECT_EQ(packed[1], 0xff);
    EXPECT_EQ(packed[2 + 256 * 8], 0xff);
    EXPECT_EQ(packed[3 + 256 * 8], 0x00);
    EXPECT_EQ(Unpack(packed), plain);
}

TEST(SprotoPacking, FullRunEndingInAShortGroup) {
    // 256 dense groups, the last one a 7-byte tail: the run closes at the input's end.
    Bytes plain(256 * 8 - 1, 0x5a);
    Bytes packed = Pack(plain);
    // The tail has seven non-zero bytes and rides in the run, filled up with one zero: 2 + 2048
    // bytes. Unpacking gives that zero back, and pop_back removes it before the comparison.
    ASSERT_EQ(packed.size(), 2 + 256 * 8u);
    EXPECT_EQ(packed[1], 0xff);
    EXPECT_EQ(packed.back(), 0x00);
    Bytes back = Unpack(packed);
    back.pop_back();
    EXPECT_EQ(back, plain);
}

// Streams too long to spell out: each side is hex pieces, each repeated.
struct Piece {
    const char* hex;
    int times;
};

Bytes Concat(std::initializer_list<Piece> pieces) {
    Bytes out;
    for (const Piece& p : pieces) {
        Bytes bytes = FromHex(p.hex);
        for (int i = 0; i < p.times; ++i) {
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

struct LongPackCase {
    const char* name;
    Bytes plain;
    Bytes packed;
};

// The four groups have eight, six, seven and five non-zero bytes in this order. The first opens a
// run, six or seven may stay in one, and five end it.
constexpr const char* kDense = "5a 5a 5a 5a 5a 5a 5a 5a";
constexpr const char* kSix = "00 5a 5a 5a 5a 5a 5a 00";
constexpr const char* kSeven = "5a 5a 5a 00 5a 5a 5a 5a";
constexpr const char* kFive = "5a 00 5a 00 5a 5a 5a 00";

// Sums behind the table: 1 + 100 + 100 + 55 groups fill a run of 256, so the last two groups of
// six fall outside and get mask 7e. Of 300 groups 44 remain after the first run, and 44 - 1 is 2b.
// The group of five has bits 0, 2, 4, 5 and 6 set, which is 75.
const LongPackCase kLongPacks[] = {
    {"512 dense groups are two full runs",
     Concat({{kDense, 512}}),
     Concat({{"ff ff", 1}, {kDense, 256}, {"ff ff", 1}, {kDense, 256}})},
    {"six and seven non-zero bytes ride inside a long run up to its 256 groups",
     Concat({{kDense, 1}, {kSix, 100}, {kSeven, 100}, {kDense, 55}, {kSix, 2}}),
     Concat({{"ff ff", 1},
             {kDense, 1},
             {kSix, 100},
             {kSeven, 100},
             {kDense, 55},
             {"7e 5a 5a 5a 5a 5a 5a", 2}})},
    {"a group of five non-zero bytes ends a run of 44",
     Concat({{kDense, 300}, {kFive, 1}}),
     Concat({{"ff ff", 1}, {kDense, 256}, {"ff 2b", 1}, {kDense, 44}, {"75 5a 5a 5a 5a 5a", 1}})},
    {"a short tail of three bytes after a long run",
     Concat({{kDense, 300}, {"5a 5a 5a", 1}}),
     Concat({{"ff ff", 1}, {kDense, 256}, {"ff 2b", 1}, {kDense, 44}, {"07 5a 5a 5a", 1}})},
    {"zero groups unpack to eight times their packed size, then a run",
     Concat({{"00 00 00 00 00 00 00 00", 1000}, {kDense, 2}}),
     Concat({{"00", 1000}, {"ff 01", 1}, {kDense, 2}})},
    {"zero groups, then a run longer than the room they leave",
     Concat({{"00 00 00 00 00 00 00 00", 500}, {kDense, 256}}),
     Concat({{"00", 500}, {"ff ff", 1}, {kDense, 256}})},
};

TEST(SprotoPacking, LongStreamsMatchTheReferenceForm) {
    for (const LongPackCase& c : kLongPacks) {
        EXPECT_EQ(ToHex(Pack(c.plain)), ToHex(c.packed)) << c.name;
        Bytes plain = c.plain;
        plain.resize((plain.size() + 7) / 8 * 8, 0);
        EXPECT_EQ(ToHex(Unpack(c.packed)), ToHex(plain)) << c.name;
    }
}

TEST(SprotoPacking, PacksBehindWhatTheOutputHolds) {
    for (const PackCase& c : kPacks) {
        // Two bytes put the packed form at an offset that is no multiple of eight, so groups must
        // be counted from the input and not from the output.
        Bytes out{0xaa, 0xbb};
        Pack(FromHex(c.plain), out);
        EXPECT_EQ(ToHex(out), ToHex(Concat({{"aa bb", 1}, {c.packed, 1}}))) << c.name;
    }
}

TEST(SprotoPacking, RoundTripsRandomInput) {
    std::mt19937 rng(42);
    // Steps of 7 bring lengths of every remainder modulo 8. density is the chance in percent that
    // a byte is non-zero: 0 gives zero groups throughout, and 100 a single dense run.
    for (int size = 0; size < 300; size += 7) {
        for (int density : {0, 30, 75, 95, 100}) {
            Bytes plain(size);
            for (auto& b : plain) {
                b = static_cast<int>(rng() % 100) < density
                        ? static_cast<std::uint8_t>(1 + rng() % 255)
                        : 0;
            }
            Bytes back = Unpack(Pack(plain));
            // Stops the test on a wrong length; std::equal reads as many bytes from back as plain
            // has and could otherwise run past its end.
            ASSERT_EQ(back.size(), (plain.size() + 7) / 8 * 8) << size << " " << density;
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin()))
                << size << " " << density;
            EXPECT_TRUE(
                std::all_of(back.begin() + size, back.end(), [](auto b) { return b == 0; }));
        }
    }
}

TEST(SprotoPacking, TruncatedStreamsThrowDecodeError) {
    const char* cases[] = {
        "ff",                                   // run without its count
        "ff 00 01 02 03",                       // run shorter than its group
        "ff 01 01 02 03 04 05 06 07 08",        // second group missing
        "03 01",                                // mask announces two bytes, one follows
        "5d 01 a4 0f 01",                       // heartbeat answer cut inside its group
        "ff 00 01 02 03 04 05 06 07 08 03 01",  // a whole run, then a group cut short
        "00 00 ff",                             // zero groups, then a run without its count
    };
    for (const char* hex : cases) {
        // The mask or the run's count byte says how many bytes must follow, and each case ends
        // before they do. The last two begin with complete groups, and the error must still come
        // instead of a partial result.
        EXPECT_THROW(Unpack(FromHex(hex)), DecodeError) << hex;
    }
}

}  // namespace
}  // namespace diceboard::sproto
