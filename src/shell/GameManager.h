#pragma once

#include <string_view>

#include "shell/MonoSingletonTemplate.h"

namespace diceboard {

// Interface languages.
enum class LangEnum { EN = 0, BR = 1, PH = 2, RU = 3, ID = 4, JP = 5, MX = 6 };

// The value's name ("EN", "BR", ...).
std::string_view ToString(LangEnum value);

// The run's owner. Here: the review flag and the language that the table loader reads.
class GameManager : public MonoSingletonTemplate<GameManager> {
  public:
    GameManager() = default;

    // Interface language, one for the whole process; the login window sets it
    // from the server key.
    inline static LangEnum LangCode = LangEnum::EN;

    // "is_check" of the selected server entry; 1 means review mode.
    int serverType = 0;

    bool IsReview() const { return serverType == 1; }
};

}  // namespace diceboard
