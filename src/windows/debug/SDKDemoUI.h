#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Button.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"
#include "sdk/VostrelBannerAdListener.h"
#include "sdk/VostrelClientListener.h"
#include "sdk/VostrelInterstitialAdListener.h"
#include "sdk/VostrelPMaxListener.h"
#include "sdk/VostrelRewardedVideoAdListener.h"
#include "windows/debug/ToastTools.h"

namespace diceboard {

// The SDK test screen: one engine-UI button per bridge operation, each calling it with
// fixed test values, and one log text block that every button and every bridge callback
// writes to. It lives in a scene of its own that the game never loads.
//
// The screen is the root node "SDKDemoUI" (CreateScreen): the text block "logText", the
// toast line "toast" (hidden) and the buttons named after their fields.
class SDKDemoUI : public platform::scene::Component {
  public:
    // The screen, while it exists.
    static inline std::weak_ptr<SDKDemoUI> INSTANCE;
    // The entry name of the advert calls.
    static inline const std::string GAME_ENTRY = "game";

    // Fixed test values.
    static inline const std::string kAdFlyPlacement = "1951";
    static inline const std::string kOkSpinPlacement = "6898";
    static inline const std::vector<std::int32_t> kWaveform = {200, 300, 200, 300};
    static inline const std::vector<std::int32_t> kConfigIds = {124, 125, 126, 127, 128, 129, 130};
    static inline const std::string kPagbankAccount = "pagbank.tester@example.com";
    static inline const std::string kPhone12 = "628123456789";
    static inline const std::string kPhone11 = "09171234567";
    static inline const std::string kFirstName = "Budi";
    static inline const std::string kSurname = "Santos";
    static constexpr std::int32_t kAwsConfigId = 135;
    static inline const std::string kAwsEmail = "aws.tester@example.com";
    // The log block's height after clearing.
    static constexpr float kClearedHeight = 100;

    struct BlockSize {
        float width = 700;
        float height = kClearedHeight;
    };

    SDKDemoUI() = default;

    // Builds the screen's node tree in the active scene (in a scene builder: the scene
    // being built) and returns its root.
    static std::shared_ptr<platform::scene::Node> CreateScreen();

    std::shared_ptr<platform::scene::Text> logText;
    // The size of the log text block; every line makes it taller.
    BlockSize logSize;
    std::shared_ptr<ToastTools> toastTools;

    std::shared_ptr<platform::scene::Button> btnInit, btnClearLog, btnBuildError, btnShowBanner,
        btnHideBanner, btnHasInterstitial, btnShowInterstitial, btnHashVideo, btnShowVideo,
        btnMediationDebugger, adFlyShowIconAdBtn, adFlyHideIconAdBtn, okSpinLoadIconAdBtn,
        okSpinIsIconReadyBtn, okSpinShowIconAdBtn, okSpinHideIconAdBtn, okSpinIsInteractiveReadyBtn,
        okSpinOpenInteractiveBtn, btnLogEvent, btnLogEventStatus, btnOnEventK, btnOnEventKV,
        btnOnEventMap, btnOnEventValue, onSeverTimeBtn, onCountryLangCodeBtn, onCountryCodeBtn,
        onIpCountryCodeBtn, onVibrateOneShotBtn, onVibrateWaveformBtn, onVibrateWaveformRepeatBtn,
        onVibrateCancelBtn, onIsNetworkAvailableBtn, onAdjustPrivateEventBtn, onOpenAppInPlayBtn,
        onGetEnableFuncBtn, pMaxGetConfigBtn, pMaxHistoryBtn, pMaxAllConfigBtn,
        pMaxCreatePAGBANKBtn, pMaxCreateOVOBtn, pMaxCreateDANABtn, pMaxCreateGCASHBtn,
        pMaxCreateCOINSBtn, pMaxCreatePAYMAYABtn, pMaxCreateGRABPAYBtn, awsCreateBtn,
        pMaxCustomTestBtn;

    // The button fields' names, in field order.
    static std::vector<std::string> ButtonNames();

    void LogPrint(const std::string& s) { LogPrint(s, 24); }
    // Grows the log block by h and appends a line break and s.
    void LogPrint(const std::string& s, int h);
    void Toast(const std::string& str);
    // Empties the log; the block goes back to its cleared height.
    void ClearLog();

    // Button actions.
    void OnBtnInitClick();
    void OnBtnClearLogClick();
    void OnBtnBuildErrorClick();
    void OnBtnShowBannerClick();
    void OnBtnHideBannerClick();
    void OnBtnHasInterstitialClick();
    void OnBtnShowInterstitialClick();
    void OnBtnHashVideoClick();
    void OnBtnShowVideoClick();
    void OnBtnMediationDebuggerClick();
    void OnAdFlyShowIconAdBtnClick();
    void OnAdFlyHideIconAdBtnClick();
    void OnOkSpinLoadIconAdBtnClick();
    void OnOkSpinIsIconReadyBtnClick();
    void OnOkSpinShowIconAdBtnClick();
    void OnOkSpinHideIconAdBtnClick();
    void OnOkSpinIsInteractiveReadyBtnClick();
    void OnOkSpinOpenInteractiveBtnClick();
    void OnBtnLogEventClick();
    void OnBtnLogEventStatusClick();
    void OnBtnOnEventKClick();
    void OnBtnOnEventKVClick();
    void OnBtnOnEventMapClick();
    void OnBtnOnEventValueClick();
    void OnSeverTimeBtnClick();
    void OnCountryLangCodeBtnClick();
    void OnCountryCodeBtnClick();
    void OnIpCountryCodeBtnClick();
    void OnVibrateOneShotBtnClick();
    void OnVibrateWaveformBtnClick();
    void OnVibrateWaveformRepeatBtnClick();
    void OnVibrateCancelBtnClick();
    void OnIsNetworkAvailableBtnClick();
    void OnAdjustPrivateEventBtnClick();
    void OnOpenAppInPlayBtnClick();
    void OnGetEnableFuncBtnClick();
    void OnPMaxGetConfigBtnClick();
    void OnPMaxHistoryBtnClick();
    void OnPMaxAllConfigBtnClick();
    void OnPMaxCreatePAGBANKBtnClick();
    void OnPMaxCreateOVOBtnClick();
    void OnPMaxCreateDANABtnClick();
    void OnPMaxCreateGCASHBtnClick();
    void OnPMaxCreateCOINSBtnClick();
    void OnPMaxCreatePAYMAYABtnClick();
    void OnPMaxCreateGRABPAYBtnClick();
    void OnAwsCreateBtnClick();
    void OnPMaxCustomTestBtnClick();

    // "yyyy-MM-dd_HH-mm-ss" of the epoch in local time plus `milliseconds`.
    static std::string EpochPlus(std::int64_t milliseconds);

    // The screen's bridge listeners; each writes to the screen's log.
    class ClientListener : public VostrelClientListener {
      public:
        void onStuffTurnChanged(bool isOpen) override;
        void onInviteCode(const std::string& inviteCode) override;
    };
    class BannerListener : public VostrelBannerAdListener {
      public:
        void onBannerShow(const std::string& gameEntry) override;
        void onBannerClicked(const std::string& gameEntry) override;
        void onBannerClose(const std::string& gameEntry) override;
    };
    class InterstitialListener : public VostrelInterstitialAdListener {
      public:
        void onInterstitialAdShow(const std::string& gameEntry) override;
        void onInterstitialAdClicked(const std::string& gameEntry) override;
        void onInterstitialAdClose(const std::string& gameEntry) override;
    };
    class RewardedVideoListener : public VostrelRewardedVideoAdListener {
      public:
        void onRewardedVideoAdPlayStart(const std::string& gameEntry) override;
        void onRewardedVideoAdClosed(const std::string& gameEntry) override;
        void onRewardedVideoAdPlayClicked(const std::string& gameEntry) override;
        void onReward(const std::string& gameEntry) override;
    };
    class PMaxListener : public VostrelPMaxListener {
      public:
        void onCreateStatus(const PMaxCreateStatus& pMaxCreateStatus) override;
        void onPMaxPush(const PMaxHistoryItem& history) override;
        void onPMaxHistory(const std::vector<PMaxHistoryItem>& historyList) override;
    };

    // Writes to the screen's log, when there is a screen.
    static void Print(const std::string& s, int h = 24);

  protected:
    // Binds the fields to the node tree, starts the bridge and registers the listeners.
    void Awake() override;
    // Binds every button to its action.
    void Start() override;
    void OnDestroy() override;
};

}  // namespace diceboard
