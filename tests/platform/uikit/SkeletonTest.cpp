/*
 * Advances skeleton animations by hand with chosen time steps and checks which events and
 * completions they report, which data the parser refuses, and how a SkeletonAnimation creates and
 * keeps its state. A Seen object receives the callbacks and writes them to one log, so the order
 * between events and completions can be compared. No stage takes part: time passes through the
 * Update calls made in the tests.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"

namespace diceboard::platform::skeleton {
namespace {

struct Seen : std::enable_shared_from_this<Seen> {
    std::vector<std::string> log;
    std::shared_ptr<AnimationState> state;
    bool chain = false;
    void OnEvent(std::shared_ptr<TrackEntry>, std::string name) { log.push_back(name); }
    void OnComplete(std::shared_ptr<TrackEntry> e) {
        log.push_back("complete:" + e->animationName);
        // Runs while the state is still inside Update, so it covers replacing a track from its own
        // completion callback.
        if (chain && e->animationName == "attack") {
            state->SetAnimation(0, "idle", true);  // the next animation starts from here
        }
    }
};

// The events of attack stand with 0.6 before 0.3, so the log shows whether they are reported by
// time or by their place in the text.
std::shared_ptr<SkeletonData> Data() {
    return std::make_shared<SkeletonData>(SkeletonData::Parse(R"(
<skeleton name="attack">
  <animation name="attack" duration="1.0">
    <event name="boom1" time="0.6"/>
    <event name="Shield" time="0.3"/>
  </animation>
  <animation name="idle" duration="0.5"><event name="icon" time="0.25"/></animation>
</skeleton>)"));
}

TEST(Skeleton, EventsInTimeOrderThenCompletionAndAChainedAnimation) {
    auto seen = std::make_shared<Seen>();
    seen->state = std::make_shared<AnimationState>(Data());
    seen->chain = true;
    seen->state->AddEvent(AnimationState::EventCallback::Of<&Seen::OnEvent>(seen.get()));
    seen->state->AddComplete(AnimationState::CompleteCallback::Of<&Seen::OnComplete>(seen.get()));
    ASSERT_NE(seen->state->SetAnimation(0, "attack", false), nullptr);
    seen->state->Update(0.5);
    // The track goes from 0.5 to 1.1, past boom1 at 0.6 and the end at 1.0, so this single step
    // reports both and starts idle.
    seen->state->Update(0.6);
    EXPECT_EQ(seen->log, (std::vector<std::string>{"Shield", "boom1", "complete:attack"}));
    EXPECT_EQ(seen->state->GetCurrent(0)->animationName, "idle");
    seen->state->Update(0.3);
    EXPECT_EQ(seen->log.back(), "icon");
    // Removing exactly what was added.
    seen->state->RemoveEvent(AnimationState::EventCallback::Of<&Seen::OnEvent>(seen.get()));
    // Crosses the icon of idle's second loop, at 0.75; a callback still attached would make the
    // count 2.
    seen->state->Update(0.5);
    EXPECT_EQ(std::count(seen->log.begin(), seen->log.end(), "icon"), 1);
}

TEST(Skeleton, RefusesBrokenDataFiles) {
    for (const char* bad :
         {"<skeleton", "<other/>", "<skeleton><animation duration='1'/></skeleton>",
          "<skeleton><animation name='a' duration='-1'/></skeleton>",
          "<skeleton><animation name='a' duration='x'/></skeleton>",
          "<skeleton><animation name='a' duration='1'>"
          "<event name='e' time='2'/></animation></skeleton>"}) {
        EXPECT_THROW(SkeletonData::Parse(bad), SkeletonDataError) << bad;
    }
}

TEST(Skeleton, SceneAnimationJumpsToItsEnd) {
    SkeletonAnimation anim;
    anim.skeletonDataAsset = Data();
    anim.loop = true;
    anim.sortingOrder = 10;
    anim.AnimationName = "idle";
    EXPECT_EQ(anim.state(), nullptr);
    anim.Initialize(false);
    ASSERT_NE(anim.state(), nullptr);
    auto entry = anim.state()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->loop);
    AnimationState* first = anim.state();
    anim.Initialize(false);  // kept
    EXPECT_EQ(anim.state(), first);

    anim.state()->SetAnimation(0, "attack", false);
    // The end of attack is 1.0, so a step of that size lands exactly on it, and that already
    // counts as completed.
    anim.Update(anim.state()->GetCurrent(0)->AnimationEnd);
    EXPECT_TRUE(anim.state()->GetCurrent(0)->completed);
    EXPECT_DOUBLE_EQ(anim.state()->GetCurrent(0)->AnimationTime(), 1.0);

    anim.active = false;
    anim.state()->SetAnimation(0, "attack", false);
    anim.Update(5);
    EXPECT_DOUBLE_EQ(anim.state()->GetCurrent(0)->trackTime, 0);
}

}  // namespace
}  // namespace diceboard::platform::skeleton
