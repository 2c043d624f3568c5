#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "config/Tables.h"
#include "messages/ACTIVE.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UIObject.h"
#include "sproto/SprotoRecord.h"
#include "views/ENAddition/FUICard.h"
#include "views/ENAddition/FUIGiftCards.h"

namespace diceboard {

// The gift cards ("GiftCards"): four face-down cards, each turned by a rewarded video;
// the server picks the prize under the card and grants it, and once all four are up the
// reward button asks for puzzle pieces. Opened by a gift cell (the turn already handed
// back) or by a lap goal, whose turn goes on once the window has closed.
class UIGiftCards : public ENAddition::FUIGiftCards {
  public:
    // The four cards, card01 to card04.
    std::vector<std::shared_ptr<ENAddition::FUICard>> cardList;
    // 0 cards coming in, 1 cards blending, 2 cards can be chosen.
    int stateCode = 0;
    // Cards turned face up so far.
    int openNum = 0;
    // Opened flags: 0 to 3 the cards, 4 the final reward.
    std::map<int, bool> openDict;
    // The index the server's last box choice named.
    int curIdx = 0;
    // The index of the final reward.
    int lastIdx = 4;
    // Run 0.2 s after the window closes.
    std::function<void()> overCall;
    // A request is under way; cleared 3 s after it started.
    bool isAction = false;
    // The prize of the card being turned.
    std::shared_ptr<ACTIVE_SC_MONEY_ADD_PROTO> curAward;

    // Opens the window (layer Panel, modal and centred).
    static std::shared_ptr<UIGiftCards> Open();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Deals the card faces for the goal row (none: a row of prop 5) and keeps the action
    // to run after closing.
    void SetData(std::optional<GoalDB> data, std::function<void()> _overCall);

    // The faces a row deals, before shuffling: 3, prop, 5 for prop 4 else 4, prop.
    static std::vector<int> FacesOf(int prop);

    static constexpr int kVideo = 41;
    static constexpr int kIconAd = 8087;
    static constexpr int kPuzzleVideo = 49;
    static constexpr double kActionHold = 3;
    static constexpr double kCloseDelay = 0.2;

  private:
    void OnClickCard(platform::uikit::EventContext& context);
    void OnLastReward();
    void OnClickClose();
    void CardConfirmCall(std::shared_ptr<sproto::SprotoRecord> message);
    void ShowBoxResult();
    void OnPreviewAward();
    void Ignore() {}
    // The preview card's close: nothing to re-arm here.
    void OnCardClose(std::string /*asker*/) {}
    void PlayCardAni();
    void ChagerTag();
    void RefreshData();
    void SetLastState();
    void OnLastComplete();
    void BeginBlend();
    void ShowCall();
    void ResetState(const std::any& param);
    // The four opened flags, for the log.
    std::string Flags() const;
};

}  // namespace diceboard
