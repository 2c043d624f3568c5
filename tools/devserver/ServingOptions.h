#pragma once

// How the dev server's listener holds up over a session of hours: it keeps no record of
// what it received, cuts a peer that has stopped talking and reads nothing large. Shared by
// the program and its tests.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/TerminalText.h"
#include "support/TestServer.h"

namespace diceboard::devserver {

// Far above the client's heartbeat (several a second) and its own time-outs.
inline constexpr std::chrono::seconds kIdleTimeout{60};
// The client's forms and frames are a few hundred bytes.
inline constexpr std::size_t kMessageLimit = 1024 * 1024;

// `log` takes what the server would otherwise keep (script failures, refused requests,
// connections cut), each line made terminal-safe and cut at the bound first: they
// carry what a peer sent.
inline diceboard::testing::TestServerOptions ServingOptions(
    std::function<void(const std::string&)> log) {
    diceboard::testing::TestServerOptions options;
    options.keep_records = false;
    options.log = [log = std::move(log)](const std::string& line) { log(platform::LogText(line)); };
    options.idle_timeout = kIdleTimeout;
    options.message_limit = kMessageLimit;
    return options;
}

}  // namespace diceboard::devserver
