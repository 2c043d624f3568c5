/*
 * Checks that tweens move values over frames, end exactly on their target, and go away when
 * finished, killed or left without their object. Update and completion callbacks write to local
 * variables captured by reference, and Tick drives the time. The later tests use the same service
 * through objects and a progress bar, and the count of zero at the end shows that no tween is left
 * running.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit::testing {
namespace {

using TweenService = UikitTest;

TEST_F(TweenService, AValueMovesOverTimeWithItsEaseAndCompletesOnce) {
    std::vector<double> values;
    int completed = 0;
    auto t = Tweens::Instance()
                 .To(0, 100, 1)
                 ->SetEase(EaseType::Linear)
                 ->OnUpdate([&](Tweener& tw) { values.push_back(tw.value()); })
                 ->OnComplete([&] { ++completed; });
    Tick(0.25);
    Tick(0.25);
    EXPECT_DOUBLE_EQ(t->value(), 50);
    // Goes to 1.1 s of a 1 s tween; the value stops at 100 instead of overshooting, and the update
    // callback sees that last value before the completion.
    Tick(0.6);
    EXPECT_EQ(values, (std::vector<double>{25, 50, 100}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t->completed());
    Tick(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Instance().count(), 0);
}

TEST_F(TweenService, EasesStartAtZeroAndEndAtOne) {
    for (EaseType e : {EaseType::Linear, EaseType::QuadIn, EaseType::QuadOut, EaseType::QuadInOut,
                       EaseType::CubicIn, EaseType::CubicOut, EaseType::QuartIn, EaseType::QuartOut,
                       EaseType::SineInOut}) {
        // The ends are compared as exact values, since a moved object must finish on its target
        // and not merely near it.
        EXPECT_DOUBLE_EQ(Ease(e, 0), 0);
        EXPECT_DOUBLE_EQ(Ease(e, 1), 1);
        EXPECT_GT(Ease(e, 0.5), 0);
        EXPECT_LT(Ease(e, 0.5), 1);
    }
    EXPECT_LT(Ease(EaseType::QuartIn, 0.5), 0.5);
    EXPECT_GT(Ease(EaseType::QuartOut, 0.5), 0.5);
}

TEST_F(TweenService, KillStopsWithOrWithoutTheEnd) {
    int completed = 0;
    double last = -1;
    auto a = Tweens::Instance().To(0, 10, 1)->OnUpdate([&](Tweener& t) { last = t.value(); });
    a->OnComplete([&] { ++completed; });
    Tick(0.5);
    // A plain Kill leaves the value where it was at half time and skips the completion.
    a->Kill();
    Tick(1);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(last, 10);

    auto b = Tweens::Instance().To(0, 10, 1)->OnUpdate([&](Tweener& t) { last = t.value(); });
    b->OnComplete([&] { ++completed; });
    // With true the tween jumps to its end inside the call: the update gets 10, then the
    // completion runs, though no frame has passed.
    b->Kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(last, 10);
}

TEST_F(TweenService, TweensOfAnObjectDieWithIt) {
    auto row = Create("Row");
    int completed = 0;
    row->TweenMoveY(-81, 0.5)->SetEase(EaseType::QuartIn)->OnComplete([&] { ++completed; });
    row->TweenFade(0, 0.5);
    // Tweens are looked up by the object's address, and two are running on this row.
    EXPECT_TRUE(Tweens::Instance().IsTweening(row.get()));
    Tick(0.25);
    EXPECT_LT(row->y(), 0);
    EXPECT_GT(row->y(), -81);
    // Disposing ends both tweens at once, although row still holds the object.
    row->Dispose();
    EXPECT_FALSE(Tweens::Instance().IsTweening(row.get()));
    Tick(1);
    EXPECT_EQ(completed, 0);

    // An object that is simply dropped ends its tweens too.
    auto other = Create("Row");
    other->TweenMoveY(100, 0.5)->OnComplete([&] { ++completed; });
    other.reset();
    Tick(1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::Instance().count(), 0);

    auto moved = Create("Row");
    moved->TweenMoveY(-81, 0.5)->OnComplete([&] { ++completed; });
    Tick(0.5);
    EXPECT_DOUBLE_EQ(moved->y(), -81);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenService, ProgressBarShowsAndTweensItsValue) {
    auto bar = Create("Bar")->asProgress();
    auto fill = bar->GetChild("bar");
    auto title = bar->GetChild("title")->asTextField();
    bar->set_max(200);
    bar->set_value(50);
    EXPECT_EQ(fill->width(), 50);  // a quarter of 200
    EXPECT_EQ(title->text(), "50/200");
    // The new title type shows once the value is set next; the percentage is held at 100 although
    // 300 of 200 would be 150.
    bar->titleType = ProgressTitleType::Percent;
    bar->set_value(300);  // beyond the maximum: a full bar
    EXPECT_EQ(fill->width(), 200);
    EXPECT_EQ(title->text(), "100%");

    bar->set_value(0);
    bar->TweenValue(100, 0.2);
    // Half of 0.2 s gives half of the way to 100, so the bar tweens linearly.
    Tick(0.1);
    EXPECT_DOUBLE_EQ(bar->value(), 50);
    // Starts from the current 50. Were the first tween still running, it would pull the value back
    // towards 100.
    bar->TweenValue(0, 0.5);  // the running value tween is replaced
    Tick(0.5);
    EXPECT_DOUBLE_EQ(bar->value(), 0);
    EXPECT_EQ(Tweens::Instance().count(), 0);
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
