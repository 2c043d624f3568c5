// The reader of the web host's JSON: its three bounds, and values that reach the client
// only as scalars, never as a nested value written back out.
#include <gtest/gtest.h>

#include <string>

#include "shell/WebJson.h"

namespace diceboard {
namespace {

// Wraps inner in the given number of levels: two levels of square brackets give [[0]]. With an
// opening of {"a": each level is an object that holds the next.
std::string Nested(int levels, const std::string& open, const std::string& close,
                   const std::string& inner = "0") {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

// Members(2) gives {"k0": 0,"k1": 0}. The keys differ, so none can replace another and the count
// is exact.
std::string Members(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\": 0";
    }
    return text + "}";
}

TEST(WebJsonTest, RefusesTextPastItsSizeDepthOrCount) {
    // At most 1000 bytes, 4 levels and 10 values. The size includes the quotes, so 998 letters
    // just fit. The outermost container counts as a value: an object with nine members makes ten,
    // and an array of ten ones makes eleven.
    constexpr WebJsonLimits kLimits{1000, 4, 10};
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"at the size", "\"" + std::string(998, 'a') + "\"", true},
        {"one byte past the size", "\"" + std::string(999, 'a') + "\"", false},
        {"arrays at the depth", Nested(4, "[", "]"), true},
        {"arrays one past the depth", Nested(5, "[", "]"), false},
        {"objects one past the depth", Nested(5, "{\"a\":", "}"), false},
        // Far deeper than any stack would take if anything recursed on it.
        {"arrays 200,000 deep", Nested(200000, "[", "]"), false},
        {"the outer object and nine members", Members(9), true},
        {"the outer object and ten members", Members(10), false},
        {"eleven elements", "[" + std::string("1,1,1,1,1,1,1,1,1,1") + "]", false},
        {"not JSON", "{\"a\": ", false},
        {"two values", "1 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 200,000-deep arrays take 400,001 bytes and would fail on size alone. Raising the
        // size limit to the text's own length leaves the depth limit to refuse them.
        const WebJsonLimits limits =
            c.text.size() > 2000 ? WebJsonLimits{c.text.size(), 4, 10} : kLimits;
        // Both entry points must agree: where TryParse gives no value, Parse throws WebJsonError.
        EXPECT_EQ(WebJson::TryParse(c.text, limits).has_value(), c.read);
        if (!c.read) {
            EXPECT_THROW(WebJson::Parse(c.text, limits), WebJsonError);
        }
    }
}

TEST(WebJsonTest, OnlyScalarsHaveATextForm) {
    const std::pair<const char*, const char*> scalars[] = {
        {R"("text")", "text"}, {"12", "12"},       {"-7", "-7"},
        {"18446744073709551615", "18446744073709551615"},
        {"1.5", "1.5"},        {"2.0", "2.0"},     {"1e100", "1e+100"},
        {"true", "True"},      {"false", "False"}, {"null", ""},
    };
    constexpr WebJsonLimits kLimits{1024, 8, 64};
    // Numbers keep their kind: 2.0 does not shrink to 2, and the largest unsigned 64-bit value
    // comes through without loss. null has the empty text, unlike the containers below, which have
    // no text at all.
    for (const auto& [text, form] : scalars) {
        SCOPED_TRACE(text);
        EXPECT_EQ(WebJson::TextOf(WebJson::Parse(text, kLimits)), form);
    }
    for (const char* text : {"[]", "[1, [2]]", "{}", R"({"a": [1]})"}) {
        EXPECT_EQ(WebJson::TextOf(WebJson::Parse(text, kLimits)), std::nullopt) << text;
    }
}

TEST(WebJsonTest, ATableKeepsScalarsAndObjectsInOrderAndLeavesArraysOut) {
    auto table = WebJson::ToTable(WebJson::Parse(
        R"({"z": 1, "list": [1, 2], "a": {"b": "c", "deep": [[3]]}, "n": null})",
        WebJsonLimits{1024, 8, 64}));
    // list is dropped, so three of the four members remain, in their order in the text. The same
    // rule holds inside a, where deep is left out.
    ASSERT_EQ(table->Count(), 3);
    EXPECT_EQ(table->members()[0].key, "z");
    EXPECT_EQ(table->members()[1].key, "a");
    EXPECT_EQ(table->members()[2].key, "n");
    EXPECT_FALSE(table->Contains("list"));
    EXPECT_EQ(table->Int("z"), 1);
    ASSERT_NE(table->Table("a"), nullptr);
    EXPECT_EQ(table->Table("a")->Text("b"), "c");
    EXPECT_FALSE(table->Table("a")->Contains("deep"));
    EXPECT_EQ(table->Text("n"), "");
}

}  // namespace
}  // namespace diceboard
