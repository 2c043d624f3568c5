#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/ACTIVE.h"
#include "platform/core/Delegate.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

class NewUIMoneyEvent;

// One source of a cash reward: the window that asks (empty for the board's cells), the
// way of its expected-money request and the rewarded video of its preview card.
struct RewardSource {
    std::string_view window;
    int way = 0;
    int videoId = 0;
};

// The reward claim that the mini-games, the feature windows and the board's cells share;
// every expected-money request goes out through it. A source asks what it
// would pay (ACTIVE_CS_EXPECT_MONEY_PROTO with its way); the server answers each request in
// turn with a preview that does not say which way it answers, so the flow remembers who
// asked, in order, and hands each preview to its asker alone. A preview nobody asked for,
// or one whose asker has closed since, is logged and goes to no window. The asker then
// opens the preview card, which shows the asker's own preview even when another has been
// stored since; the card's close names the asker again (OnMoneyEventClose), so only that
// window re-arms.
class RewardFlow : public SingletonTemplate<RewardFlow> {
  public:
    // The sources and what each asks with.
    static constexpr RewardSource kLuckSpin{"LuckSpin", 1, 40};
    static constexpr RewardSource kTurntable{"Wheel", 2, 43};
    static constexpr RewardSource kSlot{"Slot", 3, 44};
    static constexpr RewardSource kGameroom{"Gameroom", 4, 45};
    static constexpr RewardSource kSpinBox{"LuckSpin", 5, 51};
    static constexpr RewardSource kTaskClaim{"Task", 6, 25};
    static constexpr RewardSource kTaskBox{"Task", 5, 50};
    static constexpr RewardSource kGiftBox{"GiftCards", 5, 49};
    static constexpr RewardSource kCashCell{"", 7, 0};
    static constexpr RewardSource kPuzzleCell{"", 5, 0};

    RewardFlow();

    // Forgets the requests in flight and the windows' handlers, then follows the previews
    // on the event bus; the mini-game manager calls it from its Init().
    void Init();

    // Sends the request of that source, `mold` only when not 0, and remembers the asker
    // when the request went out; false when it did not.
    bool Ask(const RewardSource& source, int mold = 0);
    // The same for a request the caller built.
    bool Ask(std::string_view asker, const ACTIVE_CS_EXPECT_MONEY_PROTO& request);

    // The window's handler of its own previews; one per window name, a later one replaces
    // the earlier. A window forgets its own when it closes.
    void Listen(std::string_view window, platform::Delegate<void()> onPreview);
    void Forget(std::string_view window, const platform::Delegate<void()>& onPreview);

    // The preview card for the source, filled from the stored preview (layer Top, type 3),
    // with the source's video unless another is given.
    static std::shared_ptr<NewUIMoneyEvent> OpenCard(const RewardSource& source,
                                                     std::function<void()> clickCall,
                                                     std::vector<int> args, int videoId = 0);

    // The askers whose previews have not arrived yet, oldest first.
    const std::deque<std::string>& Pending() const { return pending_; }
    // The window's preview that its card has not taken yet; nullptr when none.
    std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> TakePreview(std::string_view window);

  private:
    // A preview has been stored: to its asker.
    void OnPreview();

    std::deque<std::string> pending_;
    std::map<std::string, platform::Delegate<void()>, std::less<>> handlers_;
    // The last preview each window was handed, until its card takes it.
    std::map<std::string, std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO>, std::less<>> previews_;
    platform::Delegate<void()> onPreview_;
};

}  // namespace diceboard
