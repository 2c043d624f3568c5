#pragma once

#include <string_view>

namespace diceboard {

// Interface languages.
enum class LangEnum { EN = 0, BR = 1, PH = 2, RU = 3, ID = 4, JP = 5, MX = 6 };

// The value's name ("EN", "BR", ...).
std::string_view ToString(LangEnum value);

}  // namespace diceboard
