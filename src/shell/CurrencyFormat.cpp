/*
 * Picks how money is written for an interface language. It starts from the struct's defaults, and
 * each case changes just the fields that differ.
 */
#include "shell/CurrencyFormat.h"

namespace diceboard {

CurrencyFormat CurrencyFormatFor(LangEnum lang) {
    CurrencyFormat format;  // symbol, blank, number; "," groups; 2 decimals
    switch (lang) {
        case LangEnum::BR:
            format.symbol = "R$";
            break;
        case LangEnum::PH:
            format.symbol = "₱";
            format.decimals = 0;
            break;
        // The symbol brings its own leading space, so the pattern without a space still writes 5
        // as "5 ₽"; NumberSpaceSymbol would double the gap.
        case LangEnum::RU:
            format.symbol = " ₽";
            format.positivePattern = CurrencyFormat::NumberSymbol;
            format.groupSeparator.assign(1, ' ');
            format.decimals = 0;
            break;
        case LangEnum::ID:
            format.symbol = "Rp";
            format.decimals = 0;
            format.groupSeparator.assign(1, '.');
            break;
        case LangEnum::JP:
            format.symbol = "￥";
            break;
        case LangEnum::EN:
        case LangEnum::MX:
            format.symbol = "$";
            break;
    }
    // A value that matches no case arrives here with the defaults, "$" and 2 decimals.
    return format;
}

}  // namespace diceboard
