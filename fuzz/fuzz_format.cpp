// Feeds arbitrary format texts to the text formatter, as the tables could: the
// first byte picks the language's currency format, the rest is the format text,
// formatted with an integer, two numbers and a text.
#include <cstdint>
#include <string_view>

#include "shell/CurrencyFormat.h"
#include "shell/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    auto lang = static_cast<diceboard::LangEnum>(data[0] % 7);
    std::string_view format(reinterpret_cast<const char*>(data + 1), size - 1);
    const diceboard::FormatArg args[] = {-1234567, 2.5f, 1e300, "text"};
    diceboard::FormatText(format, args, diceboard::CurrencyFormatFor(lang));
    return 0;
}
