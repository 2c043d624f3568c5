#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Tables.h"
#include "game/ads/AdSDKManager.h"
#include "messages/PLAYERINFO.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIObject.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// The icon-advert slots of the game.
enum class IconAdEnum : int {
    Icon1 = 8080,
    Icon2 = 8081,
    Icon3 = 8082,
    Icon4 = 8083,
    Icon5 = 8084,
    Icon6 = 8085,
    Icon7 = 8086,
    Icon8 = 8087,
};

// The placements used instead of the slots in language PH, member for member.
enum class adflyEnum : int {
    Icon1 = 2017,
    Icon2 = 2018,
    Icon3 = 2019,
    Icon4 = 2020,
    Icon5 = 2021,
    Icon6 = 2022,
    Icon7 = 2023,
    Icon8 = 2024,
};

// The one entry for every rewarded video (ShowAD): it chooses how the reward is earned
// (free, with an ad-free ticket, or by watching), asks the advert facade for it and, in
// the frame after the facade hands the result back, runs the requester's callback and
// reports the reward to the server, which grants it. It also places the icon adverts
// that the plug-in draws over some windows, the bottom banner of some windows, and paces
// interstitials. One request at a time: a new one replaces a waiting one.
class VideoManager : public SingletonTemplate<VideoManager>, public I_Manager {
  public:
    VideoManager();

    // Skips adverts: every request is granted free, banners and interstitials stay away.
    // False after every Init().
    bool JumpAD = false;
    // The one report, reused; each report overwrites both its fields.
    PLAYERINFO_CS_VIDEO_REWARD_PROTO videoProto;
    // A result waits for the next frame.
    bool needCallback = false;
    // Reward-card closes since the last video.
    float insertTime = 0;
    // The placement of the running request.
    std::optional<AddPlaceDB> curData;
    std::function<void()> completeCall;
    // Reported as exp1, exp2, ...; empty stands for none.
    std::vector<int> args;
    // 1 system-free, 2 ad-free ticket, 3 watched.
    int skipType = 3;
    // The facade's result type: 0 without an advert, 1 video, 2 interstitial; -1 while
    // none has come.
    int videoType = -1;

    // Release builds clear an icon's placeholder picture; development builds keep it.
#ifdef NDEBUG
    inline static bool isDevelopmentBuild = false;
#else
    inline static bool isDevelopmentBuild = true;
#endif

    // JumpAD off, the frame hook, the window listeners, the main-screen icon hooks of the
    // window manager; outside PH the icon preload and the main-screen icon poll.
    void Init() override;
    // Takes the window listeners, the frame hook and the icon poll off.
    void Dispose() override;

    // Requests the rewarded video of placement adId: the first placement row of that id,
    // none logged as an error; a placement with money 1 plays nothing.
    void ShowAD(int adId, std::function<void()> callback, std::vector<int> _args = {});
    // The route: free (free-cash cells 47 and 48, or JumpAD), the ad-free box when the
    // player holds a ticket, else a watched video.
    void SendCall(int adId);
    void SystemFree(int adId);
    void FreeVideo(int adId);
    void LookVideo(int adId);
    // The facade's result: waits for the next frame.
    void ADVideoCallback(bool isRewarded, AdSDKManager::Pairs pairs, int type);
    // One frame: a waiting result is reported, then the request forgotten.
    void OnUpdate();
    void RequestServ();
    // {"id":<adId>,"player_id":<id>} with ,"exp1":<a>,... for the arguments, no blanks.
    static std::string FormatParams(int adId, const std::vector<int>& arr);
    void ResetData();

    // The icon of a slot over the loader; nothing in ID, JP and MX, nothing without the
    // pass, and a slot not loaded yet is loaded instead of shown.
    void ShowIconAd(int iconAdID, const std::shared_ptr<platform::uikit::UIObject>& tag,
                    bool isMain);
    void CloseIconAd(int iconAdID);
    // Slot 8080 over the main window's bottom-node loader, while the main screen is on top.
    void ShowMainIcon();
    // Every third reward-card close since the last video shows an interstitial.
    void ShowInteAd();

    static bool IsBanerView(std::string_view viewName);
    void OnOpenBannerListener(std::string viewName);
    void OnCloseBannerListener(std::string viewName);

    // The PH placement of a slot; none for a number that is no slot.
    static std::optional<int> AdflyId(int iconAdID);
    // Main-screen icon poll tick: the first time slot 8080 is ready, it stops and shows it.
    void IconPoll(const std::any& param);

  private:
    void Show(int adId);

    platform::Delegate<void()> onUpdate_;
    platform::Delegate<void(std::string)> onOpenView_;
    platform::Delegate<void(std::string)> onCloseView_;
    platform::uikit::Timers::Callback iconPoll_;
};

}  // namespace diceboard
