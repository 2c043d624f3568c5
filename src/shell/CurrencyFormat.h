#pragma once

#include <string>

#include "shell/LangEnum.h"

namespace diceboard {

// How "{0:C}" writes an amount: the currency part of the number culture that the game
// manager installs for the interface language.
struct CurrencyFormat {
    // Where the symbol goes: 0 "$n", 1 "n$", 2 "$ n", 3 "n $".
    enum Pattern : int {
        SymbolNumber = 0,
        NumberSymbol = 1,
        SymbolSpaceNumber = 2,
        NumberSpaceSymbol = 3
    };

    std::string symbol = "$";
    int decimals = 2;
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    int positivePattern = SymbolSpaceNumber;

    friend bool operator==(const CurrencyFormat&, const CurrencyFormat&) = default;
};

// The currency format of a language.
CurrencyFormat CurrencyFormatFor(LangEnum lang);

}  // namespace diceboard
