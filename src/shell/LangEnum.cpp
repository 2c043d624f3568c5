/*
 * Turns a language value into its two-letter name through a switch; a value outside the
 * enumerators, such as one cast from 7, yields "EN".
 */
#include "shell/LangEnum.h"

namespace diceboard {

std::string_view ToString(LangEnum value) {
    switch (value) {
        case LangEnum::EN:
            return "EN";
        case LangEnum::BR:
            return "BR";
        case LangEnum::PH:
            return "PH";
        case LangEnum::RU:
            return "RU";
        case LangEnum::ID:
            return "ID";
        case LangEnum::JP:
            return "JP";
        case LangEnum::MX:
            return "MX";
    }
    return "EN";
}

}  // namespace diceboard
