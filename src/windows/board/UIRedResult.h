#pragma once

#include <functional>
#include <memory>
#include <string>

#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "messages/TASK.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/UIObject.h"
#include "views/Common/FUIRedResult.h"

namespace diceboard {

// The result card of gold and diamond gains ("RedResult", a new window every time):
// the multiplied diamonds of a random event and the diamonds of a task video, and the
// layouts of attack, theft and lap rewards. While it is open it follows the server's
// multiplied, doubled and refunded gains.
class UIRedResult : public Common::FUIRedResult {
  public:
    // The gain shown last.
    int addMoney = 0;
    // Told how the card was left: 0 plain close, 1 claimed or video watched, 2 taken
    // as shown.
    std::function<void(int)> callback;
    // 1 gold, 2 diamonds, 3 a further kind.
    int moneyType = 0;
    // 0 offers a multiplied claim, 1 only shows a result.
    int viewType = 0;
    // The source: 1 to 5 choose the video of the multiplied claim, 6 the random event.
    int fromType = 0;

    // A new card (layer Tips, modal with matte) for the source.
    static std::shared_ptr<UIRedResult> Show(int id);

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void SetKorvaneEvent(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> proto);
    void SetTaskVideo(std::shared_ptr<TASK_SC_VIDEO_REWARD_PROTO> data);
    void SetData(int type, int dataType, std::function<void(int)> _callback);
    void SetAttack(bool isWin, std::function<void(int)> action);
    void SetSteal(bool isWin, std::function<void(int)> action);
    void SetTurnReward(std::shared_ptr<KORVAN_SC_TURN_REWARD_PROTO> data,
                       std::function<void(int)> _callback);
    // A claim without video, on the multiplied-claim page only; then the card is left.
    void OnNormalClickFun();

    // The amount as the card writes it: "+" and the number, the bare "0" for nothing.
    static std::string AmountText(int num);

  private:
    void OnDoubleClickFun();
    void LookVideoCall();
    void ExitCall(int getType);
    void OnClick();
    void OnTaskVideoClick();
    void OnMultipleDiam(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO> proto);
    void OnMultipleGold(std::shared_ptr<PLAYERINFO_SC_GOLD_DOUBLE_PROTO> proto);
    void OnDiamondBack(std::shared_ptr<PLAYERINFO_SC_DIAMOND_BACK_PROTO> proto);
    void ShowGain(int gain);
    void SetMultipleText(int diff, int multiple);
    void EventCall(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string name);
    void SetLabel(const std::string& text);

    // The task video's record, until its confirm sets the balance.
    std::shared_ptr<TASK_SC_VIDEO_REWARD_PROTO> taskVideo_;
};

}  // namespace diceboard
