#pragma once

#include <functional>
#include <memory>
#include <string>

#include "messages/ACTIVITY.h"
#include "messages/PLAYERINFO.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/UIObject.h"
#include "platform/uikit/Vector2.h"
#include "views/Common/FUIRedResult.h"

namespace diceboard {

// The reward result window ("RedResult"): shows a reward the server has granted (cash,
// dice, puzzle pieces, gold after an attack or theft, the two cash amounts of the piggy
// bank) and claims it when the player confirms. Cash rewards fly ten icons to the money
// bar, and ten more to the piggy bank when a deposit is pending. One window at a time:
// every Show() while it is open returns it, and the next show operation reconfigures it.
class ResultView : public Common::FUIRedResult {
  public:
    // Run when the player confirms; may be empty.
    std::function<void()> clickFunc;
    // The reward kind after mapping: 3 dice, 4 and 5 cash, 7 puzzle pieces, 2 gold.
    int propId = 0;
    // The puzzle pieces shown by the last puzzle result outside a lap goal.
    int rewareNum = 0;
    // The claim, sent without fields: the server knows which reward is pending.
    PLAYERINFO_CS_GET_MONEY_PROTO sendProto;

    // The open window, else a new one (layer Tips, modal with matte). The window is
    // tracked by itself, so a result card of the same name does not hide it.
    static std::shared_ptr<ResultView> Show();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // A granted reward: kinds 1 and 2 are the server's cash kinds and show as 4 and 5.
    void ShowGet(int _propId, int num, std::function<void()> _clickFunc, bool isGoal);
    // A plain icon (none for 0) and amount: the gold of an attack or theft.
    void ShowAtkSteal(int _propId, int num, std::function<void()> _clickFunc);
    // The two cash amounts taken out of the piggy bank, in cents.
    void ShowDoubleMoney(const ACTIVITY_SC_PIGGY_GET_PROTO& data);

    // The ten icons of a cash volley from the object; the point they start from.
    platform::uikit::Vector2 CreateMoneyAni(const std::shared_ptr<platform::uikit::UIObject>& start,
                                            int kind);
    // Ten icons to the piggy bank when a deposit waits and the piggy bank is shown.
    void ShowPiggyEff(platform::uikit::Vector2 start);

    // The icons of one volley.
    static constexpr int kVolley = 10;

  private:
    void OnClick();
    void OnClickDoubleGet();
    void FlyEff();
    // The claim and the click action, then the window closes.
    void Claim();
    // The light reveal of the visible card; the prize shows at its "icon" event.
    void StartLight(bool onCard);
    void CardEventCall(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string name);
    void AwardEventCall(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string name);

    inline static std::weak_ptr<ResultView> open_;
};

}  // namespace diceboard
