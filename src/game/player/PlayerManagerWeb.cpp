// The player manager's two requests to the game's web host: the icon-advert flag and the
// cross-promotion page.
#include <optional>
#include <string>

#include "game/player/PlayerManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "game/GameManager.h"
#include "shell/ServerDefine.h"
#include "shell/ServerIndex.h"
#include "shell/WebJson.h"
#include "ui/PanelManager.h"
#include "views/Diversion/FUIDiversion.h"
#include "windows/features/UIDiversion.h"

namespace diceboard {

namespace {

using Json = WebJson::Json;
namespace http = platform::http;

constexpr const char* kIconAdPath = "/api/okspin";
constexpr const char* kLogoPagePath = "/api/logo_page";
// Both replies are small records; a larger one is refused before it is read.
constexpr WebJsonLimits kIconAdReply{4 * 1024, 8, 256};
constexpr WebJsonLimits kLogoPageReply{16 * 1024, 8, 256};

http::HttpOptions Bounded(const WebJsonLimits& limits) {
    http::HttpOptions options;
    options.max_body = limits.bytes;
    return options;
}

// The reply read within its bounds; none, with a log line naming the bound or the fault,
// when it cannot be (the reply itself is not written out).
std::optional<Json> ReadReply(const std::string& body, const WebJsonLimits& limits,
                              const char* what) {
    try {
        return WebJson::Parse(body, limits);
    } catch (const WebJsonError& e) {
        platform::Log::Warningf("[PlayerManager] the {} reply cannot be read: {}", what, e.what());
        return std::nullopt;
    }
}

// The member read as a 32-bit integer through its text form; none when it is missing,
// not a scalar or does not read as one.
std::optional<int> IntMember(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    auto text = WebJson::TextOf(*found);
    return text ? ServerTable::ParseInt(*text) : std::nullopt;
}

// The window reads these three members of the record, each a plain value.
bool IsPromotion(const std::shared_ptr<const ServerTable>& record) {
    if (record == nullptr) {
        return false;
    }
    for (const char* key : {"logo", "link", "id"}) {
        if (!record->Contains(key) || record->Table(key) != nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

void PlayerManager::GetIconAdFlag() {
    http::HttpFields fields{{"player_id", std::to_string(Data ? Data->player_id : 0)},
                            {"server", ServerIndex::Release}};
    http::HttpClient::PostForm(ServerDefine::Host() + kIconAdPath, fields,
                               {{"User-Agent", ServerDefine::UserAgent()}},
                               [](const http::HttpRequest& request,
                                  const http::HttpResponse& response) {
                                   Instance().GetIconAdFlagBacK(request, response);
                               },
                               Bounded(kIconAdReply));
}

void PlayerManager::GetIconAdFlagBacK(const http::HttpRequest& /*request*/,
                                      const http::HttpResponse& response) {
    if (!response.Replied()) {
        return;
    }
    platform::Log::Info("[PlayerManager] icon advert flag: " + response.body);
    const auto parsed = ReadReply(response.body, kIconAdReply, "icon advert flag");
    if (!parsed || !parsed->is_object()) {
        return;
    }
    const Json& reply = *parsed;
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) {
        return;
    }
    auto flag = IntMember(*data, "first_order");
    if (!flag) {
        return;
    }
    IconAdFlag = *flag;
    auto limit = IntMember(*data, "video_limit");
    if (!limit) {
        return;
    }
    IconAdVideoNum = *limit;
}

void PlayerManager::ShowLogoPanel() {
    auto entry = GameManager::Instance().ServerInfo(false);
    if (entry == nullptr || !entry->Contains("logo")) {
        return;
    }
    if (isLogoMax || entry->Int("logo").value_or(0) == 0) {
        return;
    }
    http::HttpClient::PostForm(
        ServerDefine::Host() + kLogoPagePath,
        {{"packName", platform::app::Application::Instance().identifier()}}, {},
        [](const http::HttpRequest& request, const http::HttpResponse& response) {
            Instance().OnGetLogoInfoCall(request, response);
        },
        Bounded(kLogoPageReply));
}

void PlayerManager::OnGetLogoInfoCall(const http::HttpRequest& /*request*/,
                                      const http::HttpResponse& response) {
    if (!response.Replied()) {
        return;
    }
    const auto parsed = ReadReply(response.body, kLogoPageReply, "cross-promotion");
    if (!parsed || !parsed->is_object()) {
        return;
    }
    auto logo = parsed->find("logo");
    logoInfo = logo != parsed->end() && logo->is_object() ? WebJson::ToTable(*logo) : nullptr;
    // A record without its picture, link and id would open an empty window that reports
    // promotion 0.
    if (!IsPromotion(logoInfo)) {
        platform::Log::Warning("[PlayerManager] the cross-promotion reply holds no promotion");
        return;
    }
    PanelManager::Instance().ShowPanel<UIDiversion>(Diversion::FUIDiversion::CreateGObject(),
                                                    LayerEnum::TopSlefDispose, 3);
}

}  // namespace diceboard
