#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "views/Login/FUILoginUI.h"
#include "windows/passing/Stopwatch.h"

namespace diceboard {

namespace platform::http {
struct HttpRequest;
struct HttpResponse;
}  // namespace platform::http
namespace sproto {
class SprotoRecord;
}

// The login window: asks the web host for the server key, then logs in on the game
// server with the stored cookie or with the account id and the placeholder token;
// creates the player on error 15 and drops a stale cookie on error 11. An attempt locks
// the login buttons for 8 s and times out after netTimeOut seconds.
class UILogin : public Login::FUILoginUI {
  public:
    UILogin();

    // The token of a login without cookie: a setting, this value by default.
    inline static std::string placeholderToken = "VAXO_RIDLE";
    // The account of a login without a typed account id: the installation's own login
    // identity, a secret. It is sent in the login and nowhere else: never shown in the
    // account input, logged, or given to the server as the player's name.
    inline static std::string installationAccount;

    std::string openid;
    std::int32_t cookie = 0;
    std::string platform;
    int netTimeOut = 10;
    bool isWaiting = false;
    Stopwatch sw;
    Stopwatch netSw;

    void Awake(std::shared_ptr<::diceboard::platform::uikit::UIObject> go) override;
    void Dispose() override;

    void SetActive();
    void GetLocalData();
    void SetVersion();
    void GetSevKey();
    void OnGetServerConfig(const ::diceboard::platform::http::HttpRequest& request,
                           const ::diceboard::platform::http::HttpResponse& response);
    void SetSevKey(const std::string& key);
    void OnClickLogin();
    void DoLogin();
    void LoginToServer(const std::string& openid, const std::string& token);
    void UnLockLoginBtn(const std::any& param);
    void NetTimeOutCall(const std::any& param);
    void OnLogin(std::shared_ptr<sproto::SprotoRecord> message);
    void CreatePlayer();
    void ComChange();
    void OnChanged();
    void OpenText();

    // The "isOpen" and "lang" fields of the server-key request.
    std::string IsOpenField() const;
    static std::string LangField();

    // What the account input shows for `account`: nothing for the installation's own.
    static std::string Shown(const std::string& account);
    // The name a new player is created with: a typed account id as it is; for the
    // installation's own account the prefix and the invite code (the device identifier
    // until the plug-in's code has come), which others may see.
    static std::string PlayerName(const std::string& account);

  private:
    void SetLoginButtonsTouchable(bool touchable);
};

}  // namespace diceboard
