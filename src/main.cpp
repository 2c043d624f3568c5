// The diceboard client: parses its flags (with environment fallbacks), checks them,
// takes its data directory, boots the start-up scene and runs the frame loop until
// "quit", the end of its input script, or an interrupt. With --sdk-demo it shows the SDK
// test screen instead of the game.
//
// Exit status: 0 after a quit, 1 when the data directory cannot be taken (another
// client holds it) or the boot fails, 2 for a bad option or a data directory that
// another user owns or that group or others may write.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/InputScript.h"
#include "app/SdkDemo.h"
#include "platform/app/Application.h"
#include "platform/app/LineInput.h"
#include "platform/core/Log.h"
#include "platform/settings/DataDirectory.h"

#ifndef DICEBOARD_DEFAULT_ASSET_ROOT
// Used when the build defines no asset root: the directory the client is started from.
#define DICEBOARD_DEFAULT_ASSET_ROOT "."
#endif

namespace {

using diceboard::app::BootOptions;

// One option that takes a value. The same apply function serves the environment variable and the
// command line, so both are stored alike. It is a plain function pointer, so its lambdas cannot
// capture: the input source is passed in, because it is not part of BootOptions.
struct Flag {
    const char* name;
    const char* env;
    const char* value;
    const char* help;
    void (*apply)(BootOptions&, std::string&, const std::string&);
};

std::string inputSource;
// Tells a directory given by the user from none given, so that main() works out the default only
// in the second case.
bool dataDirSet = false;
bool sdkDemo = false;
constexpr const char* kSdkDemoEnv = "DICEBOARD_SDK_DEMO";

// The parsing loop and the usage text both walk this table, so a new entry is read from both
// sources and listed in the help without further code. Switches without a value do not fit it and
// are handled by hand in main().
const Flag kFlags[] = {
    {"--web-host", "DICEBOARD_WEB_HOST", "URL", "the game's web host (http:// or https://)",
     [](BootOptions& o, std::string&, const std::string& v) { o.webHost = v; }},
    {"--data-dir", "DICEBOARD_DATA_DIR", "DIR",
     "stored settings and analytics records, one client at a time (default: "
     "$XDG_DATA_HOME/diceboard, else ~/.local/share/diceboard; created owner-only when "
     "missing; refused when another user owns it or group or others may write it)",
     [](BootOptions& o, std::string&, const std::string& v) {
         o.dataDir = v;
         dataDirSet = true;
     }},
    {"--assets", "DICEBOARD_ASSETS", "DIR", "the asset root (default: the build's asset root)",
     [](BootOptions& o, std::string&, const std::string& v) { o.assetRoot = v; }},
    {"--device-id", "DICEBOARD_DEVICE_ID", "ID", "the device identifier",
     [](BootOptions& o, std::string&, const std::string& v) { o.deviceId = v; }},
    {"--device-model", "DICEBOARD_DEVICE_MODEL", "MODEL", "the device model",
     [](BootOptions& o, std::string&, const std::string& v) { o.deviceModel = v; }},
    {"--app-id", "DICEBOARD_APP_ID", "ID", "the application identifier",
     [](BootOptions& o, std::string&, const std::string& v) { o.appId = v; }},
    {"--app-version", "DICEBOARD_APP_VERSION", "VERSION", "the application version",
     [](BootOptions& o, std::string&, const std::string& v) { o.appVersion = v; }},
    {"--sdk-switch", "DICEBOARD_SDK_SWITCH", "WHEN",
     "the SDK substitute's remote switch: default (off at 1.5 s, on at 8 s), on, never, "
     "or a list such as 1.5:off,8:on",
     [](BootOptions& o, std::string&, const std::string& v) { o.sdkSwitch = v; }},
    {"--bundle-key-suffix", "DICEBOARD_BUNDLE_KEY_SUFFIX", "TEXT",
     "the fixed suffix of the asset-bundle key",
     [](BootOptions& o, std::string&, const std::string& v) { o.bundleKeySuffix = v; }},
    {"--login-token", "DICEBOARD_LOGIN_TOKEN", "TEXT", "the placeholder login token",
     [](BootOptions& o, std::string&, const std::string& v) { o.loginToken = v; }},
    {"--input", "DICEBOARD_INPUT", "FILE",
     "commands to run, one a line, - for standard input: wait SECONDS, waitfor PATH "
     "[SECONDS], tap PATH, type PATH TEXT, dump, quit; SECONDS from 0 to 3600 (waitfor: "
     "default 30); the client quits when the input ends",
     [](BootOptions&, std::string& input, const std::string& v) { input = v; }},
};

// Prints `text` in lines of at most 78 columns, each indented by six blanks.
void PrintWrapped(std::FILE* out, const std::string& text) {
    // Six blanks of indent and 72 characters of text make the 78 columns.
    constexpr std::size_t kWidth = 72;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start + kWidth;
        if (end >= text.size()) {
            // The search starts at the position just past the width, so a word that ends exactly
            // at column 72 still fits. A blank at or before the start is not accepted, since the
            // line would then be empty and the loop would not advance; a word longer than the
            // width is cut instead.
            end = text.size();
        } else if (std::size_t blank = text.rfind(' ', end);
                   blank != std::string::npos && blank > start) {
            end = blank;
        }
        std::fprintf(out, "      %.*s\n", static_cast<int>(end - start), text.data() + start);
        // The blank at the break is skipped, so the next line does not begin with it.
        start = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: diceboard [options]\n\n"
                 "The headless client of the dice board game. Without --input it runs until "
                 "interrupted.\n\noptions (each also read from its environment variable):\n");
    for (const Flag& f : kFlags) {
        std::fprintf(out, "  %s %s\n", f.name, f.value);
        PrintWrapped(out, std::string(f.help) + " [" + f.env + "]");
    }
    std::fprintf(out, "  --sdk-demo\n");
    PrintWrapped(out, std::string("open the SDK test screen instead of the game (no --web-host "
                                  "needed): its buttons are the nodes SDKDemoUI,<button> for tap, "
                                  "dump prints its log (logText) [") +
                          kSdkDemoEnv + "=1]");
    std::fprintf(out, "  --help\n      print this text\n");
}

// An interrupt takes the same way out as the script's quit: Run() returns and main() ends with
// status 0.
void OnSignal(int) {
    diceboard::platform::app::Application::Instance().Quit();
}

}  // namespace

int main(int argc, char** argv) {
    BootOptions options;
    options.assetRoot = DICEBOARD_DEFAULT_ASSET_ROOT;
    // The environment goes first so that the command line, applied later, wins. A variable set to
    // empty text counts as unset, while --assets= on the command line does store an empty value.
    for (const Flag& f : kFlags) {
        if (const char* v = std::getenv(f.env); v != nullptr && *v != '\0') {
            f.apply(options, inputSource, v);
        }
    }
    if (const char* v = std::getenv(kSdkDemoEnv); v != nullptr && *v != '\0') {
        // The value 0 means off and other non-empty text means on. The command-line switch can
        // only turn the demo on.
        sdkDemo = std::string(v) != "0";
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Acts where it stands: an unknown option before it has already ended the run with status
        // 2, and those after it are not looked at.
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--sdk-demo") {
            sdkDemo = true;
            continue;
        }
        const Flag* flag = nullptr;
        std::string value;
        for (const Flag& f : kFlags) {
            std::string name = f.name;
            // The value may be the next argument or follow an equals sign: --data-dir /tmp/x and
            // --data-dir=/tmp/x are the same. The next argument is taken even when it begins with
            // dashes. As the last argument, a bare name matches nothing and is reported as
            // incomplete.
            if (arg == name && i + 1 < argc) {
                flag = &f;
                value = argv[++i];
            } else if (arg.rfind(name + "=", 0) == 0) {
                flag = &f;
                value = arg.substr(name.size() + 1);
            }
            if (flag != nullptr) {
                break;
            }
        }
        if (flag == nullptr) {
            std::fprintf(stderr, "diceboard: unknown or incomplete option %s\n\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
        flag->apply(options, inputSource, value);
    }
    // Checked after both sources are read, so neither their order nor the position of --sdk-demo
    // matters.
    if (options.webHost.empty() && !sdkDemo) {
        std::fprintf(stderr, "diceboard: --web-host is required\n\n");
        Usage(stderr);
        return 2;
    }

    if (std::string error = sdkDemo ? diceboard::app::CheckSdkDemoOptions(options)
                                    : diceboard::app::CheckBootOptions(options);
        !error.empty()) {
        std::fprintf(stderr, "diceboard: %s\n", error.c_str());
        return 2;
    }

    using diceboard::platform::app::LineInput;
    std::unique_ptr<LineInput> lines;
    std::unique_ptr<diceboard::app::InputScript> script;
    auto& application = diceboard::platform::app::Application::Instance();
    // The input is opened before the data directory is claimed, so a bad file name ends with
    // status 2 and leaves the directory untouched.
    if (!inputSource.empty()) {
        lines = std::make_unique<LineInput>(inputSource);
        if (!lines->error().empty()) {
            std::fprintf(stderr, "diceboard: --input: %s\n", lines->error().c_str());
            return 2;
        }
        script = std::make_unique<diceboard::app::InputScript>(
            [](const std::string& text) {
                std::fputs(text.c_str(), stdout);
                // Flushed at once, so that a program reading the output through a pipe sees each
                // answer while the client is still running.
                std::fflush(stdout);
            },
            [&application] { application.Quit(); });
    }

    if (!dataDirSet) {
        options.dataDir = diceboard::platform::settings::DataDirectory::Default();
    }
    // Held until the process ends.
    diceboard::platform::settings::DataDirectory dataDir;
    // Claimed before the boot, so a second client on the same directory stops here.
    if (!dataDir.Claim(options.dataDir)) {
        std::fprintf(stderr, "diceboard: %s\n", dataDir.error().c_str());
        // A folder others may write is the user's setting to mend, like a bad option.
        return dataDir.unsafe() ? 2 : 1;
    }
    diceboard::platform::Log::Info("[Boot] data directory: " + options.dataDir.string());

    if (sdkDemo ? !diceboard::app::BootSdkDemo(options) : !diceboard::app::Boot(options)) {
        return 1;
    }
    // The hook holds references to locals of main(), which is sound because Run() returns before
    // they are destroyed. The first Update() lets the script move on with the new time before more
    // input is read.
    if (script) {
        application.AddFrameHook(diceboard::platform::app::FramePhase::Update, [&] {
            double now = application.realtimeSinceStartup();
            script->Update(now);
            // One line at a time, only while nothing holds the script: what waits to be
            // run stays a few lines, however long the input.
            while (!script->ended() && script->Idle()) {
                auto line = lines->Next();
                // No line can mean the end of the input or just nothing to read yet. Only the
                // first is passed to the script; either way the loop stops until the next frame.
                if (!line) {
                    if (lines->AtEnd()) {
                        script->EndOfInput();
                    }
                    break;
                }
                // An overlong line is reported by its number and the limit instead of being run as
                // a command.
                if (line->tooLong) {
                    script->FeedTooLong(line->number, LineInput::kMaxLine);
                } else {
                    script->Feed(std::move(line->text), line->number);
                }
                // Runs the line just fed, so that the loop condition sees whether it now holds the
                // script. All lines taken in one frame share the same time.
                script->Update(now);
            }
        });
    }
    // Installed last: main() sets no handler earlier, so an interrupt during the boot is not
    // turned into a quit.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    application.Run();
    return 0;
}
