#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/CurrencyFormat.h"
#include "shell/MonoSingletonTemplate.h"
#include "shell/ServerTable.h"

namespace diceboard {

namespace sproto {
class SprotoRecord;
}

// The game-server connection, a layer above; the game manager only holds it.
class WebSocket;

// Interface languages.
enum class LangEnum { EN = 0, BR = 1, PH = 2, RU = 3, ID = 4, JP = 5, MX = 6 };

// The value's name ("EN", "BR", ...).
std::string_view ToString(LangEnum value);

// The run's owner. Here: the selected server entry, review mode, the language with its
// UI branch, strings and currency format, and the way out for client messages.
// Members that need only the shell and the platform are defined in src/shell; those
// that need the tables, the UI framework or the connection in src/app.
class GameManager : public MonoSingletonTemplate<GameManager> {
  public:
    GameManager() = default;

    // Interface language, one for the whole process; the login window sets it
    // from the server key.
    inline static LangEnum LangCode = LangEnum::EN;

    // "is_check" of the selected server entry; 1 means review mode.
    int serverType = 0;

    bool IsReview() const { return serverType == 1; }

    // Game-server address: "host" of the selected server entry.
    std::string ServerAddress;

    // The current connection; none before the first connect and after it is closed.
    std::shared_ptr<WebSocket> socket;

    // isAll: the whole "servers" table; otherwise the selected entry (named by
    // ServerIndex::Release when UpdateScene::loginFlag is 1, else by ServerIndex::Preview).
    // nullptr when there is none.
    std::shared_ptr<const ServerTable> ServerInfo(bool isAll) const;
    // Re-reads the selected entry: serverType from "is_check" (0 when missing or not an
    // integer), ServerAddress from "host" (empty when missing); then FormatBranch() and
    // FormatNumInfo().
    void FormatServerInfo();
    // The UI toolkit's branch: "safe" for English in review mode, none for English
    // otherwise, the language's name for any other language.
    void FormatBranch();
    // Installs the currency format of LangCode.
    void FormatNumInfo();
    // For a language other than English, makes "Assets/Res/Language/lang_<lang>.xml" the
    // UI toolkit's string source; a file that is missing or unreadable is logged and the
    // strings in use stay.
    void ResetLang();

    // The currency format in use ("{0:C}"); English until FormatNumInfo() runs.
    static const CurrencyFormat& NumberFormat() { return numberFormat_; }
    // The currency format of a language.
    static CurrencyFormat CurrencyFormatFor(LangEnum lang);

    // Sends a client message on the current connection; without one nothing is sent.
    // Defined in src/app.
    void SendData(const sproto::SprotoRecord& message);

  private:
    inline static CurrencyFormat numberFormat_ = CurrencyFormat{};
};

}  // namespace diceboard
