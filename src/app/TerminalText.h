#pragma once

// The terminal-safe text lives beside the log, which applies it to every line.
#include "platform/core/TerminalText.h"

namespace diceboard::app {

using platform::TerminalText;

}  // namespace diceboard::app
