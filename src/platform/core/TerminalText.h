#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace diceboard::platform {

// `text` made safe to print on a terminal: control bytes (C0, DEL), the C1 controls
// and bytes that are not well-formed UTF-8 become \xHH, a backslash becomes "\\";
// other UTF-8 text stays as it is. For echoing script lines and on-screen texts.
std::string TerminalText(std::string_view text);

// The longest text of one log line, in bytes as printed (after escaping).
inline constexpr std::size_t kMaxLogText = 2000;

// One log line of `text`: line ends at its end dropped, then TerminalText, cut to
// kMaxLogText bytes as printed (at an escape or character boundary, saying how many
// bytes of `text` went). Whatever a peer or a player typed then cannot clear or
// rewrite the terminal, nor flood it: an escaped byte takes four, so the cut comes
// after the escaping.
std::string LogText(std::string_view text);

// A line of the log's own, `logText` (made by LogText) followed by `suffix`, within
// kMaxLogText bytes: `logText` is cut at an escape or character boundary if need be.
std::string FitLogText(std::string_view logText, std::string_view suffix);

}  // namespace diceboard::platform
