#pragma once

#include <string>
#include <string_view>

namespace diceboard::app {

// `text` made safe to print on a terminal: control bytes (C0, DEL), the C1 controls
// and bytes that are not well-formed UTF-8 become \xHH, a backslash becomes "\\";
// other UTF-8 text stays as it is. For echoing script lines and on-screen texts.
std::string TerminalText(std::string_view text);

}  // namespace diceboard::app
