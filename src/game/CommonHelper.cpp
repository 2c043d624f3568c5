// The sending, text and format half of CommonHelper.
#include "game/CommonHelper.h"

#include <chrono>
#include <cstdio>

#include "config/DBManager.h"
#include "platform/app/Application.h"
#include "game/GameManager.h"
#include "shell/TextFormat.h"

namespace diceboard {
namespace {

// Writes a moment in a date-and-time format of the runtime's custom form: y, M, d, H,
// h, m, s, f, t runs; "'...'", "\"...\"" and "\c" are literal; anything else is copied.
std::string WriteDateTime(std::int64_t localSeconds, std::string_view format) {
    using namespace std::chrono;
    // floor rather than truncation keeps moments before 1970 right: -1 second falls on the
    // previous day, which leaves a time of day of 23:59:59 instead of a negative one.
    auto days = floor<std::chrono::days>(sys_seconds{seconds{localSeconds}});
    year_month_day date{days};
    hh_mm_ss<seconds> time{sys_seconds{seconds{localSeconds}} - days};
    weekday wd{days};
    static const char* kMonths[] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};
    static const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
    const int year = static_cast<int>(date.year());
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int day = static_cast<int>(static_cast<unsigned>(date.day()));
    const int hour = static_cast<int>(time.hours().count());
    const int minute = static_cast<int>(time.minutes().count());
    const int second = static_cast<int>(time.seconds().count());

    // Adds leading zeros up to the width but never cuts a longer value: 7 at width 2 gives "07",
    // 2024 at width 3 stays "2024".
    auto padded = [](int value, size_t width) {
        std::string text = std::to_string(value);
        if (text.size() < width) {
            text.insert(0, width - text.size(), '0');
        }
        return text;
    };
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            // An opening quote with no partner takes the rest of the format as literal text; i
            // then lands past the end and the loop stops.
            if (end == std::string_view::npos) {
                end = format.size();
            }
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash as the very last character has nothing to escape and is dropped.
            if (i + 1 < format.size()) {
                out += format[i + 1];
            }
            i += 2;
            continue;
        }
        // The length of a run of equal letters picks the form, so "yyyy-MM" is handled as runs of
        // 4, 1 and 2.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) {
            ++run;
        }
        switch (c) {
            case 'y':
                // One or two letters keep only the last two digits of the year: for 2005, "y"
                // gives "5", "yy" gives "05" and "yyyy" gives "2005".
                out += run <= 2 ? padded(year % 100, run) : padded(year, run);
                break;
            case 'M':
                // Up to two letters write the number, three the first three letters of the name,
                // more the full name. Months count from 1, hence the - 1 on the array index.
                out += run <= 2 ? padded(month, run)
                                : (run == 3 ? std::string(kMonths[month - 1], 3)
                                            : std::string(kMonths[month - 1]));
                break;
            case 'd': {
                // c_encoding() counts from 0 for Sunday, so kDays has to start with Sunday.
                const char* name = kDays[wd.c_encoding()];
                out += run <= 2 ? padded(day, run)
                                : (run == 3 ? std::string(name, 3) : std::string(name));
                break;
            }
            case 'H':
                out += padded(hour, std::min<size_t>(run, 2));
                break;
            case 'h':
                // The 12-hour clock has no hour 0: both 0 and 12 are written as 12, while 13
                // becomes 1.
                out += padded(hour % 12 == 0 ? 12 : hour % 12, std::min<size_t>(run, 2));
                break;
            case 'm':
                out += padded(minute, std::min<size_t>(run, 2));
                break;
            case 's':
                out += padded(second, std::min<size_t>(run, 2));
                break;
            case 'f':
            case 'F':
                // Whole seconds only: the fraction is zero.
                out += c == 'f' ? std::string(std::min<size_t>(run, 7), '0') : "";
                break;
            case 't':
                out += run == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
                break;
            default:
                // Separators such as "-", ":" and spaces arrive here and are copied at their full
                // run length.
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace

// The manager's bool result is dropped, so a caller cannot tell a sent message from one that was
// skipped because no connection was open.
void CommonHelper::SendData(const sproto::SprotoRecord& message) {
    GameManager::Instance().SendData(message);
}

std::string CommonHelper::GetTips(int key) {
    for (const auto& row : DBManager::Instance().GetTipsTableDB()) {
        if (row.key() == key) {
            return row.text();
        }
    }
    return {};
}

std::string CommonHelper::N2S(std::int64_t num) {
    return std::to_string(num);
}

std::string CommonHelper::MoneyNormal(int cents, bool /*isUnit*/) {
    if (GameManager::Instance().IsReview()) {
        return FormatText("{0}", {cents});
    }
    // 1999 cents become 19.99 here; the symbol and separators come from the format that
    // FormatNumInfo() installed last.
    float amount = static_cast<float>(cents) / 100.0f;
    return FormatText("{0:C}", {amount}, GameManager::NumberFormat());
}

std::string CommonHelper::DiamText(int value, bool isUnit) {
    // Clamped before the review check, so both forms show a negative value as zero.
    if (value < 0) {
        value = 0;
    }
    if (GameManager::Instance().IsReview()) {
        return N2S(value);
    }
    // 12345 becomes 1.2345 and is shown as "1.23".
    float amount = static_cast<float>(value) / 10000.0f;
    return FormatText(isUnit ? "{0:F2}元" : "{0:F2}", {amount});
}

std::string CommonHelper::GoldText(int value) {
    if (value < 0) {
        value = 0;
    }
    if (value < 1000) {
        return N2S(value);
    }
    return FormatText("{0:F1}K", {value / 1000});
}

int CommonHelper::RewardMax(int cents) {
    const auto& rows = DBManager::Instance().GetOrderAdNumDB();
    if (rows.empty()) {
        return 0;
    }
    // Part units are cut off before the comparison, so 1999 cents count as 19.
    int v = cents / 100;
    int first = rows.front().condition();
    int last = rows.back().condition();
    if (v < first) {
        return first;
    }
    if (v >= last) {
        return last;
    }
    // Relies on rows in ascending order of condition. The comparison is strict, so an amount equal
    // to a step moves on to the next: with steps 10, 20 and 50, both 2000 and 2550 cents give 50.
    // As v is below the last condition here, the last row matches at the latest.
    for (const auto& row : rows) {
        if (row.condition() > v) {
            return row.condition();
        }
    }
    return 0;
}

std::string CommonHelper::Int2Time(int seconds, std::string_view style, std::string_view overStr) {
    if (seconds <= 0) {
        return std::string(overStr);
    }
    int d = seconds / 86400;
    // h holds all the hours, days included, and only "dhms" wraps it at 24. For 90061 seconds,
    // "dhms" gives "01d 01h 01m 01s" and the default style "25:01:01".
    int h = seconds / 3600;
    int m = seconds % 3600 / 60;
    int s = seconds % 60;
    if (style == "dhms") {
        return FormatText("{0:D2}d {1:D2}h {2:D2}m {3:D2}s", {d, h % 24, m, s});
    }
    if (style == "hms") {
        return FormatText("{0:D2}h {1:D2}m {2:D2}s", {h, m, s});
    }
    if (style == "hm") {
        // Leftover seconds are dropped, not rounded, so the last 59 seconds of a countdown read
        // "00h 00m".
        return FormatText("{0:D2}h {1:D2}m", {h, m});
    }
    return FormatText("{0:D2}:{1:D2}:{2:D2}", {h, m, s});
}

// Whole hours vanish with ignoreHours: 3725 seconds give "02:05" instead of "01:02:05". Unlike
// Int2Time() there is no text for a finished countdown, so 0 gives "00:00".
std::string CommonHelper::SecondToHMS(int seconds, bool ignoreHours) {
    if (ignoreHours) {
        return FormatText("{0:D2}:{1:D2}", {seconds % 3600 / 60, seconds % 60});
    }
    return FormatText("{0:D2}:{1:D2}:{2:D2}", {seconds / 3600, seconds % 3600 / 60, seconds % 60});
}

std::int32_t CommonHelper::TimeStamp() {
    return static_cast<std::int32_t>(platform::app::Application::Instance().UtcNowSeconds());
}

std::string CommonHelper::ToTime(std::int64_t seconds, std::string_view format) {
    if (seconds == 0) {
        return {};
    }
    auto& clock = platform::app::Application::Instance().clock();
    // The epoch's own offset: the epoch is converted to local time, then the seconds added.
    auto offset = clock.UtcOffset(std::chrono::system_clock::time_point{});
    // The offset is already added, and WriteDateTime() makes no zone conversion of its own. With
    // an offset of 28800, one second is written as 08:00:01.
    return WriteDateTime(offset.count() + seconds, format);
}

}  // namespace diceboard
