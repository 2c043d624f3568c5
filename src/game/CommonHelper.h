#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/CommonHelperUI.h"

namespace diceboard {

namespace sproto {
class SprotoRecord;
}

class ACTIVE_CS_EXPECT_MONEY_PROTO;

// The static helpers every manager and window uses: the screen, UI-path and media half
// comes from CommonHelperUI; this half sends client messages and writes texts, amounts
// and times; these need the tables and the game manager, so this half sits in the game
// layer.
//
// Money conventions: cash amounts are integers in cents, diamonds integers in
// ten-thousandths of the unit shown, gold a plain integer.
class CommonHelper : public CommonHelperUI {
  public:
    CommonHelper() = delete;

    // Hands a client message to the game manager, which sends it on the connection.
    static void SendData(const sproto::SprotoRecord& message);
    // The server's reward preview does not name its request, so every expected-money
    // request goes through RewardFlow::Ask, which pairs the previews with their askers.
    static void SendData(const ACTIVE_CS_EXPECT_MONEY_PROTO& message) = delete;

    // The text of the first tips row with that key; empty when there is none.
    static std::string GetTips(int key);
    static std::string N2S(std::int64_t num);

    // Review mode: the cents as they are. Otherwise cents / 100 in single precision,
    // written as "{0:C}" in the language's currency format. isUnit has no effect.
    static std::string MoneyNormal(int cents, bool isUnit);
    // Negative counts as 0. Review mode: the integer; otherwise value / 10000 in single
    // precision with two decimals ("{0:F2}", with "元" after it when isUnit).
    static std::string DiamText(int value, bool isUnit);
    // Negative counts as 0. Below 1000 the integer; from 1000 on the whole thousands
    // as "{0:F1}K", so the decimal is always 0 (1999 is "1.0K").
    static std::string GoldText(int value);
    // The reward ceiling, in whole units, of an amount in cents, from the reward-step
    // table: below the first row's condition the first, from the last row's on the
    // last, else the first condition above the amount; 0 for an empty table.
    static int RewardMax(int cents);

    // A countdown: overStr when seconds <= 0; styles "dhms", "hms", "hm", anything
    // else "HH:MM:SS" with hours not wrapped.
    static std::string Int2Time(int seconds, std::string_view style, std::string_view overStr);
    // "MM:SS" within the hour with ignoreHours, else "HH:MM:SS".
    static std::string SecondToHMS(int seconds, bool ignoreHours);
    // Whole seconds since 1970-01-01 00:00 UTC.
    static std::int32_t TimeStamp();
    // Empty for 0; otherwise the epoch in local time plus the seconds, in a date-and-time
    // format ("yyyy-MM-dd HH:mm:ss"; quoted parts and "\" escapes are written as they are).
    static std::string ToTime(std::int64_t seconds, std::string_view format);
};

}  // namespace diceboard
