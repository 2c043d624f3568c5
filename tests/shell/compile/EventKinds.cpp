// Uses of the event bus under an EventEnum value. EVENT_CASE 0 holds the right use of
// each payload and must compile; every other case puts an event to a use of another kind
// and must not (tests/shell/CMakeLists.txt names the diagnostic each must give).
#include <string>

#include "shell/EventManager.h"

namespace diceboard {

void EventKindUses() {
    auto& bus = EventManager::Instance();
    using None = platform::Delegate<void()>;
    using Number = platform::Delegate<void(int)>;
    using Text = platform::Delegate<void(std::string)>;
    [[maybe_unused]] const auto none = None::Lambda([] {});
    [[maybe_unused]] const auto number = Number::Lambda([](int) {});
    [[maybe_unused]] const auto text = Text::Lambda([](const std::string&) {});
    [[maybe_unused]] EventEnum chosen = EventEnum::OnOpenRun;
#if EVENT_CASE == 0
    bus.AddEventListener(EventEnum::OnMoneyEventClose, text);
    bus.RemoveEventListener(EventEnum::OnMoneyEventClose, text);
    bus.AddEventListener(EventEnum::OnMainState, number);
    bus.AddEventListener(EventEnum::OnOpenRun, none);
    bus.AddEventListener<std::string>(EventEnum::OnOpenView, text);
    bus.TriggerEvent(EventEnum::OnMoneyEventClose, std::string("Task"));
    bus.TriggerEvent(EventEnum::OnOpenView, "MainUI");
    bus.TriggerEvent(EventEnum::OnMainState, 1);
    bus.TriggerEvent(EventEnum::OnAddMoneyTips, 1, 500);
    bus.TriggerEvent(EventEnum::OnOpenRun);
    // A value known only at run time goes by name, checked when it runs.
    bus.TriggerEvent(ToString(chosen));
    constexpr EventName<> kNamed = EventEnum::OnNextTurn;
    bus.TriggerEvent(kNamed);
#elif EVENT_CASE == 1  // a listener without the asker's name
    bus.AddEventListener(EventEnum::OnMoneyEventClose, none);
#elif EVENT_CASE == 2
    bus.RemoveEventListener(EventEnum::OnMoneyEventClose, none);
#elif EVENT_CASE == 3  // a text where a number goes
    bus.TriggerEvent(EventEnum::OnMainState, std::string("1"));
#elif EVENT_CASE == 4  // the window's name left out
    bus.TriggerEvent(EventEnum::OnOpenView);
#elif EVENT_CASE == 5  // a wider integer is another kind
    bus.TriggerEvent(EventEnum::OnAddMoneyTips, 1, 500L);
#elif EVENT_CASE == 6  // an argument to an event that carries none
    bus.AddEventListener(EventEnum::OnOpenRun, number);
#elif EVENT_CASE == 7  // a value the compiler cannot check
    bus.TriggerEvent(chosen);
#endif
}

}  // namespace diceboard
