#pragma once

// The client's entry point. The executable parses its flags into BootOptions, calls
// Boot() once and then runs the Application frame loop:
//
//   diceboard::app::BootOptions options;      // from flags and environment
//   options.webHost = "http://127.0.0.1:8080";
//   if (!diceboard::app::Boot(options)) return 2;
//   diceboard::platform::app::Application::Instance().Run();
//
// Boot applies the settings (identity, data directory, asset root, web host, SDK
// substitute switch, bundle key suffix, login token), installs the start-up pieces
// (protocol lookup, matte, UI tick, the game manager's run), registers the scenes
// "Startup", "Update", "Login" and "Main" and loads "Startup". Tests call it the same
// way on a manual clock and step frames.

#include <filesystem>
#include <optional>
#include <string>

namespace diceboard::app {

struct BootOptions {
    // The game's web host: "http://host:port" or "https://host".
    std::string webHost;
    // Where the stored settings and the analytics records live.
    std::filesystem::path dataDir = ".";
    // Where "Assets/Res/..." paths resolve.
    std::filesystem::path assetRoot = ".";
    std::string deviceId;
    std::string deviceModel = "headless";
    std::string appId = "com.bramil.diceboard";
    std::string appVersion = "1.0.0";
    // The SDK substitute's remote switch ("", "default", "on", "never", "1.5:off,8:on").
    std::string sdkSwitch;
    // The fixed suffix of the asset-bundle key (never logged); empty for none.
    std::string bundleKeySuffix;
    // The placeholder login token; none keeps the built-in default.
    std::optional<std::string> loginToken;
    // Whether Logger lines are written.
    bool loggable = true;
};

// The scene names.
inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kUpdateScene = "Update";
inline constexpr const char* kLoginScene = "Login";
inline constexpr const char* kMainScene = "Main";

// False (logged) when an option is unusable (web host, SDK switch) or the data directory's
// device identifier or login identity is there but cannot be read; nothing is started then.
bool Boot(const BootOptions& options);

// What the executable checks before it boots: the web host (http:// or https://, a host
// name, a port from 1 to 65535 when one is given), the SDK switch setting, and an asset
// root holding the folders the client reads (kAssetFolders). Empty when all is usable,
// else one message naming the option and what is wrong with it.
std::string CheckBootOptions(const BootOptions& options);

// The folders below the asset root without which the client cannot start.
inline constexpr const char* kAssetFolders[] = {"Assets/Res/UI", "Assets/Res/DB"};

}  // namespace diceboard::app
