/*
 * Turns the selected server entry and LangCode into the state that the rest of the game reads:
 * review mode, server address, UI branch, currency format and UI strings. FormatServerInfo()
 * drives most of it and must set serverType before FormatBranch(), which asks IsReview().
 * ResetLang() is not part of that chain and has to be called separately after a language change.
 */
#include "game/GameManager.h"

#include <cctype>

#include "config/DBManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/PackageFormatError.h"
#include "platform/uikit/UIPackage.h"
#include "shell/ServerIndex.h"
#include "sdk/UpdateScene.h"

namespace diceboard {

GameManager::GameManager() {
    // The lambda reads review mode and language when it is called, not now, so it follows later
    // changes.
    DBManager::SetFolderChooser(
        [] { return DBManager::FolderChoice{Instance().IsReview(), LangCode}; });
}

// ---- server entry, review mode and language ----

std::shared_ptr<const ServerTable> GameManager::ServerInfo(bool isAll) const {
    const auto& servers = UpdateScene::ServerInfo;
    if (isAll || servers == nullptr) {
        return servers;
    }
    const std::string& name =
        UpdateScene::loginFlag == 1 ? ServerIndex::Release : ServerIndex::Preview;
    return servers->Table(name);
}

void GameManager::FormatServerInfo() {
    auto entry = ServerInfo(false);
    if (entry == nullptr) {
        platform::Log::Error("[GameManager] the selected server entry does not exist");
    }
    // Without an entry the run falls back to normal mode and an empty address, which
    // ConnectServer() answers with a tip instead of connecting.
    serverType = entry ? entry->Int("is_check").value_or(0) : 0;
    ServerAddress = entry ? entry->Text("host").value_or("") : "";
    FormatBranch();
    FormatNumInfo();
}

void GameManager::FormatBranch() {
    if (LangCode == LangEnum::EN) {
        platform::uikit::UIPackage::set_branch(IsReview() ? "safe" : "");
    } else {
        platform::uikit::UIPackage::set_branch(std::string(ToString(LangCode)));
    }
}

void GameManager::FormatNumInfo() {
    numberFormat_ = CurrencyFormatFor(LangCode);
}

void GameManager::ResetLang() {
    if (LangCode == LangEnum::EN) {
        return;
    }
    std::string lang(ToString(LangCode));
    for (char& c : lang) {
        // std::tolower is defined only for unsigned char values and EOF, hence the inner cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string path = "Assets/Res/Language/lang_" + lang + ".xml";
    auto xml = platform::AssetManager::Instance().LoadXml(path);
    if (!xml) {
        platform::Log::Errorf("[GameManager] {}: the language file is missing; the strings stay",
                              path);
        return;
    }
    // Only a format error is caught and logged here; any other exception reaches the caller.
    try {
        platform::uikit::UIPackage::SetStringsSource(*xml);
    } catch (const platform::uikit::PackageFormatError& e) {
        platform::Log::Errorf(
            "[GameManager] {}: the language file cannot be read ({}); the "
            "strings stay",
            path, e.what());
    }
}

}  // namespace diceboard
