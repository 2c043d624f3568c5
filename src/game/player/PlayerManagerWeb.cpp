// The player manager's two requests to the game's web host: the icon-advert flag and the
// cross-promotion page.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/player/PlayerManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "game/GameManager.h"
#include "shell/ServerDefine.h"
#include "shell/ServerIndex.h"
#include "ui/PanelManager.h"
#include "views/Diversion/FUIDiversion.h"
#include "windows/features/UIDiversion.h"

namespace diceboard {

namespace {

using Json = nlohmann::json;
namespace http = platform::http;

constexpr const char* kIconAdPath = "/api/okspin";
constexpr const char* kLogoPagePath = "/api/logo_page";
// Replies nested deeper than this are not read.
constexpr int kMaxDepth = 8;

// A value's text form, as the server configuration's values are read.
std::string TextOf(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    return value.dump();
}

std::shared_ptr<const ServerTable> ToTable(const Json& object, int depth) {
    auto table = std::make_shared<ServerTable>();
    for (const auto& [key, value] : object.items()) {
        if (value.is_object() && depth < kMaxDepth) {
            table->Set(key, ToTable(value, depth + 1));
        } else {
            table->Set(key, TextOf(value));
        }
    }
    return table;
}

// The member read as a 32-bit integer through its text form; none when it is missing or
// does not read as one.
std::optional<int> IntMember(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_object() || found->is_array()) {
        return std::nullopt;
    }
    return ServerTable::ParseInt(TextOf(*found));
}

// The window reads these three members of the record.
bool IsPromotion(const std::shared_ptr<const ServerTable>& record) {
    return record != nullptr && record->Contains("logo") && record->Contains("link") &&
           record->Contains("id");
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
                               });
}

void PlayerManager::GetIconAdFlagBacK(const http::HttpRequest& /*request*/,
                                      const http::HttpResponse& response) {
    if (!response.Replied()) {
        return;
    }
    platform::Log::Info("[PlayerManager] icon advert flag: " + response.body);
    const Json reply = Json::parse(response.body, nullptr, false);
    if (!reply.is_object()) {
        return;
    }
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
        });
}

void PlayerManager::OnGetLogoInfoCall(const http::HttpRequest& /*request*/,
                                      const http::HttpResponse& response) {
    if (!response.Replied()) {
        return;
    }
    const Json reply = Json::parse(response.body, nullptr, false);
    if (!reply.is_object()) {
        return;
    }
    auto logo = reply.find("logo");
    logoInfo = logo != reply.end() && logo->is_object() ? ToTable(*logo, 1) : nullptr;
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
