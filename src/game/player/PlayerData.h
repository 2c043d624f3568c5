#pragma once

#include <memory>
#include <string>

#include "messages/ACTIVE.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"
#include "platform/uikit/Texture.h"

namespace diceboard {

// The client's copy of the player: profile, gold and diamonds, the two cash balances in
// cents, and the latest cash-out, puzzle, preview and money-gain records. The server owns
// every value; the record mirrors what it last sent. Record fields keep the decoded
// messages themselves, so a window that counts an order's expire down changes the one
// shared record. The Set operations announce what windows redraw; a plain write of a
// member only stores.
class PlayerData {
  public:
    int player_id = 0;
    // Chosen by the server; an earlier client keyed the feature-unlock manager's stored
    // "ShowIds" setting by it (now keyed by player_id).
    std::string name;
    int gender = 0;
    std::string head;
    // Never below 0 after a Set operation.
    int gold = 0;
    // In the server's unit (shown divided by 10000); never below 0 after a Set operation.
    int diamond = 0;
    // The cash balances of kinds 1 and 2, in cents, as sent (not clamped).
    int PP = 0;
    int AMZ = 0;
    bool isSelf = true;
    std::shared_ptr<platform::uikit::Texture> logoTex;

    // None until the first message of each kind.
    std::shared_ptr<ORDER_SC_GET_PROTO> OrderData;
    std::shared_ptr<ORDER_SC_LIST_PROTO> OrderList;
    std::shared_ptr<ORDER_SC_ACTIVE_PROTO> OrderActive;
    std::shared_ptr<ORDER_SC_ACTIVE_INFO_PROTO> OrderActiveInfo;
    std::shared_ptr<ACTIVE_SC_MONEY_ADD_PROTO> AddMoneyInfo;
    // The cash a pending reward would pay; also set directly to a record built locally,
    // and back to none when the reward-preview card closes.
    std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> preViewData;
    std::shared_ptr<ORDER_SC_PUZZLE_PROTO> PuzzlesData;
    // Its list kept in PuzzlesSort order.
    std::shared_ptr<ACTIVE_SC_PUZZLE_VIDEO_PROTO> PuzzleTask;

    // Profile (days is not kept), then OnUpdatePlayer.
    void SetPlayerData(const PLAYERINFO_SC_PROTO& message);
    // The cash-page report check on the balances held before, the four values, the
    // clamps, then OnUpdateGold, OnUpdateDiam, OnAddPP and OnAddAmz, always all four.
    void SetMoneyData(const PLAYERINFO_SC_MONEY_PROTO& message);
    // Stores the value (0 for a negative one). An add of -1 fires nothing; otherwise
    // OnUpdateGold (OnUpdateDiam), then for a positive add OnAddMoneyTips with the kind
    // (1 gold, 2 diamonds) and the add.
    void SetGold(int _gold, int addGold);
    void SetDiamond(int _diamond, int add_diamond);

    // Store without an event.
    void SetOrderData(std::shared_ptr<ORDER_SC_GET_PROTO> message) {
        OrderData = std::move(message);
    }
    void SetOrderActiveInfo(std::shared_ptr<ORDER_SC_ACTIVE_INFO_PROTO> message) {
        OrderActiveInfo = std::move(message);
    }
    void SetAddMoneyInfo(std::shared_ptr<ACTIVE_SC_MONEY_ADD_PROTO> message) {
        AddMoneyInfo = std::move(message);
    }
    // Store, then OnOrderList / OnOrderActive / OnPuzzles.
    void SetOrderListData(std::shared_ptr<ORDER_SC_LIST_PROTO> message);
    void SetOrderActiveData(std::shared_ptr<ORDER_SC_ACTIVE_PROTO> message);
    void SetPuzzlesData(std::shared_ptr<ORDER_SC_PUZZLE_PROTO> message);
    // Stores it with a negative add raised to 0 (set, so present), then OnPreviewAward.
    void SetPreviewAward(std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> message);
    // Stores it, sorts its list in place, then PuzzlesTask.
    void SetPuzzlesTask(std::shared_ptr<ACTIVE_SC_PUZZLE_VIDEO_PROTO> message);

    // c(x.id, y.id) + 2 c(x.puzzle_video, y.puzzle_video), c being -1, 0 or 1: the rows
    // run by puzzle_video, then by id.
    static int PuzzlesSort(const ACTIVE_SC_PUZZLE_VIDEO_LIST& x,
                           const ACTIVE_SC_PUZZLE_VIDEO_LIST& y);

  private:
    // Whether the balances of the message report a cash reward as paid out.
    bool RewardArrived(const PLAYERINFO_SC_MONEY_PROTO& message) const;
};

}  // namespace diceboard
