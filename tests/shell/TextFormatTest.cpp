/*
 * Runs FormatText over tables of format, values and expected output, with placeholders such as {0}
 * and {0:F2}. ExpectCases does the comparing; the currency test has its own loop because its rows
 * need the formats of different languages. The tables fix number formats, rounding, currency
 * layout and what becomes of text that is no valid placeholder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shell/CurrencyFormat.h"
#include "shell/TextFormat.h"

namespace diceboard {
namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
};

// Rows use the default CurrencyFormat unless one is passed. EXPECT_EQ lets the loop go on, so one
// run reports each failing row with its format.
void ExpectCases(const std::vector<FormatCase>& cases, const CurrencyFormat& currency = {}) {
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(c.format, c.args, currency), c.expected) << "format: " << c.format;
    }
}

TEST(TextFormatTest, FillsPositionalPlaceholdersWithNumberFormats) {
    // D pads the digits and puts the sign in front, so -5 with D2 is -05, three characters. The
    // smallest 64-bit integer is included because its magnitude does not fit the signed type. -0.4
    // with F0 rounds to 0 and loses its minus sign.
    ExpectCases({
        {"{0}", {250}, "250"},
        {"{1} of {0}", {3, "ten"}, "ten of 3"},
        {"{0}{0}", {7}, "77"},
        {"{0:D2}", {5}, "05"},
        {"{0:D2}", {-5}, "-05"},
        {"{0:D2}", {123}, "123"},
        {"{0:d3}", {7}, "007"},
        {"{0:D}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0:F1}K", {1}, "1.0K"},
        {"{0:F}", {3}, "3.00"},
        {"{0:F2}", {0.0f}, "0.00"},
        {"{0:F2}", {-1.5f}, "-1.50"},
        {"{0:F0}", {-0.4f}, "0"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:F0}", {12345678901234LL}, "12345678901234"},
    });
}

TEST(TextFormatTest, RoundsHalfAwayFromZeroOnSevenSignificantDigitsOfASingle) {
    ExpectCases({
        {"{0:F0}", {2.5f}, "3"},
        {"{0:F0}", {-2.5f}, "-3"},
        // 0.125 is exact: half away from zero, not to even.
        {"{0:F2}", {0.125f}, "0.13"},
        // 1.005f is 1.00499999...; its seven digits are 1.005000, which round up.
        {"{0:F2}", {1.005f}, "1.01"},
        // 123456.78f is 123456.78125; seven digits leave 123456.8.
        {"{0:F2}", {123456.78f}, "123456.80"},
        {"{0:F2}", {0.9999999f}, "1.00"},
        // A double keeps fifteen digits.
        {"{0:F2}", {123456.78}, "123456.78"},
    });
}

TEST(TextFormatTest, GeneralFormOfNumbers) {
    // A single keeps plain notation up to seven digits, so 1234567 stays while 1e7 becomes 1E+07;
    // at the small end 0.0001 stays and 0.00001 becomes 1E-05. An infinity is written as a word
    // even under F2.
    ExpectCases({
        {"{0}", {2.5f}, "2.5"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1e7f}, "1E+07"},
        {"{0}", {1234567.0f}, "1234567"},
        {"{0}", {0.0001f}, "0.0001"},
        {"{0}", {0.00001f}, "1E-05"},
        {"{0}", {-0.5f}, "-0.5"},
        {"{0}", {std::nanf("")}, "NaN"},
        {"{0:F2}", {-std::numeric_limits<float>::infinity()}, "-Infinity"},
        {"{0}", {true}, "True"},
    });
}

TEST(TextFormatTest, CurrencyFollowsTheLanguagesFormat) {
    struct CurrencyCase {
        LangEnum lang;
        const char* format;
        FormatArg value;
        std::string expected;
    };
    // The language sets the symbol, its side, the separators and the decimals: PH has none, so 2.5
    // rounds to 3. A count in the format overrides that, as C0 does for EN. The minus goes before
    // the symbol.
    const std::vector<CurrencyCase> cases = {
        {LangEnum::EN, "{0:C}", 2.5f, "$ 2.50"},
        {LangEnum::MX, "{0:C}", 1234.5f, "$ 1,234.50"},
        {LangEnum::BR, "{0:C}", 2.5f, "R$ 2.50"},
        {LangEnum::JP, "{0:C}", 2.5f, "￥ 2.50"},
        {LangEnum::PH, "{0:C}", 1234.0f, "₱ 1,234"},
        {LangEnum::PH, "{0:C}", 2.5f, "₱ 3"},
        {LangEnum::RU, "{0:C}", 1234.0f, "1 234 ₽"},
        {LangEnum::ID, "{0:C}", 1234567.0f, "Rp 1.234.567"},
        {LangEnum::EN, "{0:C}", 123456.78f, "$ 123,456.80"},
        {LangEnum::EN, "{0:C0}", 2.5f, "$ 3"},
        {LangEnum::EN, "{0:C}", -2.5f, "-$ 2.50"},
        {LangEnum::EN, "{0:C}", 0, "$ 0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(c.format, {c.value}, CurrencyFormatFor(c.lang)),
                  c.expected)
            << "language " << ToString(c.lang) << ", format " << c.format;
    }
}

// Texts come from the tables: whatever they hold, the output is defined and nothing
// is read outside the text or the values.
TEST(TextFormatTest, MalformedTextsAreWrittenAsTheyStand) {
    // A brace that opens no valid placeholder is written, and reading goes on right behind it:
    // {a{0} gives {a and then 5. D needs an integer, so 2.5 leaves {0:D2} standing, while a text
    // value is written even under the unknown format Q.
    ExpectCases({
        {"{{0}}", {5}, "{0}"},
        {"{{{0}}}", {5}, "{5}"},
        {"a}}b", {}, "a}b"},
        {"{1}", {5}, "{1}"},
        {"{0}", {}, "{0}"},
        {"{0} and {1}", {5}, "5 and {1}"},
        {"{", {}, "{"},
        {"}", {}, "}"},
        {"abc{0", {5}, "abc{0"},
        {"{}", {5}, "{}"},
        {"{x}", {5}, "{x}"},
        {"{-1}", {5}, "{-1}"},
        {"{ 0}", {5}, "{ 0}"},
        {"{99999999999999999999}", {5}, "{99999999999999999999}"},
        {"{a{0}", {5}, "{a5"},
        {"{0,5}", {5}, "{0,5}"},
        {"{0:Q}", {5}, "{0:Q}"},
        {"{0:D2}", {2.5f}, "{0:D2}"},
        {"{0:D100}", {5}, "{0:D100}"},
        {"{0:F-1}", {5}, "{0:F-1}"},
        {"{0:F2x}", {5}, "{0:F2x}"},
        {"{0:}", {5}, "5"},
        {"{0:D2}", {"ab"}, "ab"},
        {"{0:Q}", {"ab"}, "ab"},
        {"", {5}, ""},
    });
}

}  // namespace
}  // namespace diceboard
