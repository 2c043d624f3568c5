#pragma once

#include <memory>

#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/Tweener.h"
#include "views/Main/FUIOtherTop.h"

namespace diceboard {

// The top bar on another player's board: the target's name and laps, and a counter of
// the gold taken there that counts up to each new total.
class UIOtherTop : public Main::FUIOtherTop {
  public:
    // The gold counted so far.
    int totalMoney = 0;

    // States 1 and 2 open a bar, state 4 the visit bar (layer Top, panel type 0), and
    // fill it; any other state opens nothing and gives none.
    static std::shared_ptr<UIOtherTop> GetView(int state);

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;
    // Fills the bar from the target record.
    virtual void Show(int state);
    // Type 1: "nu" for a win, else "xiao"; type 0: "ku"; once.
    void PlayEmoji(int type, bool isWin);
    // Adds the gold and counts the shown number up to the total over a second.
    void UpMoneyAni(int money);

  private:
    void EmojiComplete(std::shared_ptr<platform::skeleton::TrackEntry> track);
    void WriteMoney(double value);

    std::shared_ptr<platform::uikit::Tweener> count_;
    double shown_ = 0;
};

}  // namespace diceboard
