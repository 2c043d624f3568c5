#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "common/Hex.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"
#include "sproto/Reader.h"
#include "sproto/Writer.h"

namespace diceboard::sproto {
namespace {

using testing::FromHex;
using testing::ToHex;

struct Value {
    int tag;
    enum { Int, Text, Rows } kind;
    std::int64_t number = 0;
    std::string text;
    std::vector<std::int64_t> rows;  // each row is a struct {tag 0: integer}
};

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
                    std::size_t mark = w.BeginRow();
                    Writer row(w.RowStream());
                    row.WriteInteger(0, n);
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
            v.text = r.ReadString();
        } else {
            r.BeginList();
            std::span<const std::uint8_t> row;
            while (r.NextRow(row)) {
                Reader rr(row);
                EXPECT_EQ(rr.NextTag(), 0);
                v.rows.push_back(rr.ReadInteger());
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
    {"list of two rows",
     {{0, Value::Rows, 0, "", {1, 2}}},
     "01 00 00 00 10 00 00 00 04 00 00 00 01 00 04 00 04 00 00 00 01 00 06 00"},
    {"empty list", {{0, Value::Rows, 0, "", {}}}, "01 00 00 00 00 00 00 00"},
    {"mixed inline and data",
     {{0, Value::Text, 0, "x"}, {1, Value::Int, 3}, {2, Value::Int, -2}},
     "03 00 00 00 08 00 00 00 01 00 00 00 78 04 00 00 00 fe ff ff ff"},
};

TEST(SprotoEncoding, MatchesTheWireFormat) {
    for (const EncodingCase& c : kEncodings) {
        EXPECT_EQ(ToHex(Encode(c.values)), c.hex) << c.name;
    }
}

TEST(SprotoEncoding, DecodesWhatItEncodes) {
    for (const EncodingCase& c : kEncodings) {
        Bytes bytes = FromHex(c.hex);
        std::vector<Value> back = Decode(bytes, c.values);
        ASSERT_EQ(back.size(), c.values.size()) << c.name;
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].tag, c.values[i].tag) << c.name;
            EXPECT_EQ(back[i].number, c.values[i].number) << c.name;
            EXPECT_EQ(back[i].text, c.values[i].text) << c.name;
            EXPECT_EQ(back[i].rows, c.values[i].rows) << c.name;
        }
    }
}

TEST(SprotoEncoding, UnknownTagsAreSkippedWithTheirData) {
    // tag 0 text "x" (unknown to the reader), tag 1 integer 3.
    Bytes bytes = FromHex("02 00 00 00 08 00 01 00 00 00 78");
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
    EXPECT_EQ(r.Size(), 10u);
}

TEST(SprotoEncoding, FieldsOutOfOrderAreRejectedByTheWriter) {
    Bytes out;
    Writer w(out);
    w.WriteInteger(2, 1);
    EXPECT_THROW(w.WriteInteger(2, 1), std::logic_error);
    EXPECT_THROW(w.WriteInteger(1, 1), std::logic_error);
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
             r.ReadString();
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
        plain.resize((plain.size() + 7) / 8 * 8, 0);
        EXPECT_EQ(ToHex(Unpack(FromHex(c.packed))), ToHex(plain)) << c.name;
    }
}

TEST(SprotoPacking, LongDenseRunsSplitAt256Groups) {
    Bytes plain(257 * 8, 0x5a);
    Bytes packed = Pack(plain);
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
    ASSERT_EQ(packed.size(), 2 + 256 * 8u);
    EXPECT_EQ(packed[1], 0xff);
    EXPECT_EQ(packed.back(), 0x00);
    Bytes back = Unpack(packed);
    back.pop_back();
    EXPECT_EQ(back, plain);
}

TEST(SprotoPacking, RoundTripsRandomInput) {
    std::mt19937 rng(42);
    for (int size = 0; size < 300; size += 7) {
        for (int density : {0, 30, 75, 95, 100}) {
            Bytes plain(size);
            for (auto& b : plain) {
                b = static_cast<int>(rng() % 100) < density
                        ? static_cast<std::uint8_t>(1 + rng() % 255)
                        : 0;
            }
            Bytes back = Unpack(Pack(plain));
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
        "ff",                             // run without its count
        "ff 00 01 02 03",                 // run shorter than its group
        "ff 01 01 02 03 04 05 06 07 08",  // second group missing
        "03 01",                          // mask announces two bytes, one follows
        "5d 01 a4 0f 01",                 // heartbeat answer cut inside its group
    };
    for (const char* hex : cases) {
        EXPECT_THROW(Unpack(FromHex(hex)), DecodeError) << hex;
    }
}

}  // namespace
}  // namespace diceboard::sproto
