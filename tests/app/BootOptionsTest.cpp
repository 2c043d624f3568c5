/*
 * Checks which start options CheckBootOptions accepts and how it words a refusal. An empty string
 * means accepted; otherwise the message names the option at fault. The fixture builds options that
 * pass, on a temporary asset root with both needed folders, and each test then spoils one option
 * at a time, so a failure can be traced to that option.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "platform/core/TerminalText.h"

namespace diceboard::app {
namespace {

namespace fs = std::filesystem;

class BootOptionsTest : public ::testing::Test {
  protected:
    BootOptionsTest() {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process use the same path in turn, which works because the destructor
        // deletes it.
        root = fs::temp_directory_path() / ("boot-options-" + std::to_string(::getpid()));
        fs::create_directories(root / "Assets/Res/UI");
        fs::create_directories(root / "Assets/Res/DB");
        options.webHost = "http://127.0.0.1:8080";
        options.assetRoot = root;
    }
    ~BootOptionsTest() override { fs::remove_all(root); }

    fs::path root;
    BootOptions options;
};

TEST_F(BootOptionsTest, WebHostsNeedAHostNameAndAPortFrom1To65535) {
    struct Case {
        const char* host;
        const char* error;  // a fragment of the message; empty when accepted
    };
    // The pairs mark the borders: port 65535 passes while 99999 and 0 do not, a missing port is
    // fine, and brackets need an address inside. An underscore is allowed in a host name, while a
    // percent escape or a non-ASCII byte is not.
    const Case cases[] = {
        {"http://127.0.0.1:8080", ""},
        {"https://game.example", ""},
        {"http://[::1]:65535", ""},
        {"http://host:1/", ""},
        {"http://", "no host name"},
        {"https://:8080", "no host name"},
        {"http://[]:80", "no host name"},
        {"http://127.0.0.1:99999", "the port must be a number from 1 to 65535"},
        {"http://127.0.0.1:0", "the port must be a number from 1 to 65535"},
        {"http://127.0.0.1:-1", "the port must be a number from 1 to 65535"},
        {"http://127.0.0.1:http", "the port must be a number from 1 to 65535"},
        {"http://user@127.0.0.1", "user names"},
        {"ftp://127.0.0.1", "not an http:// or https:// URL"},
        {"127.0.0.1:8080", "not an http:// or https:// URL"},
        {"", "not an http:// or https:// URL"},
        {"http://game_server.local:8080/", ""},
        {"http://exa mple.com", "a space or control byte"},
        {"http://example.com/a b", "a space or control byte"},
        {"http://exa\tmple.com", "a space or control byte"},
        {"http://example.com\r\nX-Injected: 1", "a space or control byte"},
        {"http://ex%41mple.com", "a byte no host name holds"},
        {"http://ex\xc3\xa4mple.com", "a byte no host name holds"},
        {"http://exa<mple>.com:8080", "a byte no host name holds"},
    };
    for (const Case& c : cases) {
        options.webHost = c.host;
        std::string error = CheckBootOptions(options);
        // The empty fragment needs its own branch, since searching a message for an empty string
        // succeeds on whatever text it holds. The rfind from position 0 below tests that the
        // message starts with the option and the host.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.host;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.host << ": " << error;
            // The host is echoed terminal-safe.
            EXPECT_EQ(error.rfind("--web-host " + platform::TerminalText(c.host) + ": ", 0), 0u)
                << error;
        }
    }
}

TEST_F(BootOptionsTest, TheAssetRootMustHoldTheFoldersTheClientReads) {
    EXPECT_EQ(CheckBootOptions(options), "");
    // The UI folder stays, so the message has to name DB. In the two cases further down both
    // folders are absent and UI is the one reported.
    fs::remove_all(root / "Assets/Res/DB");
    EXPECT_EQ(CheckBootOptions(options), "--assets " + root.string() +
                                             ": no Assets/Res/DB folder there (the asset root "
                                             "is the folder that holds Assets/Res)");
    // From here the folder looked for would be Assets/Assets/Res/UI, which does not exist.
    options.assetRoot = root / "Assets";  // one level too deep
    EXPECT_NE(CheckBootOptions(options).find("no Assets/Res/UI folder"), std::string::npos);
    options.assetRoot = root / "missing";
    EXPECT_NE(CheckBootOptions(options).find("no Assets/Res/UI folder"), std::string::npos);
}

TEST_F(BootOptionsTest, AnUnreadableSdkSwitchIsRefused) {
    // A comma-separated list of entries with a colon is readable; the bare word below is not.
    options.sdkSwitch = "1.5:off,8:on";
    EXPECT_EQ(CheckBootOptions(options), "");
    options.sdkSwitch = "sometimes";
    EXPECT_NE(CheckBootOptions(options).find("--sdk-switch sometimes: not readable"),
              std::string::npos);
}

}  // namespace
}  // namespace diceboard::app
