/*
 * Expands placeholders such as "{0:F2}" in one left-to-right scan of a text. Each finite number is
 * first turned into a Decimal, a string of digits with a point position, and rounding, grouping
 * and sign are then worked out on those digits instead of in binary floating point. FormatText
 * finds the braces, FormatItem splits index from format, FormatValue picks the layout, and Fixed,
 * General and Currency build the characters. Failure travels back as nullopt or false, and
 * FormatText then copies the placeholder unchanged.
 */
#include "shell/TextFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace diceboard {
namespace {

// A number as decimal digits: |value| = 0.digits * 10^point, so `point` digits stand
// before the decimal point. No leading or trailing zeros; zero has no digits.
struct Decimal {
    // Stays set when rounding removes every digit, so the sign of a rounded value also depends on
    // IsZero.
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the invariant after the digits change. Dropping a leading zero moves the point,
// dropping a trailing one does not: "0050" with point 4 becomes "5" with point 2, still 50.
void Trim(Decimal& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') {
        ++lead;
    }
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.point = 0;
    }
}

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    // 1200 starts as "1200" with point 4 and is trimmed to "12" with point 4.
    d.point = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// A finite number with `significant` digits, rounded from its exact binary value.
Decimal FromNumber(double value, int significant) {
    Decimal d;
    d.negative = std::signbit(value);
    // Scientific form puts one digit before the point: 123.456 at 7 digits gives "1.234560e+02",
    // hence digits "123456" and point 3. Infinity and NaN have no exponent part to find, so
    // callers must filter them out first.
    std::string text = fmt::format("{:.{}e}", std::fabs(value), significant - 1);
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            d.digits += text[i];
        }
    }
    int exponent = std::atoi(text.c_str() + e + 1);
    d.point = exponent + 1;
    Trim(d);
    return d;
}

// Rounds half away from zero so that `kept` digits remain.
void RoundDigits(Decimal& d, int kept) {
    if (d.IsZero() || kept >= static_cast<int>(d.digits.size())) {
        return;
    }
    // The value is under a tenth of the last unit shown, so it rounds to zero: 0.04 with no
    // decimals has point -1 and arrives here with kept -1.
    if (kept < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    // The first dropped digit alone decides, which is what makes a half go away from zero.
    bool up = d.digits[static_cast<size_t>(kept)] >= '5';
    d.digits.resize(static_cast<size_t>(kept));
    if (up) {
        int i = kept - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran through every kept digit: 9.96 to one decimal goes from "99" to "00" to
        // "100" with point 2, which is 10. With nothing kept, 0.5 becomes "1" with point 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.point += 1;
        } else {
            d.digits[static_cast<size_t>(i)] += 1;
        }
    }
    Trim(d);
}

// Positions outside the stored digits read as zero on both sides, which supplies the trimmed
// trailing zeros and the zeros right after a decimal point.
char DigitAt(const Decimal& d, int position) {
    if (position < 0 || position >= static_cast<int>(d.digits.size())) {
        return '0';
    }
    return d.digits[static_cast<size_t>(position)];
}

std::string Group(const std::string& integer, std::string_view separator) {
    if (separator.empty() || integer.size() <= 3) {
        return integer;
    }
    std::string out;
    // The first group takes the one to three digits left over: 1234567 splits as 1, 234, 567.
    size_t first = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
    out.append(integer, 0, first);
    for (size_t i = first; i < integer.size(); i += 3) {
        out.append(separator);
        out.append(integer, i, 3);
    }
    return out;
}

// The magnitude with `decimals` decimals; the sign is the caller's.
std::string Fixed(Decimal d, int decimals, std::string_view groupSeparator,
                  std::string_view decimalSeparator) {
    // Rounding may move the point, so the loops below must read d.point afterwards. For 0.05 with
    // two decimals the point is -1, and positions -1 and 0 give "05".
    RoundDigits(d, d.point + decimals);
    std::string integer;
    for (int i = 0; i < d.point; ++i) {
        integer += DigitAt(d, i);
    }
    if (integer.empty()) {
        integer.assign(1, '0');
    }
    std::string out = Group(integer, groupSeparator);
    if (decimals > 0) {
        out.append(decimalSeparator);
        for (int i = 0; i < decimals; ++i) {
            out += DigitAt(d, d.point + i);
        }
    }
    return out;
}

// Whether the value is still below zero once written with `decimals` decimals.
bool ShowsMinus(Decimal d, int decimals) {
    // Works on a copy, rounded just as Fixed rounds it, so -0.004 with two decimals comes out as
    // "0.00" without a minus.
    RoundDigits(d, d.point + decimals);
    return d.negative && !d.IsZero();
}

// Chooses between plain and scientific notation, without trailing zeros. The precision must be at
// least 1; FormatValue replaces 0 before calling.
std::string General(Decimal d, int precision) {
    RoundDigits(d, precision);
    if (d.IsZero()) {
        return "0";
    }
    std::string out = d.negative ? "-" : "";
    // Taken after rounding, since a carry can change the notation: 999.6 at precision 3 becomes
    // 1000, whose exponent 3 reaches the precision and gives "1E+03".
    int exponent = d.point - 1;
    if (exponent >= precision || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        out += fmt::format("{:02}", std::abs(exponent));
        return out;
    }
    // 0.0001 has point -3, so three zeros go before its digit.
    if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.point), '0');
        out += d.digits;
        return out;
    }
    for (int i = 0; i < d.point; ++i) {
        out += DigitAt(d, i);
    }
    if (static_cast<int>(d.digits.size()) > d.point) {
        out += '.';
        out.append(d.digits, static_cast<size_t>(d.point));
    }
    return out;
}

// The magnitude with a leading minus when `minus`.
std::string Signed(bool minus, std::string magnitude) {
    if (minus) {
        magnitude.insert(magnitude.begin(), '-');
    }
    return magnitude;
}

// The minus goes before the whole pattern, symbol included: -1.5 with symbol "$" directly before
// the number gives "-$1.50" when the decimal separator is a point.
std::string Currency(const Decimal& d, int decimals, const CurrencyFormat& currency) {
    std::string number = Fixed(d, decimals, currency.groupSeparator, currency.decimalSeparator);
    std::string out;
    switch (currency.positivePattern) {
        case CurrencyFormat::SymbolNumber:
            out = currency.symbol + number;
            break;
        case CurrencyFormat::NumberSymbol:
            out = number + currency.symbol;
            break;
        case CurrencyFormat::NumberSpaceSymbol:
            out = number + " " + currency.symbol;
            break;
        case CurrencyFormat::SymbolSpaceNumber:
        default:
            out = currency.symbol + " " + number;
            break;
    }
    return Signed(ShowsMinus(d, decimals), std::move(out));
}

// Accepts only a complete number from 0 to max. The nine-character limit keeps the value within an
// int, and trailing characters such as the ",5" of "0,5" make it fail.
std::optional<int> ParseSmall(std::string_view text, int max) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
        return std::nullopt;
    }
    return value;
}

// One value by its format; nothing when the format does not apply to it.
std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view spec,
                                       const CurrencyFormat& currency) {
    if (arg.kind() == FormatArg::Kind::Text) {
        return arg.text();  // texts take no format
    }
    // Must come before FromNumber, which needs an exponent to parse. The format is ignored here,
    // even an unknown one.
    if (arg.kind() != FormatArg::Kind::Integer && !std::isfinite(arg.number())) {
        if (std::isnan(arg.number())) {
            return std::string("NaN");
        }
        return std::string(arg.number() < 0 ? "-Infinity" : "Infinity");
    }
    char letter = 'G';
    std::optional<int> precision;
    if (!spec.empty()) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
        if (spec.size() > 1) {
            precision = ParseSmall(spec.substr(1), 99);
            if (!precision) {
                return std::nullopt;
            }
        }
    }
    const bool isInteger = arg.kind() == FormatArg::Kind::Integer;
    Decimal d;
    if (isInteger) {
        d = FromInteger(arg.integer());
    } else {
        // Digits beyond these are gone before any format applies. The double 1.005 is stored
        // slightly below that value, but 15 digits restore "1005", so F2 gives 1.01.
        d = FromNumber(arg.number(), arg.kind() == FormatArg::Kind::Single ? 7 : 15);
    }
    switch (letter) {
        case 'D': {
            if (!isInteger) {
                return std::nullopt;
            }
            std::string digits = Fixed(d, 0, {}, {});
            int width = precision.value_or(0);
            if (static_cast<int>(digits.size()) < width) {
                // Padding precedes the sign, so the width counts digits only: -5 with D3 is
                // "-005".
                digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
            }
            return Signed(d.negative, std::move(digits));
        }
        case 'F':
        case 'N': {
            int decimals = precision.value_or(2);
            std::string number = Fixed(d, decimals, letter == 'N' ? "," : "", ".");
            return Signed(ShowsMinus(d, decimals), std::move(number));
        }
        case 'C':
            return Currency(d, precision.value_or(currency.decimals), currency);
        case 'G':
            if (isInteger && !precision) {
                return Signed(d.negative, Fixed(d, 0, {}, {}));
            }
            // G0 counts as no precision. For integers 19 digits hold any 64-bit signed value, so
            // nothing is rounded or turned scientific.
            if (precision.value_or(0) == 0) {
                precision = arg.kind() == FormatArg::Kind::Double ? 15 : 7;
                if (isInteger) {
                    precision = 19;
                }
            }
            return General(d, *precision);
        default:
            return std::nullopt;
    }
}

// The inside of one "{...}"; false when it is not a placeholder that can be filled.
bool FormatItem(std::string_view item, std::span<const FormatArg> args,
                const CurrencyFormat& currency, std::string& out) {
    // Only the first colon separates: "0:D2" gives index "0" and format "D2".
    size_t colon = item.find(':');
    std::string_view index = item.substr(0, colon);
    std::string_view spec =
        colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    std::optional<int> at = ParseSmall(index, 999999);
    if (!at || static_cast<size_t>(*at) >= args.size()) {
        return false;
    }
    std::optional<std::string> text = FormatValue(args[static_cast<size_t>(*at)], spec, currency);
    if (!text) {
        return false;
    }
    // Appended only on success, so that after a false return the caller can write the original
    // placeholder without leftovers.
    out += *text;
    return true;
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const FormatArg> args,
                       const CurrencyFormat& currency) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            size_t close = format.find('}', i + 1);
            // No closing brace remains, so the rest is copied untouched, including any doubled
            // "{{" in it.
            if (close == std::string_view::npos) {
                out.append(format.substr(i));
                break;
            }
            // When no further "{" exists, npos compares greater than close and the placeholder is
            // taken. In "{a{0}" the inner brace comes first, so "{a" stays literal and "{0}" is
            // filled.
            size_t open = format.find('{', i + 1);
            if (open < close) {
                out += '{';  // this one opens nothing; the next may
                ++i;
                continue;
            }
            if (!FormatItem(format.substr(i + 1, close - i - 1), args, currency, out)) {
                out.append(format.substr(i, close - i + 1));
            }
            // Scanning resumes in the format, not in the inserted text, so braces inside an
            // argument are never expanded.
            i = close + 1;
        } else if (c == '}') {
            out += '}';
            // A doubled and a lone "}" both write one brace.
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace diceboard
