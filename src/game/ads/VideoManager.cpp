/*
 * Carries a rewarded video from request to server report and places the other adverts. ShowAD
 * keeps the placement, callback and arguments, SendCall picks a route, and Show passes it to
 * AdSDKManager. The result comes back through ADVideoCallback, which only raises needCallback; the
 * next OnUpdate runs RequestServ for the callback and the reports, then ResetData clears the
 * request. Icon adverts go through one of two sets of bridge calls, chosen by language, while
 * window open and close events drive the banners. Init hooks all of this up and Dispose takes off
 * its listeners, frame hook and icon poll.
 */
#include "game/ads/VideoManager.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>

#include "config/DBManager.h"
#include "config/TableLookup.h"
#include "game/activity/ActivityManager.h"
#include "game/board/MapManager.h"
#include "game/player/PlayerManager.h"
#include "platform/app/Application.h"
#include "platform/uikit/UILoader.h"
#include "sdk/StatSDK.h"
#include "sdk/VostrelSDK.h"
#include "shell/DeviceUtil.h"
#include "shell/EventManager.h"
#include "shell/GameLoop.h"
#include "game/GameManager.h"
#include "shell/Logger.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUIADFreeUseCom.h"
#include "windows/features/UIFreeADBox.h"

namespace diceboard {

namespace {

constexpr int kIconSize = 112;
constexpr int kFirstSlot = static_cast<int>(IconAdEnum::Icon1);
constexpr int kLastSlot = static_cast<int>(IconAdEnum::Icon8);
constexpr const char* kMainIconPath = "MainUI,mainBottom,bottomNode,iconAd7784";

const char* Bool(bool value) {
    return value ? "True" : "False";
}

int SystemCode() {
    switch (platform::app::Application::Instance().platform()) {
        case platform::app::RuntimePlatform::Android:
            return 1;
        case platform::app::RuntimePlatform::IPhonePlayer:
            return 2;
        default:
            return 0;
    }
}

// 1 carrier data, 2 local network, 0 none. A report only leaves on the open game-server
// connection, and this client runs on hosts without a carrier network.
int NetCode() {
    return 2;
}

bool IsLang(LangEnum lang) {
    return GameManager::LangCode == lang;
}

}  // namespace

// The delegates are members because removing a listener, hook or timer takes the same delegate
// that was added.
VideoManager::VideoManager()
    : onUpdate_(platform::Delegate<void()>::Lambda([] { Instance().OnUpdate(); })),
      onOpenView_(platform::Delegate<void(std::string)>::Lambda(
          [](std::string name) { Instance().OnOpenBannerListener(std::move(name)); })),
      onCloseView_(platform::Delegate<void(std::string)>::Lambda(
          [](std::string name) { Instance().OnCloseBannerListener(std::move(name)); })),
      iconPoll_(platform::uikit::Timers::Callback::Lambda(
          [](const std::any& param) { Instance().IconPoll(param); })) {}

// ---- lifecycle ---------------------------------------------------------------------

void VideoManager::Init() {
    JumpAD = false;
    // Removed first so that a repeated Init leaves one hook and OnUpdate runs once per frame.
    GameLoop::onUpdate.Remove(onUpdate_);
    GameLoop::onUpdate.Add(onUpdate_);
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnOpenView, onOpenView_);
    bus.AddEventListener(EventEnum::OnCloseView, onCloseView_);
    PanelManager::Instance().SetIconAdHooks([](int slot) { Instance().CloseIconAd(slot); },
                                            [] { Instance().ShowMainIcon(); });
    // PH draws its icons through the adFly calls, which ShowIconAd makes without a load first, so
    // the okSpin preload and poll are left out.
    if (IsLang(LangEnum::PH)) {
        return;
    }
    auto& sdk = VostrelSDK::getInstance();
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        sdk.okSpinLoadIconAd(std::to_string(slot));
    }
    platform::uikit::Timers::Instance().Add(1, 0, iconPoll_);
}

void VideoManager::Dispose() {
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnOpenView, onOpenView_);
    bus.RemoveEventListener(EventEnum::OnCloseView, onCloseView_);
    GameLoop::onUpdate.Remove(onUpdate_);
    platform::uikit::Timers::Instance().Remove(iconPoll_);
}

// ---- rewarded videos ---------------------------------------------------------------

void VideoManager::ShowAD(int adId, std::function<void()> callback, std::vector<int> _args) {
    completeCall = std::move(callback);
    args = std::move(_args);
    curData = TableLookup::Placement(DBManager::Instance().GetAddPlaceDB(), adId);
    if (!curData) {
        Logger::E("not find adId {0} Error!", adId);
        return;
    }
    if (curData->money() == 1) {
        return;
    }
    SendCall(adId);
}

void VideoManager::SendCall(int adId) {
    Logger::I("[VideoManager] SendCall");
    // JumpAD frees any placement, while 47 and 48 are free only as long as IsFreePP holds;
    // otherwise they go on to the ticket check like the rest.
    if (((adId == 47 || adId == 48) && MapManager::Instance().IsFreePP()) || JumpAD) {
        SystemFree(adId);
        return;
    }
    const auto& activity = ActivityManager::Instance().Data;
    auto freeAD = activity ? activity->freeAD : nullptr;
    if (freeAD == nullptr || freeAD->ad_free_num() < 1) {
        LookVideo(adId);
        return;
    }
    // Nothing is asked of the facade yet: the box gets both routes as callbacks, and the request
    // goes out when one of them runs.
    auto box = PanelManager::Instance().ShowPanel<UIFreeADBox>(
        ENAddition::FUIADFreeUseCom::CreateGObject(), LayerEnum::Top, 3);
    box->Show(
        adId, [](int id) { Instance().FreeVideo(id); }, [](int id) { Instance().LookVideo(id); });
}

// The three route methods set skipType before Show, because Show hands it to the facade and
// RequestServ later reports it and tests it.
void VideoManager::SystemFree(int adId) {
    skipType = 1;
    Show(adId);
}

void VideoManager::FreeVideo(int adId) {
    skipType = 2;
    Show(adId);
}

void VideoManager::LookVideo(int adId) {
    skipType = 3;
    Show(adId);
}

void VideoManager::Show(int adId) {
    videoType = -1;
    AdSDKManager::Instance().ShowVideoAD(
        this,
        [](bool isRewarded, AdSDKManager::Pairs pairs, int type) {
            Instance().ADVideoCallback(isRewarded, std::move(pairs), type);
        },
        adId, skipType);
}

void VideoManager::ADVideoCallback(bool /*isRewarded*/, AdSDKManager::Pairs /*pairs*/, int type) {
    // Only notes the result; the work is left to OnUpdate. isRewarded goes unread, as the
    // listeners and the free route report with true.
    needCallback = true;
    videoType = type;
}

void VideoManager::OnUpdate() {
    if (!needCallback) {
        return;
    }
    // Lowered first so one result is handled once; ResetData comes last because RequestServ reads
    // the placement, callback and arguments it clears.
    needCallback = false;
    RequestServ();
    ResetData();
}

void VideoManager::RequestServ() {
    insertTime = 0;
    Logger::I("视频完毕!");
    if (!curData) {
        // A later request for an unknown placement replaced this one's placement: nothing
        // can be reported for it.
        Logger::E("[VideoManager] a video result without its placement is dropped");
        return;
    }
    if (completeCall) {
        completeCall();
    }
    videoProto.set_exp(FormatParams(curData->id(), args));
    videoProto.set_type(skipType);
    CommonHelper::SendData(videoProto);
    // Free and ticket rewards, types 1 and 2, skip this second report; for a watched one videoType
    // tells a video (1) from an interstitial (2).
    if (videoProto.type() == 3) {
        PLAYERINFO_CS_VIDEO_COUNT_PROTO count;
        count.set_ad_id(curData->id());
        count.set_video_type(videoType);
        count.set_system(SystemCode());
        count.set_imei(DeviceUtil::DeviceIdentifier());
        count.set_model(DeviceUtil::DeviceModel());
        count.set_net(NetCode());
        CommonHelper::SendData(count);
    }
    EventManager::Instance().TriggerEvent(EventEnum::VideoPlayOver, curData->id());
}

std::string VideoManager::FormatParams(int adId, const std::vector<int>& arr) {
    const auto& data = PlayerManager::Instance().Data;
    // For id 5, player 42 and arguments 7 and 9 the result is
    // {"id":5,"player_id":42,"exp1":7,"exp2":9}. The doubled braces are fmt's escape for a single
    // one; the closing brace is added outside fmt and so stands alone.
    std::string text =
        fmt::format("{{\"id\":{0},\"player_id\":{1}", adId, data ? data->player_id : 0);
    for (std::size_t i = 0; i < arr.size(); ++i) {
        text += fmt::format(",\"exp{0}\":{1}", i + 1, arr[i]);
    }
    return text + "}";
}

void VideoManager::ResetData() {
    // skipType and videoType stay as they are, since the next request sets both.
    curData.reset();
    completeCall = nullptr;
    args.clear();
}

// ---- icon adverts ------------------------------------------------------------------

std::optional<int> VideoManager::AdflyId(int iconAdID) {
    if (iconAdID < kFirstSlot || iconAdID > kLastSlot) {
        return std::nullopt;
    }
    // Both enums run in steps of one, so the offset carries over: slot 8082 is 2 past 8080 and
    // gives 2017 + 2 = 2019.
    return static_cast<int>(adflyEnum::Icon1) + (iconAdID - kFirstSlot);
}

void VideoManager::ShowIconAd(int iconAdID, const std::shared_ptr<platform::uikit::UIObject>& tag,
                              bool isMain) {
    // Comes before the language check, so release builds clear the placeholder even where no icon
    // is shown.
    if (!isDevelopmentBuild && tag != nullptr) {
        if (auto loader = tag->TryAs<platform::uikit::UILoader>()) {
            loader->set_url("");  // the layout's placeholder picture
        }
    }
    if (IsLang(LangEnum::ID) || IsLang(LangEnum::JP) || IsLang(LangEnum::MX)) {
        return;
    }
    auto centre = CommonHelper::F2S(tag, isMain);
    // The plug-in is given the top left corner, so half the icon is taken off the centre: x 300.7
    // becomes 300 - 56 = 244.
    const int left = static_cast<int>(std::trunc(centre.x)) - kIconSize / 2;
    const int top = static_cast<int>(std::trunc(centre.y)) - kIconSize / 2;
    auto& sdk = VostrelSDK::getInstance();
    const bool pass = PlayerManager::Instance().IconAdPass();
    // In PH the pass is only logged and does not hold the icon back.
    if (IsLang(LangEnum::PH)) {
        auto id = AdflyId(iconAdID);
        if (!id) {
            Logger::E("ShowIconAd  {0}: no such icon slot", iconAdID);
            return;
        }
        Logger::I("ShowIconAd  {0}   {1}", *id, Bool(pass));
        sdk.adFlyShowIconAd(std::to_string(*id), kIconSize, kIconSize, left, top, false);
        StatSDK::Instance().Event(fmt::format("ShowIconAD_{0}", *id));
        return;
    }
    if (!pass) {
        return;
    }
    Logger::I("ShowIconAd  {0}   {1}", iconAdID, Bool(pass));
    const std::string slot = std::to_string(iconAdID);
    // A slot that isn't ready starts loading and shows nothing now; a later call can show it.
    if (!sdk.okSpinIsIconReady(slot)) {
        sdk.okSpinLoadIconAd(slot);
        return;
    }
    sdk.okSpinShowIconAd(slot, kIconSize, kIconSize, left, top);
    StatSDK::Instance().Event(fmt::format("ShowIconAD_{0}", iconAdID));
}

void VideoManager::CloseIconAd(int iconAdID) {
    auto& sdk = VostrelSDK::getInstance();
    if (IsLang(LangEnum::PH)) {
        auto id = AdflyId(iconAdID);
        if (!id) {
            Logger::E("CloseIconAd  {0}: no such icon slot", iconAdID);
            return;
        }
        Logger::I("CloseIconAd  {0}  ", *id);
        sdk.adFlyHideIconAd(std::to_string(*id));
        StatSDK::Instance().Event(fmt::format("CloseIconAD_{0}", *id));
        return;
    }
    if (!PlayerManager::Instance().IconAdPass()) {
        return;
    }
    Logger::I("CloseIconAd  {0}  ", iconAdID);
    const std::string slot = std::to_string(iconAdID);
    sdk.okSpinHideIconAd(slot);
    // Loaded again at once so that the next ShowIconAd for this slot can find it ready.
    sdk.okSpinLoadIconAd(slot);
    StatSDK::Instance().Event(fmt::format("CloseIconAD_{0}", iconAdID));
}

void VideoManager::ShowMainIcon() {
    auto& panels = PanelManager::Instance();
    if (!panels.IsMain() || panels.GetFUI("MainUI") == nullptr) {
        return;
    }
    if (auto loader = CommonHelper::GetTag(kMainIconPath)) {
        ShowIconAd(static_cast<int>(IconAdEnum::Icon1), loader, true);
    }
}

void VideoManager::IconPoll(const std::any& /*param*/) {
    if (!VostrelSDK::getInstance().okSpinIsIconReady(std::to_string(kFirstSlot))) {
        return;
    }
    // The poll ends even if ShowMainIcon then shows nothing because another window is on top; the
    // hook given to PanelManager in Init can still call it later.
    platform::uikit::Timers::Instance().Remove(iconPoll_);
    ShowMainIcon();
}

// ---- interstitials and banners -----------------------------------------------------

void VideoManager::ShowInteAd() {
    insertTime += 1;
    // Two closes followed by a finished video put the count back to 0, so three more are needed.
    if (insertTime >= 3) {
        insertTime = 0;
        AdSDKManager::Instance().ShowInterstitialAD("");
    }
}

// Opening and closing test the same names, so a view that brings the banner up also takes it down.
bool VideoManager::IsBanerView(std::string_view viewName) {
    static constexpr std::array<std::string_view, 8> kViews = {
        "GiftCards",   "Wheel", "Slot",         "Gameroom",
        "BuildUpdate", "Task",  "SevenDaySign", "LuckSpin"};
    for (std::string_view view : kViews) {
        if (view == viewName) {
            return true;
        }
    }
    return false;
}

void VideoManager::OnOpenBannerListener(std::string viewName) {
    if (IsBanerView(viewName)) {
        AdSDKManager::Instance().ShowBannerADBottom();
    }
}

void VideoManager::OnCloseBannerListener(std::string viewName) {
    if (IsBanerView(viewName)) {
        AdSDKManager::Instance().RemoveBannerAD();
    }
}

}  // namespace diceboard
