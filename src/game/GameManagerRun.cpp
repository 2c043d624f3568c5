// The game manager's run lifecycle: creation, first-frame loading, the managers' start-up
// and teardown, the login window, the main scene, the restart and the review check.
#include <fmt/format.h>

#include <memory>

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/GuideManager.h"
#include "game/activity/OpenManager.h"
#include "game/activity/RedPointManager.h"
#include "game/activity/TaskManager.h"
#include "game/ads/ADBannerManager.h"
#include "game/ads/AdSDKManager.h"
#include "game/ads/VideoManager.h"
#include "game/board/BuildManager.h"
#include "game/board/DiceManager.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/PlayEventManager.h"
#include "game/board/PropManager.h"
#include "game/board/RoleManager.h"
#include "game/player/PlayerManager.h"
#include "messages/FRAME.h"
#include "messages/LOGIN.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "sdk/StatSDK.h"
#include "sdk/VostrelSDKUtils.h"
#include "shell/EventManager.h"
#include "shell/GameLoopMono.h"
#include "game/GameManager.h"
#include "shell/PoolManager.h"
#include "game/SoundManager.h"
#include "sdk/UpdateScene.h"
#include "ui/AssetImageLoader.h"
#include "ui/CameraManager.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "views/Login/FUILoginUI.h"
#include "views/Main/FUIMainUI.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/debug/CMDComponent.h"
#include "windows/login/UILogin.h"
#include "windows/main/UIMain.h"
#include "windows/passing/TransitionCtrl.h"
#include "windows/passing/UIWaitPassing.h"

namespace diceboard {

using platform::Log;
using platform::scene::Routine;
using Timers = platform::uikit::Timers;

// The scene names of the run.
inline constexpr const char* kLoginScene = "Login";
inline constexpr const char* kMainScene = "Main";

// ---- manager orders ----------------------------------------------------------

namespace {

// A manager of the game starts every run from the state a fresh process gives it: what
// an earlier run left (a trip to another board, a pending selection, a flag) never
// reaches the next one, whatever fields the manager has. Its Dispose() at the end of the
// earlier run has taken off what it had running.
template <class T>
void StartFresh() {
    T::Renew().Init();
}

}  // namespace

// The list is built on the first call and shared from then on. Init() walks it from the top, so a
// manager's Init() can count on the managers above it having been initialised for this run, but
// not on those below it. Moving a row changes what its Init() finds ready.
const std::vector<GameManager::ManagerSlot>& GameManager::InitOrder() {
    // The game-logic, advert and red-dot managers take their places here as they come.
    // The camera, layer and window managers keep what lives as long as the toolkit (the
    // layers) and set the rest afresh in their Init().
    static const std::vector<ManagerSlot> order{
        {"PoolManager", &StartFresh<PoolManager>},
        {"PlayerManager", &StartFresh<PlayerManager>},
        {"KorvanManager", &StartFresh<KorvanManager>},
        {"BuildManager", &StartFresh<BuildManager>},
        {"PlayEventManager", &StartFresh<PlayEventManager>},
        {"PropManager", &StartFresh<PropManager>},
        {"TaskManager", &StartFresh<TaskManager>},
        {"ActivityManager", &StartFresh<ActivityManager>},
        {"GuideManager", &StartFresh<GuideManager>},
        {"OpenManager", &StartFresh<OpenManager>},
        {"RoleManager", &StartFresh<RoleManager>},
        {"MapManager", &StartFresh<MapManager>},
        {"DiceManager", &StartFresh<DiceManager>},
        {"CameraManager", [] { CameraManager::Instance().Init(); }},
        {"LayerManager", [] { LayerManager::Instance().Init(); }},
        {"PanelManager", [] { PanelManager::Instance().Init(); }},
        {"VideoManager", &StartFresh<VideoManager>},
        {"RedPointManager", &StartFresh<RedPointManager>},
        {"ADBannerManager", &StartFresh<ADBannerManager>},
    };
    return order;
}

// Holds the managers of InitOrder() in the same order, with EventManager ahead of them and
// CMDComponent and SoundManager behind. Those three are not started by InitOrder(); CMDComponent,
// for one, gets its Init() in LoadMainSceneAsset(). A manager added to InitOrder() through
// StartFresh needs a row here too, because its next start relies on this Dispose() having stopped
// what it had running.
const std::vector<GameManager::ManagerSlot>& GameManager::DisposeOrder() {
    static const std::vector<ManagerSlot> order{
        {"EventManager", [] { EventManager::Instance().Dispose(); }},
        {"PoolManager", [] { PoolManager::Instance().Dispose(); }},
        {"PlayerManager", [] { PlayerManager::Instance().Dispose(); }},
        {"KorvanManager", [] { KorvanManager::Instance().Dispose(); }},
        {"BuildManager", [] { BuildManager::Instance().Dispose(); }},
        {"PlayEventManager", [] { PlayEventManager::Instance().Dispose(); }},
        {"PropManager", [] { PropManager::Instance().Dispose(); }},
        {"TaskManager", [] { TaskManager::Instance().Dispose(); }},
        {"ActivityManager", [] { ActivityManager::Instance().Dispose(); }},
        {"GuideManager", [] { GuideManager::Instance().Dispose(); }},
        {"OpenManager", [] { OpenManager::Instance().Dispose(); }},
        {"RoleManager", [] { RoleManager::Instance().Dispose(); }},
        {"MapManager", [] { MapManager::Instance().Dispose(); }},
        {"DiceManager", [] { DiceManager::Instance().Dispose(); }},
        {"CameraManager", [] { CameraManager::Instance().Dispose(); }},
        {"LayerManager", [] { LayerManager::Instance().Dispose(); }},
        {"PanelManager", [] { PanelManager::Instance().Dispose(); }},
        {"VideoManager", [] { VideoManager::Instance().Dispose(); }},
        {"RedPointManager", [] { RedPointManager::Instance().Dispose(); }},
        {"ADBannerManager", [] { ADBannerManager::Instance().Dispose(); }},
        {"CMDComponent", [] { CMDComponent::Instance().Dispose(); }},
        {"SoundManager", [] { SoundManager::Instance().Dispose(); }},
    };
    return order;
}

// ---- engine hooks ------------------------------------------------------------

namespace {

// Keeps no state of its own: each hook works on the GameManager it is given and on the singletons,
// so one shared instance is enough. What has to last from hook to hook belongs in the GameManager.
class RunImpl final : public GameManager::Run {
  public:
    void Create(GameManager& gm) override {
        gm.set_IsOpen(true);
        gm.openid.clear();
        gm.isAutoMain = true;
        gm._heartbeatProto = std::make_shared<FRAME_CS_HEART_BEAT_PROTO>();
        gm.FormatServerInfo();
        // The stored "cookie" decides whether the run goes to the main scene directly: a value
        // other than 0 turns isAutoMain on, and with nothing stored the default 0 turns it off.
        // ShowPassing() and LoadMainSceneAsset() both branch on the result.
        gm.isAutoMain = platform::settings::StoredSettings::Instance().GetInt("cookie", 0) != 0;
        gm.FormatBranch();
        auto& app = platform::app::Application::Instance();
        app.set_targetFrameRate(120);
        app.set_timeScale(1.5);
        app.neverSleep = true;
        gm.ScreenSize[0] = 720;
        gm.ScreenSize[1] = 1280;
        AssetImageLoader::Install();
        // The design size repeats ScreenSize above, so a change to one has to be made to the other
        // as well.
        platform::uikit::UIRoot::Instance()->SetContentScaleFactor(
            720, 1280, platform::uikit::ScreenMatchMode::MatchWidthOrHeight);
        if (auto node = gm.node()) {
            node->AddComponent<GameLoopMono>();
        }
        AdSDKManager::Instance().Init();
        AdSDKManager::Instance().Preload();
    }

    void Enabled(GameManager& /*gm*/) override { AdSDKManager::Instance().RemoveBannerAD(); }

    // Runs as a coroutine, so frames go by while the fonts and the package Common load. assetOver
    // is raised only after the tables, fonts, packages and tips window have been dealt with, and
    // code that tests it can take these steps as done. A font or a package Common that fails to
    // load is logged and does not stop the sequence.
    Routine FirstFrame(GameManager& gm) override {
        DBManager::Instance().Init();
        gm.ResetLang();
        co_await LoadFont("Assets/Res/Font/SegoeUI.ttf", "SegoeUI");
        platform::uikit::UIRuntime::Get().defaultFont = "SegoeUI";
        co_await LoadFont("Assets/Res/Font/Arial.ttf", "Arial");
        try {
            co_await UIPackageManager::Instance().AddPackageAsync("Common");
        } catch (const std::exception& e) {
            Log::Error(std::string("[GameManager] the package Common is not loaded: ") + e.what());
        }
        for (const char* name : {"DiceAni", "Icon", "Sound"}) {
            UIPackageManager::Instance().AddPackage(name);
        }
        UITips::Instance();
        gm.assetOver = true;
        if (gm.IsReview()) {
            // An interval of 1 with a repeat count of 0 keeps the check ticking until
            // ClearPreviewCheck() removes it.
            Timers::Instance().Add(1, 0, Timers::Callback::Of<&GameManager::ReviewCheckTick>(&gm));
        }
    }

    void Frame(GameManager& gm) override {
        gm.HeartbeatTick(platform::app::Application::Instance().deltaTime());
    }

    // Takes off the two listeners that Init() puts on. The delegates are built anew from the same
    // method and object, which makes them equal to the registered ones. A listener added in Init()
    // for this object needs its counterpart here, or the bus would keep a delegate to a destroyed
    // object.
    void Destroyed(GameManager& gm) override {
        auto& bus = EventManager::Instance();
        bus.RemoveProtoListener<FRAME_SC_HEART_BEAT_PROTO>(
            ProtoListener::Of<&GameManager::OnHeartbeat>(&gm));
        bus.RemoveProtoListener<LOGIN_SC_COMPLETE_PROTO>(
            ProtoListener::Of<&GameManager::EnterMain>(&gm));
    }

    void ApplicationQuit(GameManager& gm) override { gm.CloseSocket(); }

  private:
    // A font that does not load registers its name without a font.
    static Routine LoadFont(std::string path, std::string name) {
        // Both parameters are taken by value, so the coroutine frame owns the strings while it is
        // suspended; references could dangle by the time the name is registered.
        auto request = platform::AssetManager::Instance().LoadRawAsync(path);
        co_await platform::scene::WaitFor(request);
        std::any font;
        if (request->bytes) {
            // The bytes are moved out of the request and shared through the std::any, which avoids
            // copying a whole font file. The request has no usable bytes after this.
            font = std::make_shared<const std::vector<std::uint8_t>>(std::move(*request->bytes));
        } else {
            Log::Warning("[GameManager] font not found: " + path);
        }
        platform::uikit::UIRuntime::Get().RegisterFont(std::move(font), name);
    }
};

// Declared ahead because EnterMain() starts it before its definition. The later unnamed namespace
// is the same one within this source file, so both declarations name one function.
Routine LoadMainSceneAsset(GameManager& gm);

}  // namespace

// RunImpl is local to this source file, so other code can install these hooks only by calling this
// function.
void InstallGameManagerRun() {
    GameManager::InstallRun(std::make_shared<RunImpl>());
}

// ---- per login-scene start ---------------------------------------------------

void GameManager::Init() {
    // The flag is static and outlives the scene. Left true from an earlier run, it would make
    // MainState() answer yes during login: the wait in LoadMainSceneAsset() would end before the
    // new main screen exists, and ReviewCheckTick() could open its box over the login window.
    UIMain::isInited = false;
    transitionUnLock = false;  // the curtain of the coming login waits for its main screen
    isNetBox = false;
    _heartbeatSlowTimer = 0;
    _heartbeatTime = 0;
    beatsUnanswered_ = 0;
    loginAccepted_ = false;
    mainLoading_ = false;
    netBoxWaits_ = false;
    // The listeners go on before the managers start, so this object is already registered if a
    // manager's Init() leads to one of these messages.
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<FRAME_SC_HEART_BEAT_PROTO>(
        ProtoListener::Of<&GameManager::OnHeartbeat>(this));
    bus.AddProtoListener<LOGIN_SC_COMPLETE_PROTO>(ProtoListener::Of<&GameManager::EnterMain>(this));
    for (const ManagerSlot& slot : InitOrder()) {
        slot.call();
    }
}

void GameManager::EnterLogin() {
    // The window is created from the package's completion callback because CreateGObject() needs
    // the package Login to be there.
    UIPackageManager::Instance().AddPackage("Login", [] { GameManager::Instance().ShowLogin(); });
    UIPackageManager::Instance().AddPackage("MapPassing");
}

void GameManager::ShowLogin() {
    PanelManager::Instance().ShowPanel<UILogin>(Login::FUILoginUI::CreateGObject(),
                                                LayerEnum::Panel, 0);
}

void GameManager::ShowPassing() {
    // With isAutoMain off, LoadMainSceneAsset() changes scene through TransitionCtrl, so the
    // waiting screen is wanted only for the direct load.
    if (!isAutoMain) {
        return;
    }
    UIWaitPassing::Goto([] { return GameManager::Instance().GetTransitionState(); }, nullptr,
                        nullptr);
}

bool GameManager::MainState() const {
    return UIMain::isInited;
}

// ---- main scene ------------------------------------------------------------------

void GameManager::EnterMain(std::shared_ptr<sproto::SprotoRecord> /*message*/) {
    StatSDK::Instance().Event("Login_Enter");
    StatSDK::Instance().SetProfile(openid);
    // Set before the coroutine starts, because the coroutine may run some way inside
    // StartCoroutine(). Both of its exits, the failed package and the finished scene, report
    // through MainSceneLoaded().
    mainLoading_ = true;
    StartCoroutine(LoadMainSceneAsset(*this));
}

namespace {

// Loads the packages one after another, then the scene, and waits for the main screen before
// starting what depends on it. The scene callback runs InitMainScene(), which shows UIMain; the
// coroutine does not get that result directly but polls MainState().
Routine LoadMainSceneAsset(GameManager& gm) {
    StatSDK::Instance().Event("BeginLoadUI");
    for (const char* name : {"Cash", "Main", "ENAddition", "Icon", "MapPassing", "Diversion"}) {
        try {
            co_await UIPackageManager::Instance().AddPackageAsync(name);
        } catch (const std::exception& e) {
            Log::Errorf(
                "[GameManager] main scene: the package {} is not available; the main "
                "scene stops here ({})",
                name, e.what());
            // The loading is reported as over on failure too, but transitionUnLock stays false
            // because no main screen was made.
            gm.MainSceneLoaded();
            co_return;
        }
    }
    StatSDK::Instance().Event("BeginLoadScene");
    auto loaded = [](const std::shared_ptr<platform::scene::Scene>& scene) {
        GameManager::Instance().InitMainScene(scene);
    };
    if (gm.isAutoMain) {
        platform::scene::SceneManager::Instance().LoadSceneAsync(
            kMainScene, platform::scene::LoadSceneMode::Single, loaded);
    } else {
        TransitionCtrl::Instance().LoadScene(kMainScene, loaded);
    }
    // The guide, the open data, the debug commands and the banner start only once the main screen
    // reports itself initialised. Moving them above this wait would run them while the scene is
    // still loading.
    co_await platform::scene::WaitUntil([&gm] { return gm.MainState(); });
    GuideManager::Instance().OnExecuteGuide();
    OpenManager::Instance().GatherData();
    CMDComponent::Instance().Init();
    ADBannerManager::Instance().SetAutoView();
    if (!gm.IsReview()) {
        VostrelSDKUtils::getInstance().stuffHomePageImpression();
    }
    // One more frame passes before transitionUnLock is set, so the work just started gets a frame
    // before the curtain may lift.
    co_await platform::scene::WaitFrame();
    gm.transitionUnLock = true;
    gm.MainSceneLoaded();
}

}  // namespace

// The login panel is taken away first and the package Login is dropped only near the end, so no
// login window is on screen when its resources go. MainLayer is created before UIMain is shown.
void GameManager::InitMainScene(const std::shared_ptr<platform::scene::Scene>& /*scene*/) {
    PanelManager::Instance().Remove(std::string("LoginUI"));
    SendActiveStep(4);
    MainLayer = platform::scene::Node::Create("MainLayer");
    PanelManager::Instance().ShowPanel<UIMain>(Main::FUIMainUI::CreateGObject(),
                                               LayerEnum::BackGround, 0);
    CameraManager::Instance().InitMainCamera();
    StatSDK::Instance().Event("BeginInitMap");
    KorvanManager::Instance().InitKorvan();
    UIPackageManager::Instance().RemovePackage("Login");
    // Lifts the pause that QuitGame() puts on the sound channels ahead of a restart.
    SoundManager::Instance().PauseCtrl(false);
}

// ---- teardown and restart --------------------------------------------------------

void GameManager::Dispose() {
    for (const ManagerSlot& slot : DisposeOrder()) {
        slot.call();
    }
}

// Only starts the exit: it raises isExited, pauses the sound and leaves the teardown to a single
// timer tick 0.1 s later. The caller, often a window's button handler, thus returns before the
// managers are disposed. Code placed after a call to QuitGame() still runs with every manager
// alive.
void GameManager::QuitGame() {
    isExited = true;
    SoundManager::Instance().PauseCtrl(true);
    Timers::Instance().Add(0.1, 1, Timers::Callback::Of<&GameManager::QuitGameTimer>(this));
}

void GameManager::QuitGameTimer(const std::any& /*param*/) {
    Timers::Instance().Remove(Timers::Callback::Of<&GameManager::QuitGameTimer>(this));
    // The managers are disposed while the socket still exists, and the login scene is requested
    // last, so the next run's Init() starts after the old run has been taken down.
    Dispose();
    CloseSocket();
    TransitionCtrl::Instance().LoadScene(kLoginScene, nullptr);
}

void GameManager::NetComfirmBack() {
    QuitGame();
    // QuitGame() has only scheduled the teardown, so the flag is already down again when
    // QuitGameTimer() runs.
    isExited = false;
}

void GameManager::ReviewCheckTick(const std::any& /*param*/) {
    // Returning here leaves the timer in place, so the conditions are tested again on the next
    // tick. The check goes on only for serverType 1, with the main screen up and a loginFlag other
    // than 2.
    if (serverType != 1 || !MainState() || UpdateScene::loginFlag == 2) {
        return;
    }
    // The timer is removed before the box opens; otherwise each later tick would open the box
    // again.
    ClearPreviewCheck();
    FormatServerInfo();
    DBManager::Instance().Init();
    UIBox::Instance()->Show(
        66, [] { GameManager::Instance().PreviewQuit(); }, nullptr);
}

void GameManager::ClearPreviewCheck() {
    Timers::Instance().Remove(Timers::Callback::Of<&GameManager::ReviewCheckTick>(this));
}

// Called from the box that ReviewCheckTick() opens. Everything after QuitGame() runs before the
// delayed teardown, so the restart finds the tables and server details already renewed. isAutoMain
// is forced on for it, whatever the stored cookie said in Create().
void GameManager::PreviewQuit() {
    QuitGame();
    isAutoMain = true;
    isExited = false;
    DBManager::Instance().Init();
    FormatServerInfo();
}

}  // namespace diceboard
