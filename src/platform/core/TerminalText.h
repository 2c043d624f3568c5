#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace diceboard::platform {

// `text` made safe to print on a terminal: control bytes (C0, DEL), the C1 controls
// and bytes that are not well-formed UTF-8 become \xHH, a backslash becomes "\\";
// other UTF-8 text stays as it is. For echoing script lines and on-screen texts.
std::string TerminalText(std::string_view text);

// The longest text of one log line, in bytes before escaping.
inline constexpr std::size_t kMaxLogText = 2000;

// One log line of `text`: line ends at its end dropped, longer than kMaxLogText cut
// (at a character boundary, saying how much went), then TerminalText. Whatever a peer
// or a player typed then cannot clear or rewrite the terminal, nor flood it.
std::string LogText(std::string_view text);

}  // namespace diceboard::platform
