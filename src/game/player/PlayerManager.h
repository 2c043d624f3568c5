#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/player/PlayerData.h"
#include "platform/http/HttpClient.h"
#include "platform/core/Delegate.h"
#include "shell/I_Manager.h"
#include "shell/ServerTable.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"
#include "ui/LayerEnum.h"

namespace diceboard {

// The manager of the player's state: the player record and every server message about
// the profile, currencies, cash balances, cash-out orders, the phone-puzzle order, the
// reward preview, money gains, the rating state, the cross-promotion state and the sound
// settings; the flags that tie a money claim made in a window to the server's answer;
// and the pop-ups that wait for the main screen (first cash gift, rating prompt,
// cash-out page list).
class PlayerManager : public SingletonTemplate<PlayerManager>, public I_Manager {
  public:
    PlayerManager();

    // A new empty record at every Init().
    std::shared_ptr<PlayerData> Data;
    bool IsVideo = true;
    // The server's first-login notice has arrived; cleared only by Init().
    bool isFirst = false;
    // Set by the main screen's cash-out buttons before they ask for the activity order;
    // cleared by the answer.
    bool IsActivityBtn = false;
    // Vibration on; from the sound settings.
    bool IsShock = false;
    // Music on when not 0; from the sound settings.
    int Bgm = 0;
    // The first cash gift pop-up waits for the main screen.
    bool isPopupFirst1000 = false;
    // A money claim is pending: the next money gain is shown as a reward result.
    bool isShowGet = false;
    // The pending claim is a cash reward paid through a free video.
    bool isFreeVideo = false;
    // Runs once when the reward result is acknowledged; set by ShowRewardTips only.
    std::function<void()> getCall;
    // Icon adverts allowed for this player (1), and the video count they show from.
    int IconAdFlag = 0;
    int IconAdVideoNum = 20;
    // The rating prompt is allowed.
    bool isPopupScore = false;
    // A rating prompt waits for the main screen; see IsScoreWait.
    bool isScoreWait = false;
    // No more cross-promotion pages.
    bool isLogoMax = true;
    // The last cross-promotion record, or none.
    std::shared_ptr<const ServerTable> logoInfo;

    // A new record, isFirst, Bgm and IsShock back to their start, the sound manager
    // reading Bgm, then the listeners.
    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    void Dispose() override {}

    // Message handlers.
    void PlayerInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void PlayerMoney(std::shared_ptr<sproto::SprotoRecord> message);
    void UpdataDiamond(std::shared_ptr<sproto::SprotoRecord> message);
    void UpdataGold(std::shared_ptr<sproto::SprotoRecord> message);
    // These three fire OnMultipleDiam, OnMultipleGold and OnDiamondBack with the typed
    // message (std::shared_ptr of its class).
    void MultipleDiamond(std::shared_ptr<sproto::SprotoRecord> message);
    void MultipleGold(std::shared_ptr<sproto::SprotoRecord> message);
    void DiamondBack(std::shared_ptr<sproto::SprotoRecord> message);
    void FirstFlag(std::shared_ptr<sproto::SprotoRecord> message);
    // The cash-out page list: opened at once on the main screen, redrawn when its window
    // is open, else waiting (one listener at most) for the main screen to come back.
    void SetOrderListData(std::shared_ptr<sproto::SprotoRecord> message);
    void RewardTips(std::shared_ptr<sproto::SprotoRecord> message);
    void ORDER_SC_ACTIVE_PROTO(std::shared_ptr<sproto::SprotoRecord> message);
    // The first record after login is only stored.
    void ORDER_SC_ACTIVE_INFO_PROTO(std::shared_ptr<sproto::SprotoRecord> message);
    void OrderScPuzzles(std::shared_ptr<sproto::SprotoRecord> message);
    void SetOrderData(std::shared_ptr<sproto::SprotoRecord> message);
    void PreViewAward(std::shared_ptr<sproto::SprotoRecord> message);
    void PPFirst1000(std::shared_ptr<sproto::SprotoRecord> message);
    void PuzzlesTaskList(std::shared_ptr<sproto::SprotoRecord> message);
    void OnPLAYERINFO_SC_SCORE_PROTO(std::shared_ptr<sproto::SprotoRecord> message);
    void OnPLAYERINFO_SC_LOGO_PROTO(std::shared_ptr<sproto::SprotoRecord> message);
    void VoiceCall(std::shared_ptr<sproto::SprotoRecord> message);

    // The order-step window for the regular order (0), the activity order (3) or the
    // phone-puzzle order (4).
    void OpenStepView(int otherId);
    // The first cash gift pop-up, once the main screen is on top.
    void OnMoneyAdd();
    // Every window close: OnMoneyAdd(), then the waiting rating prompt.
    void FirstPP1000(std::string X);
    // The waiting cash-out page list: stays registered until the main screen is on top.
    void OnCloseViewCall(std::string viewName);
    // The reward result was taken: getCall, the claim cleared, the free-video reports,
    // then OnMoneyAdd (76) and ResultViewCall (83).
    void ResultViewCall();
    void ShowRewardTips(std::function<void()> overCall);
    bool CheckGold(int cost) const { return Data->gold >= cost; }
    bool CheckDiam(int cost) const { return Data->diamond >= cost; }
    // With the lucky-spin record's max_rand_puzzle 1, asks for the phone-puzzle order and
    // answers true; otherwise (also before that record has arrived) false.
    bool CheckPuzzleFull();

    bool IsScoreWait() const { return isScoreWait; }
    // Sets the flag only for true and only when the selected server entry's "score"
    // reads as 1; never clears it.
    void set_IsScoreWait(bool value);

    // Icon adverts may show: IconAdFlag 1 and more videos watched than IconAdVideoNum
    // (false while the activity counters have not arrived).
    bool IconAdPass() const;

    // The web host's requests (PlayerManagerWeb.cpp). The icon-advert flag, asked after
    // every profile message, and its reply.
    void GetIconAdFlag();
    void GetIconAdFlagBacK(const platform::http::HttpRequest& request,
                           const platform::http::HttpResponse& response);
    // The cross-promotion page, when the server entry and the server allow it; its reply
    // opens the cross-promotion window.
    void ShowLogoPanel();
    void OnGetLogoInfoCall(const platform::http::HttpRequest& request,
                           const platform::http::HttpResponse& response);

    // The layer of the order-step and phone-puzzle windows: Top over the task, gift-card
    // and lucky-spin windows, else Panel.
    static LayerEnum CashLayer();

  private:
    // Kept so that the same listener is found again when it is removed.
    platform::Delegate<void(std::string)> onCloseViewCall_;
};

}  // namespace diceboard
