// Feeds arbitrary texts to the readers of the JSON the client takes from outside. The
// first byte picks the reader, the rest is the text:
//   0     the web host's server configuration, then its tables read as the login and
//         the update scene read them (each entry's host and review flag, the package
//         offer for each application named);
//   1..4  the plug-in's payout payloads (the configurations, a pushed order, the order
//         history, an order's creation status), through the plug-in's message dispatch;
//   5     the web host's icon-advert flag reply, through the player manager's handler;
//   6     the web host's cross-promotion reply, through its handler, then the record read
//         as the promotion window reads it.
// Every input must end in values read or the reader's refusal, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/player/PlayerManager.h"
#include "platform/http/HttpClient.h"
#include "shell/ServerConfig.h"
#include "ui/PanelManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "sdk/VostrelCallbackManager.h"
#include "shell/ServerTable.h"
#include "sdk/UpdateScene.h"

namespace {

using diceboard::ServerTable;

constexpr std::string_view kAppVersion = "1.0.0";
constexpr std::string_view kPayloadMessages[] = {"onPMaxConfig", "onOrderPush", "onOrderHistory",
                                                 "onOrderCreateStatus"};

void ReadEntry(const ServerTable* entry) {
    if (entry != nullptr) {
        entry->Int("is_check");
        entry->Text("host");
    }
}

void ReadServerConfig(std::string_view text) {
    diceboard::ServerConfig config;
    try {
        config = diceboard::ServerConfig::Parse(text, kAppVersion);
    } catch (const diceboard::ServerConfigError&) {
        return;
    }
    for (const auto& member : config.servers->members()) {
        ReadEntry(member.table.get());
    }
    ReadEntry(config.servers->Table(config.release).get());
    ReadEntry(config.servers->Table(config.review).get());
    if (config.package) {
        auto& app = diceboard::platform::app::Application::Instance();
        for (const auto& member : config.package->members()) {
            app.set_identifier(member.key);
            diceboard::UpdateScene::CheckNewPackage(*config.package);
        }
    }
}

void ReadWebReply(std::size_t reader, std::string_view text) {
    auto& players = diceboard::PlayerManager::Instance();
    diceboard::platform::http::HttpResponse response;
    response.status = 200;
    response.body.assign(text);
    if (reader == 5) {
        players.GetIconAdFlagBacK({}, response);
        return;
    }
    players.OnGetLogoInfoCall({}, response);
    if (players.logoInfo != nullptr) {
        for (const char* key : {"logo", "link"}) {
            players.logoInfo->Text(key);
        }
        players.logoInfo->Int("id");
    }
    // A promotion opens its window; the next input starts without it.
    diceboard::PanelManager::Instance().Remove("Diversion");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        diceboard::platform::Log::SetSink([](diceboard::platform::LogLevel, std::string_view) {});
        diceboard::platform::app::Application::Instance().set_version(std::string(kAppVersion));
        return true;
    }();
    (void)quiet;
    if (size < 1) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t reader = data[0] % (1 + std::size(kPayloadMessages) + 2);
    if (reader == 0) {
        ReadServerConfig(text);
    } else if (reader > std::size(kPayloadMessages)) {
        ReadWebReply(reader, text);
    } else {
        diceboard::VostrelCallbackManager::Dispatch(kPayloadMessages[reader - 1], std::string(text),
                                                    true);
        // The stored configurations would otherwise pile up from input to input.
        diceboard::VostrelCallbackManager::ResetForTests();
    }
    return 0;
}
