/*
 * Takes the player from the login window to a server session in two stages. A tap, or Awake when a
 * session is stored, posts a form for the server key; the reply sets the key and language and
 * leads through DoLogin to LoginToServer, which opens the connection. The answer comes back as
 * LOGIN_SC_PROTO in OnLogin, which keeps the session, asks for a new player or drops an invalid
 * cookie and starts over. openid and cookie carry the identity through these steps, backed by the
 * stored settings. isWaiting marks a connection under way and is cleared by the answer, the
 * time-out or Dispose.
 */
#include "windows/login/UILogin.h"

#include <fmt/format.h>

#include "config/DBManager.h"
#include "messages/LOGIN.h"
#include "platform/app/Application.h"
#include "platform/app/UrlOpener.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Timers.h"
#include "sdk/StatSDK.h"
#include "shell/DeviceUtil.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "shell/ServerDefine.h"
#include "shell/ServerIndex.h"
#include "shell/Startup.h"
#include "sdk/UpdateScene.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/login/StringDefine.h"
#include "windows/passing/UIWaitPassing.h"

namespace diceboard {

// The window has a field named platform; the namespace goes by this name here.
namespace dp = ::diceboard::platform;

using dp::Log;
using Timers = dp::uikit::Timers;
using Settings = dp::settings::StoredSettings;
using Callback0 = dp::uikit::EventListener::Callback0;

namespace {

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Elapsed time with one decimal for the statistics events: 1.26 seconds becomes 1.3.
std::string Seconds(const Stopwatch& watch) {
    return fmt::format("{:.1f}", watch.ElapsedSeconds());
}

}  // namespace

// netTimeOut is in seconds and starts when the connection does. The platform value goes to the
// server and also decides whether OnLogin retries after an invalid cookie.
UILogin::UILogin() : platform("test"), netTimeOut(10) {}

void UILogin::Awake(std::shared_ptr<dp::uikit::UIObject> go) {
    FUILoginUI::Awake(go);
    SetMaskFullScreen(false);
    auto& gm = GameManager::Instance();
    gm.SendActiveStep(2);
    ctrl->set_selectedIndex(1);
    if (ctrl->selectedIndex() == 1) {
        gm.ClearPreviewCheck();
    }
    if (!UpdateScene::newPackageVersion.empty() && !UpdateScene::newPackageUrl.empty()) {
        auto box = UIBox::Instance();
        box->Show(
            170,
            [] {
                StatSDK::Instance().Event("Version_ClickNewVersion");
                dp::app::UrlOpener::OpenURL(UpdateScene::newPackageUrl);
                dp::app::Application::Instance().Quit();
            },
            nullptr);
        // Changed after Show, so that the caption set here is the one that stays.
        if (box->box && box->box->confirmBtn && box->box->confirmBtn->text) {
            box->box->confirmBtn->text->set_text(CommonHelper::GetTips(169));
        }
        StatSDK::Instance().Event("Version_FindNewVersion");
        // Leaves before the reply listener and the login buttons are wired: with a new package
        // announced, this window starts no login.
        return;
    }
    // Registered before the automatic login below can send anything, so its answer finds a
    // listener.
    EventManager::Instance().AddProtoListener<LOGIN_SC_PROTO>(
        ProtoListener::Of<&UILogin::OnLogin>(this));
    GetLocalData();
    // With isAutoMain set, GetLocalData has already filled the input itself.
    if (!gm.isAutoMain) {
        accounts->openIdText->set_text(Shown(openid));
    }
    SetActive();
    // Automatic login needs both halves of a stored session, the account and a non-zero cookie,
    // and is skipped after an exit.
    if (ctrl->selectedIndex() == 1 && cookie != 0 && !openid.empty() && !gm.isExited) {
        StatSDK::Instance().Event("AutoLoginBeginPassing");
        GetSevKey();
        // The callback captures nothing of this window, so it may run even if the window is gone
        // when the package has loaded.
        UIPackageManager::Instance().AddPackage("MapPassing",
                                                [] { GameManager::Instance().ShowPassing(); });
    }
}

void UILogin::Dispose() {
    FUILoginUI::Dispose();
    // Both timers call through a bare this and must not outlive the window. The key request needs
    // no such step, as its callback holds a weak pointer.
    Timers::Instance().Remove(Timers::Callback::Of<&UILogin::NetTimeOutCall>(this));
    Timers::Instance().Remove(Timers::Callback::Of<&UILogin::UnLockLoginBtn>(this));
    isWaiting = false;
    EventManager::Instance().RemoveProtoListener<LOGIN_SC_PROTO>(
        ProtoListener::Of<&UILogin::OnLogin>(this));
}

// The installation's own account appears as an empty input, and DoLogin turns an empty input back
// into that account. The two must stay in step, or the player would log in under another account.
std::string UILogin::Shown(const std::string& account) {
    return account == installationAccount ? std::string() : account;
}

// A typed account is its own name. The installation account is replaced, so it does not appear as
// a player name: invite code A12 gives KQZA12, and without a code the device identifier follows
// the prefix.
std::string UILogin::PlayerName(const std::string& account) {
    if (account.empty() || account != installationAccount) {
        return account;
    }
    std::string code = Settings::Instance().GetString("inviteCode", "");
    if (code.empty()) {
        code = DeviceUtil::DeviceIdentifier();
    }
    return "KQZ" + code;
}

void UILogin::GetLocalData() {
    auto& settings = Settings::Instance();
    // Without a stored account, the installation's own: a login without a typed name is
    // never one shared account, nor one that anybody who saw the device identifier
    // could log in as.
    openid = settings.GetString("openid", installationAccount);
    // 0 means no session; DoLogin then logs in with the placeholder token.
    cookie = settings.GetInt("cookie", 0);
    if (!openid.empty() && GameManager::Instance().isAutoMain) {
        accounts->openIdText->set_text(Shown(openid));
    }
}

void UILogin::SetActive() {
    auto& input = accounts->openIdText;
    input->onSubmit.Add(Callback0::Of<&UILogin::OpenText>(this));
    input->onChanged.Add(Callback0::Of<&UILogin::OnChanged>(this));
    servComboBox->self->onChanged.Add(Callback0::Of<&UILogin::ComChange>(this));
    // Only page 0 lets the player choose a server, so the list is filled there alone.
    if (ctrl->selectedIndex() == 0) {
        auto& gm = GameManager::Instance();
        std::vector<std::string> names;
        std::vector<std::string> hosts;
        if (auto servers = gm.ServerInfo(true)) {
            for (const auto& member : servers->members()) {
                names.push_back(member.key);
                // A server without a host still adds an empty entry. Names and hosts must stay
                // equally long, because one index reads both.
                hosts.push_back(member.table ? member.table->Text("host").value_or("") : "");
            }
        }
        auto& combo = servComboBox->self;
        combo->set_items(names);
        combo->set_values(hosts);
        int index = Settings::Instance().GetInt("ServIdx", 0);
        // The stored index may come from a longer list: 5 with four servers selects nothing and
        // shows the prompt. An empty list ends here too, even with the default 0.
        if (index < 0 || index >= static_cast<int>(names.size())) {
            combo->set_selectedIndex(-1);
            combo->set_title(std::string(StringDefine::selectServ));
        } else {
            combo->set_selectedIndex(index);
            gm.ServerAddress = hosts[index];
            SetSevKey(names[index]);
        }
    }
    loginBtn->self->onClick.Add(Callback0::Of<&UILogin::OnClickLogin>(this));
    loginBtn3->self->onClick.Add(Callback0::Of<&UILogin::OnClickLogin>(this));
    SetVersion();
}

void UILogin::SetVersion() {
    CommonHelper::SafeTopY(versionNode->self);
    versionNode->packText->set_text(Startup::packageVersion);
    versionNode->resText->set_text(dp::AssetManager::Instance().manifestVersion());
}

void UILogin::ComChange() {
    auto& combo = servComboBox->self;
    int index = combo->selectedIndex();
    // The combo's value is the host at the selected position, the counterpart of the name used
    // below.
    GameManager::Instance().ServerAddress = combo->value();
    Settings::Instance().SetInt("ServIdx", index);
    // The index can be -1 with nothing selected, so it is checked before it reaches the items.
    if (ctrl->selectedIndex() == 0 && index >= 0 &&
        index < static_cast<int>(combo->items().size())) {
        SetSevKey(combo->items()[index]);
    }
}

void UILogin::OnChanged() {
    const std::string& text = accounts->openIdText->text();
    // Acts only once a line break is in the text and keeps what stands before it: abc followed by
    // a break gives abc.
    if (auto cut = text.find_first_of("\r\n"); cut != std::string::npos) {
        openid = text.substr(0, cut);
    }
}

void UILogin::OpenText() {
    accounts->openIdText->RequestFocus();
}

// Only asks for the key; the login itself starts when OnGetServerConfig has received it.
void UILogin::OnClickLogin() {
    GameManager::Instance().SendActiveStep(3);
    GetSevKey();
    StatSDK::Instance().Event("Login_ClickLoginButton");
}

// On page 1 the stored loginFlag decides, and anything but 2, including a missing value, counts as
// open. On the other page it is the selected server's name, and no selection counts as open.
std::string UILogin::IsOpenField() const {
    bool open;
    if (ctrl->selectedIndex() == 1) {
        open = Settings::Instance().GetInt("loginFlag", 0) != 2;
    } else {
        auto& combo = servComboBox->self;
        int index = combo->selectedIndex();
        bool review = index >= 0 && index < static_cast<int>(combo->items().size()) &&
                      Contains(combo->items()[index], "_Review");
        open = !review;
    }
    if (Settings::Instance().GetInt("Review20220118", 0) == 1) {
        // The stored switch inverts the answer worked out above, for both pages alike.
        open = !open;
    }
    return open ? "1" : "0";
}

// Codes 1 to 6 stand for fixed language tags, so 4 gives ja-JP. Any other code, including the
// default 0, falls back to the stored country language.
std::string UILogin::LangField() {
    switch (Settings::Instance().GetInt("LangBR", 0)) {
        case 1:
            return "pt-BR";
        case 2:
            return "tl-PH";
        case 3:
            return "ru-RU";
        case 4:
            return "ja-JP";
        case 5:
            return "id-ID";
        case 6:
            return "es-MX";
        default:
            return Settings::Instance().GetString("countryLang", "");
    }
}

void UILogin::GetSevKey() {
    const auto& app = dp::app::Application::Instance();
    dp::http::HttpFields fields{{"system", "1"},
                                {"isOpen", IsOpenField()},
                                {"country", Settings::Instance().GetString("countryCode", "")},
                                {"version", app.version()},
                                {"packName", app.identifier()},
                                {"lang", LangField()},
                                {"imei", DeviceUtil::DeviceIdentifier()}};
    // The reply may come after the window has closed. The callback then finds the object destroyed
    // or its component gone, and drops the reply.
    std::weak_ptr<FUI> weak = weak_from_this();
    dp::http::HttpClient::PostForm(
        ServerDefine::ServerList, fields, {{"User-Agent", ServerDefine::UserAgent()}},
        [weak](const dp::http::HttpRequest& request, const dp::http::HttpResponse& response) {
            if (auto self = std::static_pointer_cast<UILogin>(weak.lock()); self && self->self) {
                self->OnGetServerConfig(request, response);
            }
        });
    sw.Start();
    StatSDK::Instance().Event("GetSevKey");
}

void UILogin::OnGetServerConfig(const dp::http::HttpRequest& /*request*/,
                                const dp::http::HttpResponse& response) {
    sw.Stop();
    StatSDK::Instance().Event("GetSevKeyBack", {{"time", Seconds(sw)}});
    // No reply and a status other than 200 both end here, before the body could be taken for a
    // server key.
    if (!response.Replied() || response.status != 200) {
        Log::Errorf("[Login] the server key request failed: {} {}", response.status,
                    response.error);
        // Shown as the window's other failures are: the tap did something, and a
        // later one may do better.
        UITips::Instance()->ClickTips(127);
        return;
    }
    SetSevKey(response.body);
    DoLogin();
}

// Takes a key from the server's reply or a name from the server list; the tags inside it choose
// the language and the login flag.
void UILogin::SetSevKey(const std::string& key) {
    ServerIndex::Release = key;
    ServerIndex::Preview = key;
    UpdateScene::loginFlag = Contains(key, "_Review") ? 2 : 1;
    static const std::pair<std::string_view, LangEnum> kLangs[] = {
        {"_BR", LangEnum::BR}, {"_PH", LangEnum::PH}, {"_RU", LangEnum::RU},
        {"_JP", LangEnum::JP}, {"_ID", LangEnum::ID}, {"_MX", LangEnum::MX}};
    // The first tag found in table order wins: a key with both _BR and _JP selects BR. A key with
    // none of them falls through to EN.
    for (const auto& [tag, lang] : kLangs) {
        if (Contains(key, tag)) {
            GameManager::LangCode = lang;
            GameManager::Instance().ResetLang();
            return;
        }
    }
    GameManager::LangCode = LangEnum::EN;
}

void UILogin::SetLoginButtonsTouchable(bool touchable) {
    loginBtn->self->set_touchable(touchable);
    loginBtn3->self->set_touchable(touchable);
}

void UILogin::DoLogin() {
    SetLoginButtonsTouchable(false);
    // Unlocks the buttons after 8 seconds whatever happens, so the early returns below need not do
    // it.
    Timers::Instance().Add(8, 1, Timers::Callback::Of<&UILogin::UnLockLoginBtn>(this));
    // The buttons unlock after 8 seconds but the connection may take 10. A login asked for in
    // between, with its key already back, gets the tip instead of a second connection.
    if (isWaiting) {
        UITips::Instance()->ClickTips(155);
        return;
    }
    // Wanted here for the cookie, which OnLogin updates in the settings; the account is replaced
    // by the input on the next line.
    GetLocalData();
    openid = accounts->openIdText->text();
    if (openid.empty()) {
        openid = installationAccount;  // an empty account input is the installation's own
    }
    // A stored session logs in by its cookie with an empty token; without one the placeholder
    // token goes along.
    if (!openid.empty() && cookie != 0) {
        LoginToServer(openid, "");
        return;
    }
    // Reached only when the installation account is empty as well, since it has already stood in
    // for an empty input.
    if (openid.empty()) {
        Logger::E("openid is null");
        return;
    }
    Logger::I("通过 SID 登录");
    LoginToServer(openid, placeholderToken);
    StatSDK::Instance().Event("Login_ConnectServer");
}

void UILogin::LoginToServer(const std::string& id, const std::string& token) {
    auto& gm = GameManager::Instance();
    auto& settings = Settings::Instance();
    // Nothing is stored and no connection is opened in this case, so isWaiting stays false and a
    // later attempt can go ahead.
    if (gm.isAutoMain && settings.GetString("inviteCode", "").empty()) {
        UITips::Instance()->ClickTips(153);
        return;
    }
    // Stored before the server has answered, so a refused account is also the one offered next
    // time.
    settings.SetString("openid", id);
    gm.FormatServerInfo();
    DBManager::Instance().Init();
    netSw.Start();
    gm.ConnectServer(id, token, platform, cookie);
    // Ends the wait if no answer comes; OnLogin removes it as soon as one does.
    Timers::Instance().Add(netTimeOut, 1, Timers::Callback::Of<&UILogin::NetTimeOutCall>(this));
    isWaiting = true;
}

void UILogin::UnLockLoginBtn(const std::any& /*param*/) {
    SetLoginButtonsTouchable(true);
}

void UILogin::NetTimeOutCall(const std::any& /*param*/) {
    Timers::Instance().Remove(Timers::Callback::Of<&UILogin::NetTimeOutCall>(this));
    // Cleared so that the next DoLogin can connect again instead of answering with the waiting
    // tip.
    isWaiting = false;
    auto& gm = GameManager::Instance();
    gm.CloseSocket();
    auto passing = PanelManager::Instance().GetFUI("Passing");
    // Takes down the panel only if it is the waiting curtain; another type under the same name
    // stays.
    if (std::dynamic_pointer_cast<UIWaitPassing>(passing) != nullptr) {
        PanelManager::Instance().Remove(passing);
        // The curtain locked input when it opened; without its exit the box could not
        // be confirmed.
        gm.set_IsOpen(true);
    }
    UIBox::Instance()->Show(154, nullptr, nullptr);
}

void UILogin::OnLogin(std::shared_ptr<sproto::SprotoRecord> message) {
    // Before the type check, so that even an answer of an unexpected type ends the wait.
    Timers::Instance().Remove(Timers::Callback::Of<&UILogin::NetTimeOutCall>(this));
    isWaiting = false;
    auto reply = std::dynamic_pointer_cast<LOGIN_SC_PROTO>(message);
    if (reply == nullptr) {
        return;
    }
    Logger::I("OnLogin, errCode: {0}", reply->errCode());
    if (reply->errCode() == 0 || reply->errCode() == 15) {
        // The completion follows; this window's time-out no longer watches the way there.
        GameManager::Instance().OnLoginAccepted();
    }
    auto& settings = Settings::Instance();
    // Only an accepted login hands out a session; a refusal keeps the stored one.
    if (reply->errCode() == 0) {
        // Only the stored value changes; the member picks it up in the next GetLocalData.
        settings.SetInt("cookie", reply->cookie());
    }
    netSw.Stop();
    StatSDK::Instance().Event("Login_ServerRet", {{"time", Seconds(netSw)}});
    // 0 is accepted and 15 asks for a new player. 11 rejects the cookie, and other codes change
    // nothing beyond the time-out and the statistics.
    if (reply->errCode() == 15) {
        CreatePlayer();
    } else if (reply->errCode() == 11) {
        Logger::I("[Login] cookie 无效");
        // Cleared in the settings and in the member, so the retry below goes through the key
        // request to DoLogin and logs in with the placeholder token. isWaiting is already false,
        // so that attempt is not held back.
        settings.SetInt("cookie", 0);
        cookie = 0;
        if (platform == "test") {
            GetSevKey();
        }
    }
}

void UILogin::CreatePlayer() {
    auto& settings = Settings::Instance();
    LOGIN_CS_CREATEPLAYER_PROTO request;
    // The account DoLogin settled on, while the name goes through PlayerName, which replaces the
    // installation account.
    request.set_openid(openid);
    request.set_name(PlayerName(openid));
    request.set_model(DeviceUtil::DeviceModel());
    request.set_imei(DeviceUtil::DeviceIdentifier());
    // The server's system code: 2 for iPhone, 1 for Android, 0 for anything else, such as a
    // desktop run.
    switch (dp::app::Application::Instance().platform()) {
        case dp::app::RuntimePlatform::IPhonePlayer:
            request.set_system(2);
            break;
        case dp::app::RuntimePlatform::Android:
            request.set_system(1);
            break;
        default:
            request.set_system(0);
            break;
    }
    request.set_country(settings.GetString("countryCode", ""));
    request.set_lang(settings.GetString("countryLang", ""));
    CommonHelper::SendData(request);
}

}  // namespace diceboard
