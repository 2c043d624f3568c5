// The offer card: its close button shows after three seconds, its page is one of the
// three, and each button runs its action and closes the card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWorld.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIButton.h"
#include "windows/features/UIVideoRed.h"

namespace diceboard::gametest {
namespace {

class VideoRedTest : public MainWorld {
  protected:
    // Opens the card through the panel manager, so that closing it can be checked there by name.
    static std::shared_ptr<UIVideoRed> OpenCard() {
        return PanelManager::Instance().ShowPanel<UIVideoRed>(Common::FUIVideoRed::CreateGObject(),
                                                              LayerEnum::Panel, 3);
    }
};

TEST_F(VideoRedTest, TheCloseButtonShowsAfterThreeSecondsAndEachButtonRunsItsAction) {
    struct Case {
        const char* name;
        bool open;
    };
    // Either button closes the card, so each case needs a fresh one.
    for (const Case& c : {Case{"open", true}, Case{"close", false}}) {
        SCOPED_TRACE(c.name);
        auto card = OpenCard();
        ASSERT_NE(card->NodeGO, nullptr);
        // The page is not fixed, so only its range from 0 to 2 is checked.
        EXPECT_GE(card->ctrl->selectedIndex(), 0);
        EXPECT_LE(card->ctrl->selectedIndex(), 2);
        EXPECT_FALSE(card->closeBtn->self->visible());
        // Eleven steps of 0.25 make 2.75 seconds, just short of the delay; the twelfth reaches 3.0
        // and the button must show.
        platform::app::StepFrames(app(), *clock, 11, 0.25);
        EXPECT_FALSE(card->closeBtn->self->visible());
        platform::app::StepFrames(app(), *clock, 1, 0.25);
        EXPECT_TRUE(card->closeBtn->self->visible());

        // The counters are shared with the callbacks stored on the card, so they stay valid for as
        // long as the card keeps those.
        auto opened = std::make_shared<int>(0);
        auto closed = std::make_shared<int>(0);
        card->openCall = [opened] { ++*opened; };
        card->closeCall = [closed] { ++*closed; };
        ASSERT_TRUE(Click(c.open ? card->openBtn->self : card->closeBtn->self));
        // Exactly one of the two actions runs, so the buttons cannot be mixed up unnoticed.
        EXPECT_EQ(*opened, c.open ? 1 : 0);
        EXPECT_EQ(*closed, c.open ? 0 : 1);
        EXPECT_EQ(PanelManager::Instance().GetFUI("VideoRed"), nullptr);
    }
}

}  // namespace
}  // namespace diceboard::gametest
