#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Routine.h"
#include "shell/CurrencyFormat.h"
#include "shell/LangEnum.h"
#include "shell/MonoSingletonTemplate.h"
#include "shell/ServerTable.h"

namespace diceboard {

namespace sproto {
class SprotoRecord;
}
class ACTIVE_CS_EXPECT_MONEY_PROTO;
class RewardFlow;
namespace platform::scene {
class Node;
class Scene;
}  // namespace platform::scene

// The game-server connection (src/net); the header needs only its name.
class WebSocket;

// The run's owner: the selected server entry, review mode, the language with its UI
// branch, strings and currency format; the run lifecycle (creation, first-frame loading,
// manager start-up and teardown, login window, main scene, restart); the game-server
// connection with its heartbeat; the global input lock and the activation steps.
// The engine hooks of the component run the lifecycle only once start-up has installed
// it (InstallRun), so a bare instance in tests of single managers stays inert.
class GameManager : public MonoSingletonTemplate<GameManager> {
  public:
    // Installs the tables' folder choice (review mode and language, held here).
    GameManager();

    // ---- run lifecycle -----------------------------------------------------

    // What the component's engine hooks run; installed by the executable's boot.
    struct Run {
        virtual ~Run() = default;
        virtual void Create(GameManager& gm) = 0;
        virtual void Enabled(GameManager& gm) = 0;
        virtual platform::scene::Routine FirstFrame(GameManager& gm) = 0;
        virtual void Frame(GameManager& gm) = 0;
        virtual void Destroyed(GameManager& gm) = 0;
        virtual void ApplicationQuit(GameManager& gm) = 0;
    };
    static void InstallRun(std::shared_ptr<Run> run) { run_ = std::move(run); }
    static bool IsRunInstalled() { return run_ != nullptr; }

    // One step of the managers' start-up or teardown: the manager's name and its
    // Init() or Dispose().
    struct ManagerSlot {
        std::string name;
        void (*call)();
    };
    // The start-up order of Init() and the teardown order of Dispose(); managers that
    // are added later take their place in these lists.
    static const std::vector<ManagerSlot>& InitOrder();
    static const std::vector<ManagerSlot>& DisposeOrder();

    // Account id of the running login; set when the login request goes out.
    std::string openid;
    // The lost-connection box has been shown since the last Init().
    bool isNetBox = false;
    // The design resolution.
    int ScreenSize[2] = {720, 1280};
    // Root of the main scene's board objects.
    std::shared_ptr<platform::scene::Node> MainLayer;
    // This start logs in by itself; from the stored "cookie" at creation.
    bool isAutoMain = true;
    // The player left through the settings panel.
    bool isExited = false;
    // The start assets are loaded.
    bool assetOver = false;
    // The main screen is fully up.
    bool transitionUnLock = false;

    // The global input lock: false blocks every touch on the user interface. Read from
    // the UI root, so that a window that switches the root directly is seen here too.
    bool IsOpen() const;
    void set_IsOpen(bool value);

    // Per login-scene start: fresh lost-connection flag and miss counter, the two
    // listeners, the managers' Init() in InitOrder().
    void Init();
    // Loads the UI package "Login", then ShowLogin(); also loads "MapPassing".
    void EnterLogin();
    void ShowLogin();
    // With isAutoMain: the waiting transition until GetTransitionState().
    void ShowPassing();
    bool GetTransitionState() const { return transitionUnLock; }
    // Listener of LOGIN_SC_COMPLETE_PROTO.
    void EnterMain(std::shared_ptr<sproto::SprotoRecord> message);
    void InitMainScene(const std::shared_ptr<platform::scene::Scene>& scene);
    // The main-scene load has ended (the main screen is up, or the load gave up): a loss
    // it held back shows now.
    void MainSceneLoaded();
    // The main window has finished opening.
    bool MainState() const;
    // Teardown in DisposeOrder(), the event bus first.
    void Dispose();
    // Full restart: after 0.1 s, Dispose(), CloseSocket(), the login scene.
    void QuitGame();
    void NetComfirmBack();
    // HTTP POST of the activation form of `step` to ServerDefine::ActiveUrl; the
    // answer is ignored.
    void SendActiveStep(int step);
    // The activation form of `step` (fields in their order).
    static std::vector<std::pair<std::string, std::string>> ActiveStepFields(int step);
    // Stops the review check.
    void ClearPreviewCheck();
    void PreviewQuit();

    // ---- connection and heartbeat ------------------------------------------

    static constexpr double _heartbeatInterval = 1;
    static constexpr int _networkSlowMaxTimes = 10;
    static constexpr int _networkErrorMaxTimes = 30;
    // Game time gathered towards the next heartbeat.
    double _heartbeatTime = 0;
    // Heartbeats sent since the last answer.
    int _heartbeatSlowTimer = 0;
    // The one heartbeat request, made at creation.
    std::shared_ptr<sproto::SprotoRecord> _heartbeatProto;

    // Opens a new connection to ServerAddress and logs in on it once it is open.
    void ConnectServer(const std::string& openid, const std::string& token,
                       const std::string& platform, std::int32_t cookie);
    void HeartBeat();
    // The heartbeat tick of one frame of `gameSeconds`.
    void HeartbeatTick(double gameSeconds);
    void OnHeartbeat(std::shared_ptr<sproto::SprotoRecord> message);
    void SocketOnError(const std::string& text);
    void ShowNetClose();
    void CloseSocket();
    // The login window's answer has accepted the login (the player exists or is being
    // created): its time-out is gone, so from here on a lost connection is reported here.
    void OnLoginAccepted();

    // Timer callbacks: the review check's tick and the restart's delay.
    void ReviewCheckTick(const std::any& param);
    void QuitGameTimer(const std::any& param);
    // The connection's close notification: a close of the current connection came from
    // the server and is handled as a lost connection.
    void SocketOnClose(const std::shared_ptr<WebSocket>& connection, int code,
                       const std::string& reason);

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

    // Sends a client message on the current connection; without an open one nothing is
    // sent. True when it went out. The expected-money request is refused here, whatever
    // the type it is passed as: it leaves only through the reward flow, which pairs the
    // server's previews with their askers.
    bool SendData(const sproto::SprotoRecord& message);
    bool SendData(const ACTIVE_CS_EXPECT_MONEY_PROTO& message) = delete;
    // The reward flow's own way out for the expected-money request; only the flow can
    // make the key.
    class ExpectMoneyKey {
        friend class RewardFlow;
        ExpectMoneyKey() = default;
    };
    bool SendData(const ACTIVE_CS_EXPECT_MONEY_PROTO& message, ExpectMoneyKey key);

  protected:
    void OnInstanceCreate() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnInstanceDestroy() override;
    void OnApplicationQuit() override;

  private:
    // Box 52 and its way back to the login.
    void OpenNetBox();
    bool SendNow(const sproto::SprotoRecord& message);

    inline static CurrencyFormat numberFormat_ = CurrencyFormat{};
    inline static std::shared_ptr<Run> run_;
    bool isOpen_ = true;
    // Heartbeats of this connection still waiting for their answer. The server answers
    // every beat, in order, so each answer takes the oldest; one that has waited through
    // more beats than a silent connection is allowed has run past its own time-out.
    int beatsUnanswered_ = 0;
    // The login window no longer watches this run's connection (see OnLoginAccepted).
    bool loginAccepted_ = false;
    // From the login's completion until the main screen is up.
    bool mainLoading_ = false;
    // A loss during the main scene's load: box 52 once the main screen is there.
    bool netBoxWaits_ = false;
};

}  // namespace diceboard
