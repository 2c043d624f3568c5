/*
 * Checks the timer service through whole frames: Tick advances the runtime, which calls the timers
 * that are due, and a Clock counts the calls. A timer is identified by its callback, meaning
 * object and method together, so adding an equal callback again re-arms the timer and removing one
 * needs no handle. Clock can also remove or restart its own timer from inside the call, which
 * covers changes made while the service is running its timers.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/uikit/Timers.h"

namespace diceboard::platform::uikit::testing {
namespace {

// Must be owned by a shared_ptr, since the callbacks are built from a raw pointer and the service
// has to notice when the object is gone.
struct Clock : std::enable_shared_from_this<Clock> {
    Timers* timers = nullptr;
    std::vector<int> params;
    int ticks = 0;
    int removeAt = -1;
    int restartAt = -1;
    void Tick(const std::any& p) {
        ++ticks;
        if (p.has_value()) {
            params.push_back(std::any_cast<int>(p));
        }
        // Compared after the increment: removeAt 2 removes the timer during its second call, and
        // the default of -1 never matches.
        if (ticks == removeAt) {
            timers->Remove(Self());
        }
        if (ticks == restartAt) {
            timers->Add(1, 0, Self());
        }
    }
    void Other(const std::any&) { ++ticks; }
    // Builds a new callback each time; it compares equal to the earlier ones, which is what
    // Exists, Remove and re-arming rely on.
    Timers::Callback Self() { return Timers::Callback::Of<&Clock::Tick>(this); }
};

class TimerService : public UikitTest {
  protected:
    void SetUp() override {
        UikitTest::SetUp();
        clock = std::make_shared<Clock>();
        clock->timers = &timers();
    }
    static Timers& timers() { return Timers::Instance(); }
    std::shared_ptr<Clock> clock;
};

TEST_F(TimerService, RepeatCountsAndZeroIsEndless) {
    struct Case {
        int repeat;
        int expected;
    };
    for (Case c : {Case{1, 1}, Case{3, 3}, Case{0, 10}}) {
        auto k = std::make_shared<Clock>();
        timers().Add(0.5, c.repeat, Timers::Callback::Of<&Clock::Tick>(k.get()), 7);
        // Five seconds hold ten intervals of 0.5, so the endless timer fires ten times while the
        // others stop at their repeat count.
        Tick(0.25, 20);  // 5 s
        EXPECT_EQ(k->ticks, c.expected) << "repeat " << c.repeat;
        EXPECT_EQ(timers().Exists(k->Self()), c.repeat == 0);
        EXPECT_EQ(k->params.front(), 7);
        timers().Remove(k->Self());
    }
}

TEST_F(TimerService, IntervalsAreRealSecondsWithoutDrift) {
    timers().Add(1, 0, clock->Self());
    Tick(0.1, 9);
    EXPECT_EQ(clock->ticks, 0);
    // Ten additions of 0.1 in doubles end slightly below 1, so the timer must fire in spite of
    // that rounding.
    Tick(0.1);  // ten frames of 0.1 make one second
    EXPECT_EQ(clock->ticks, 1);
    Tick(3.0);  // a long frame catches up on every second it covered
    EXPECT_EQ(clock->ticks, 4);
}

TEST_F(TimerService, AddingAgainRestartsTheSameTimer) {
    timers().Add(1, 1, clock->Self());
    Tick(0.8);
    timers().Add(1, 1, clock->Self());  // re-armed: counts from zero again
    EXPECT_EQ(timers().count(), 1);
    // Without the restart this would be 1.6 s and the timer would have fired; counted from the
    // second Add it is 0.8.
    Tick(0.8);
    EXPECT_EQ(clock->ticks, 0);
    Tick(0.2);
    EXPECT_EQ(clock->ticks, 1);
    EXPECT_FALSE(timers().Exists(clock->Self()));
}

TEST_F(TimerService, RemovingDuringItsCallbackStopsIt) {
    clock->removeAt = 2;
    timers().Add(0.1, 0, clock->Self());
    Tick(0.1, 10);
    EXPECT_EQ(clock->ticks, 2);
    EXPECT_FALSE(timers().Exists(clock->Self()));
    EXPECT_EQ(timers().count(), 0);
}

TEST_F(TimerService, RestartingDuringItsCallbackDoesNotFireAgainInThatFrame) {
    clock->restartAt = 1;
    timers().Add(0.1, 0, clock->Self());
    Tick(0.5);  // would catch up five times; the restart ends that
    EXPECT_EQ(clock->ticks, 1);
    Tick(0.9);
    EXPECT_EQ(clock->ticks, 1);  // now a 1 s timer, restarted before this frame
    Tick(0.1);
    EXPECT_EQ(clock->ticks, 2);
}

TEST_F(TimerService, PerFrameCallbacksAndTimersAddedInAFrameStartNext) {
    struct Adder : std::enable_shared_from_this<Adder> {
        std::shared_ptr<Clock> clock;
        void Add(const std::any&) {
            Timers::Instance().AddUpdate(Timers::Callback::Of<&Clock::Other>(clock.get()));
        }
    };
    auto adder = std::make_shared<Adder>();
    adder->clock = clock;
    // Adder runs once, in the next frame, and registers the per-frame callback from inside it.
    Timers::Instance().CallLater(Timers::Callback::Of<&Adder::Add>(adder.get()));
    Tick(0.016);
    EXPECT_EQ(clock->ticks, 0);  // added during the frame
    Tick(0.016, 3);
    EXPECT_EQ(clock->ticks, 3);
    EXPECT_FALSE(timers().Exists(Timers::Callback::Of<&Adder::Add>(adder.get())));
}

TEST_F(TimerService, ATimerWhoseObjectIsGoneIsDropped) {
    auto k = std::make_shared<Clock>();
    timers().Add(0.1, 0, Timers::Callback::Of<&Clock::Tick>(k.get()));
    // Drops the last owner without removing the timer; the service finds the object gone and
    // discards the entry.
    k.reset();
    Tick(0.1, 3);
    EXPECT_EQ(timers().count(), 0);
}

TEST_F(TimerService, DistinctCallbacksOfOneObjectAreDistinctTimers) {
    timers().Add(1, 0, clock->Self());
    timers().Add(1, 0, Timers::Callback::Of<&Clock::Other>(clock.get()));
    EXPECT_EQ(timers().count(), 2);
    timers().Remove(clock->Self());
    EXPECT_TRUE(timers().Exists(Timers::Callback::Of<&Clock::Other>(clock.get())));
    timers().Remove(clock->Self());  // absent: nothing
    EXPECT_EQ(timers().count(), 1);
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
