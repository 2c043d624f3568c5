#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "shell/CurrencyFormat.h"

namespace diceboard {

// One value for FormatText: an integer, a single- or double-precision number, or a text.
class FormatArg {
  public:
    enum class Kind { Integer, Single, Double, Text };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
    FormatArg(bool value) : kind_(Kind::Text), text_(value ? "True" : "False") {}
    FormatArg(float value) : kind_(Kind::Single), number_(value) {}
    FormatArg(double value) : kind_(Kind::Double), number_(value) {}
    FormatArg(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}

    Kind kind() const { return kind_; }
    std::int64_t integer() const { return integer_; }
    double number() const { return number_; }
    const std::string& text() const { return text_; }

  private:
    Kind kind_;
    std::int64_t integer_ = 0;
    double number_ = 0;
    std::string text_;
};

// Composite formatting in the positional form the game's texts use, as the phone's
// runtime does it: "{0}", "{1:D2}", "{0:F1}", "{0:N0}", "{0:C}" ("{{" and "}}" are
// literal braces). Numbers: D (integers only: at least n digits), F (n decimals,
// default 2), N (F with group separators), C (the currency format; n overrides its
// decimals), G or none (general: integers as they are, single precision with 7
// significant digits, double precision with 15). Roundings are half away from zero
// on the significant digits, so 2.5 with no decimals is 3. A text takes no format.
//
// Texts come from the tables too, so nothing here fails: a placeholder whose index has
// no value, that does not parse, whose format is unknown or does not fit the value
// (D on a fraction), or whose precision is above 99, is written as it stands; a "{"
// without its "}" and a lone "}" are written as they stand.
std::string FormatText(std::string_view format, std::span<const FormatArg> args,
                       const CurrencyFormat& currency = {});

inline std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args,
                              const CurrencyFormat& currency = {}) {
    return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()), currency);
}

}  // namespace diceboard
