// The toast queue, the confirm box and the explanation box on the shipped Common package
// and the sample tips table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WindowsFixture.h"
#include "platform/uikit/UIRuntime.h"
#include "game/CommonHelper.h"
#include "views/Common/FUITips.h"
#include "windows/common/UIBox.h"
#include "windows/common/UIExplain.h"
#include "windows/common/UITips.h"

namespace diceboard::windows::testing {
namespace {

using platform::uikit::UIRuntime;
using Queue = std::vector<std::pair<int, std::string>>;

// At 60 frames a second this is 1.8 * 60 = 108 frames, the distance between toasts that the
// ordering test expects.
constexpr double kToastSeconds = 1.8;  // the layout's "aniEff01"

// The helpers ask for the instance on each call instead of keeping it, so they follow the new
// window after a test has removed the old one.
class UITipsTest : public WindowsTest {
  protected:
    std::shared_ptr<UITips> tips() { return UITips::Instance(); }
    std::string OnScreen() { return tips()->style01->descText->text(); }
    // curAni is null once the window has been removed, so it is tested before it is used.
    bool Playing() { return tips()->curAni && tips()->curAni->playing(); }
};

TEST_F(UITipsTest, OneSharedWindowOnTheTopLayerUntilItIsDisposed) {
    auto first = UITips::Instance();
    ASSERT_NE(first->NodeGO, nullptr);
    EXPECT_EQ(UITips::Instance(), first);
    EXPECT_EQ(first->layer, LayerEnum::TopSlefDispose);
    EXPECT_EQ(PanelManager::Instance().GetFUI("Tips"), first);
    EXPECT_EQ(first->NodeGO->width(), 720);
    EXPECT_EQ(first->NodeGO->height(), 1280);
    // The controller starts on page 0, and a toast of style 1 moves it to page 1.
    EXPECT_EQ(first->ctrl->selectedIndex(), 0);
    ASSERT_EQ(first->styleList.size(), 1u);
    // Styles count from 1 and the lists from 0, so style 1 is entry 0 in both styleList and
    // aniList.
    EXPECT_EQ(first->styleList[0], first->style01);
    EXPECT_EQ(first->aniList[0], first->aniEff01);

    // A toast is started first so that removal happens in mid-animation and has a curAni to clear.
    first->AddTipsData("playing", 1);
    PanelManager::Instance().Remove("Tips");
    EXPECT_EQ(first->curAni, nullptr);
    auto second = UITips::Instance();
    // The test still holds the first window, so its memory cannot be reused and the comparison of
    // pointers is reliable.
    EXPECT_NE(second, first);
    EXPECT_NE(second->NodeGO, nullptr);
}

// ClickTips accepts a toast only while none is waiting. Tip 53 plays at once, 52 takes the single
// waiting place, and 111 and the text after it are dropped.
TEST_F(UITipsTest, ClickTipsQueuesOneToastAtMostWhileOnePlays) {
    tips()->ClickTips(53);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(OnScreen(), CommonHelper::GetTips(53));
    EXPECT_TRUE(tips()->GetData().empty());  // the toast on screen is not waiting

    tips()->ClickTips(52);
    tips()->ClickTips(111);
    tips()->ClickTips("Also dropped", 1);
    EXPECT_EQ(tips()->GetData(), (Queue{{1, CommonHelper::GetTips(52)}}));

    // After one full toast, 52 moves from the queue to the screen. The waiting place is free
    // again, so the next ClickTips is accepted although a toast is playing.
    Run(kToastSeconds);
    EXPECT_EQ(OnScreen(), CommonHelper::GetTips(52));
    EXPECT_TRUE(tips()->GetData().empty());
    tips()->ClickTips("Queued again", 1);
    EXPECT_EQ(tips()->GetData(), (Queue{{1, "Queued again"}}));
}

// Unlike ClickTips, AddTipsData has no limit of one waiting toast: the first plays and both others
// wait.
TEST_F(UITipsTest, AddTipsDataPlaysEveryToastInOrderEachAfterThePrevious) {
    tips()->AddTipsData("first", 1);
    tips()->AddTipsData("second", 1);
    tips()->AddTipsData("third", 1);
    EXPECT_EQ(tips()->GetData(), (Queue{{1, "second"}, {1, "third"}}));
    EXPECT_EQ(tips()->ctrl->selectedIndex(), 1);

    std::vector<std::string> shown{OnScreen()};
    // Three toasts take 3 * 108 = 324 frames, so 360 frames are enough for the last one to finish
    // as well.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frame();
        if (OnScreen() != shown.back()) {
            // The new text is already in the list at this point, so a size of 2 means that the
            // second toast has just appeared, expected after 108 frames, and otherwise it is the
            // third, after 216. frame + 1 is the number of frames run so far, and one frame of
            // rounding is allowed.
            shown.push_back(OnScreen());
            // Each toast starts only once the one before has run its whole transition.
            EXPECT_NEAR(frame + 1, shown.size() == 2 ? 108 : 216, 1) << OnScreen();
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(tips()->GetData().empty());

    // A toast after the queue ran dry plays at once.
    tips()->AddTipsData("fourth", 1);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(OnScreen(), "fourth");
}

struct TextCase {
    std::string text;
    bool kept;
};

// A text is dropped if it is exactly "null" or one UTF-16 code unit long. The accented letter
// takes two bytes and the Chinese character three, yet each is one unit and is dropped. The emoji
// is two units and is kept, as is the empty text with none.
TEST_F(UITipsTest, NullAndOneCharacterTextsAreDroppedEverythingElseIsShown) {
    const std::vector<TextCase> cases = {
        {"null", false},
        {"x", false},
        {"\xC3\xA9", false},      // é
        {"\xE5\xA5\xBD", false},  // 好
        {"", true},
        {"ab", true},
        {"NULL", true},
        {"nul", true},
        {"\xF0\x9F\x98\x80", true},  // one emoji counts two code units
    };
    for (const auto& c : cases) {
        // Removing the window gives each row a fresh one with no toast playing. Otherwise the text
        // of a later row would wait behind that of an earlier one.
        PanelManager::Instance().Remove("Tips");
        // The marker tells a dropped toast from a shown one, which matters most for the empty
        // text.
        tips()->style01->descText->set_text("untouched");
        tips()->AddTipsData(c.text, 1);
        EXPECT_EQ(Playing(), c.kept) << "\"" << c.text << "\"";
        EXPECT_EQ(OnScreen(), c.kept ? c.text : "untouched") << "\"" << c.text << "\"";
    }
}

TEST_F(UITipsTest, AMissingTipIdShowsAnEmptyToast) {
    // The test depends on the sample table having no tip 1, so that is asserted first.
    ASSERT_EQ(CommonHelper::GetTips(1), "");
    tips()->style01->descText->set_text("untouched");
    tips()->AddTipsData(1);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(OnScreen(), "");
}

// The first call plays at once and the two after it wait, so one result is read from the screen
// and two from the queue. Type 7 stands for any type other than 1 and gets the same word as type
// 2.
TEST_F(UITipsTest, ShowCostNamesGoldForTypeOneAndDiamondsOtherwise) {
    tips()->ShowCost(1, 500);
    tips()->ShowCost(2, 10000);
    tips()->ShowCost(7, 3);
    EXPECT_EQ(OnScreen(), "Gold-500");
    EXPECT_EQ(tips()->GetData(), (Queue{{1, "Diamonds-10000"}, {1, "Diamonds-3"}}));
}

// Only style 1 exists, so style 2 has no entry to play. The toast must leave the queue as well, or
// it would hold up the one after it.
TEST_F(UITipsTest, AToastOfAnUnknownStyleIsDroppedAndTheNextOnePlays) {
    tips()->AddTipsData("no such style", 2);
    EXPECT_FALSE(Playing());
    tips()->AddTipsData("style one", 1);
    EXPECT_EQ(OnScreen(), "style one");
    EXPECT_TRUE(tips()->GetData().empty());
}

TEST_F(UITipsTest, TheToastShowsInItsOwnWindowWhenAnotherStyle01WasRegisteredFirst) {
    // A view built earlier keeps the name "style01" in the shared registry.
    auto other = FUI::Create<Common::FUITips>(Common::FUITips::CreateGObject());
    ASSERT_NE(FUI::children.count("style01"), 0u);
    tips()->AddTipsData("mine", 1);
    EXPECT_EQ(OnScreen(), "mine");
    EXPECT_TRUE(Playing());
    EXPECT_NE(other->style01->descText->text(), "mine");
    // The test made this view itself, so it also disposes of it.
    other->NodeGO->Dispose();
}

// Taps go through the runtime's Click, so the handlers attached to the buttons run as they would
// for a real tap. Expecting true makes a tap that does not get through fail the test.
class UIBoxTest : public WindowsTest {
  protected:
    static bool Tap(const std::shared_ptr<platform::uikit::UIObject>& object) {
        return UIRuntime::Get().Click(object);
    }
    static void TapConfirm(const std::shared_ptr<UIBox>& box) {
        EXPECT_TRUE(Tap(box->box->confirmBtn->self));
    }
    static void TapCancel(const std::shared_ptr<UIBox>& box) {
        EXPECT_TRUE(Tap(box->box->cancelBtn->self));
    }
};

struct PageCase {
    const char* name;
    bool confirm;
    bool cancel;
    int page;
};

// The page depends on the cancel action alone. A box with only a confirm action stays on page 0,
// and one with only a cancel action goes to page 1.
TEST_F(UIBoxTest, TheCancelButtonPageShowsOnlyWithACancelAction) {
    const std::vector<PageCase> cases = {
        {"confirm only", true, false, 0},
        {"cancel only", false, true, 1},
        {"both", true, true, 1},
        {"none", false, false, 0},
    };
    for (const auto& c : cases) {
        auto box = UIBox::Instance();
        // The explicit UIBox::Action gives the conditional a type that nullptr converts to; a bare
        // lambda and nullptr have no common type.
        UIBox::Action confirm = c.confirm ? UIBox::Action([] {}) : nullptr;
        UIBox::Action cancel = c.cancel ? UIBox::Action([] {}) : nullptr;
        box->Show(52, confirm, cancel);
        EXPECT_EQ(box->box->ctrl->selectedIndex(), c.page) << c.name;
        EXPECT_EQ(box->box->descText->text(), CommonHelper::GetTips(52)) << c.name;
        // The same box is filled again through the text overload, so both forms of Show are held
        // to the same page rule.
        box->Show("plain text", confirm, cancel);
        EXPECT_EQ(box->box->ctrl->selectedIndex(), c.page) << c.name;
        EXPECT_EQ(box->box->descText->text(), "plain text") << c.name;
    }
}

// UIBox::Instance differs from UITips::Instance: it builds a new box on each call. Code that wants
// to keep working with one box has to store the pointer, as the tests here do.
TEST_F(UIBoxTest, EachReadOfInstanceOpensANewModalCentredBox) {
    auto first = UIBox::Instance();
    auto second = UIBox::Instance();
    ASSERT_NE(first, second);
    for (const auto& box : {first, second}) {
        ASSERT_NE(box->NodeGO, nullptr);
        EXPECT_TRUE(box->NodeGO->onStage());
        EXPECT_EQ(box->layer, LayerEnum::TopSlefDispose);
        EXPECT_EQ(box->panelType, 3);
        ASSERT_NE(box->maskNode, nullptr);
        // The matte is child 0, in front of the box's content in child order, so the content is
        // drawn over it.
        EXPECT_EQ(box->self->GetChildAt(0), box->maskNode->NodeGO);
    }
}

TEST_F(UIBoxTest, ConfirmRunsItsActionAndCloses) {
    int confirms = 0, cancels = 0;
    auto box = UIBox::Instance();
    box->Show(
        111, [&] { ++confirms; }, [&] { ++cancels; });
    // The object is held separately so that its disposed state can still be read after the box has
    // closed.
    auto object = box->NodeGO;
    TapConfirm(box);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(object->isDisposed());
    EXPECT_EQ(PanelManager::Instance().GetFUI("Box"), nullptr);
    // The whole list is compared, so a second close report for the same tap would fail as well.
    EXPECT_EQ(closed->names, std::vector<std::string>{"Box"});
}

TEST_F(UIBoxTest, CancelRunsItsActionAndCloses) {
    int confirms = 0, cancels = 0;
    auto box = UIBox::Instance();
    box->Show(
        "Leave?", [&] { ++confirms; }, [&] { ++cancels; });
    auto object = box->NodeGO;
    TapCancel(box);
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(object->isDisposed());
    EXPECT_EQ(closed->names, std::vector<std::string>{"Box"});
}

TEST_F(UIBoxTest, ConfirmWithoutAnActionOnlyCloses) {
    int cancels = 0;
    auto box = UIBox::Instance();
    // The cancel action is set only to show that confirming does not fall back to it.
    box->Show("Text", nullptr, [&] { ++cancels; });
    auto object = box->NodeGO;
    TapConfirm(box);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(object->isDisposed());
}

// The condition decides only whether the box closes, not whether the action runs. The first tap
// finds it false, so the count is 1 and the box stays; the second finds it true, so the count is 2
// and the box goes.
TEST_F(UIBoxTest, AFalseConditionRunsTheActionAndKeepsTheBoxOpen) {
    int confirms = 0;
    bool allowed = false;
    auto box = UIBox::Instance();
    box->PropShow(
        "Use the card?", [&] { ++confirms; }, nullptr, [&] { return allowed; });
    auto object = box->NodeGO;
    TapConfirm(box);
    EXPECT_EQ(confirms, 1);
    EXPECT_FALSE(object->isDisposed());
    EXPECT_TRUE(closed->names.empty());

    // The condition captures the flag by reference, so it is evaluated again at the second tap and
    // sees the new value.
    allowed = true;
    TapConfirm(box);
    EXPECT_EQ(confirms, 2);
    EXPECT_TRUE(object->isDisposed());
}

TEST_F(UIBoxTest, PropShowHidesTheMatteAndPlaysPropAni) {
    auto box = UIBox::Instance();
    ASSERT_NE(box->maskNode, nullptr);
    // The matte is checked as visible first, so the hidden state below is known to come from
    // PropShow.
    EXPECT_TRUE(box->maskNode->NodeGO->visible());
    box->PropShow("Text", nullptr, nullptr, nullptr);
    EXPECT_FALSE(box->maskNode->NodeGO->visible());
    EXPECT_TRUE(box->propAni->playing());
    EXPECT_EQ(box->box->ctrl->selectedIndex(), 0);
}

// Both boxes are registered under the name "Box". Closing the newer one must leave the older in
// place, and the name must then lead to the older one, so a close by name alone would not be
// enough to tell them apart.
TEST_F(UIBoxTest, ClosingEitherOfTwoOpenBoxesClosesThatBox) {
    int firstConfirms = 0, secondConfirms = 0;
    auto first = UIBox::Instance();
    first->Show(
        "first", [&] { ++firstConfirms; }, nullptr);
    auto second = UIBox::Instance();
    second->Show(
        "second", [&] { ++secondConfirms; }, nullptr);
    auto firstObject = first->NodeGO, secondObject = second->NodeGO;

    TapConfirm(second);
    EXPECT_EQ(secondConfirms, 1);
    EXPECT_TRUE(secondObject->isDisposed());
    EXPECT_FALSE(firstObject->isDisposed());
    EXPECT_EQ(PanelManager::Instance().GetFUI("Box"), first);

    TapConfirm(first);
    EXPECT_EQ(firstConfirms, 1);
    EXPECT_TRUE(firstObject->isDisposed());
    EXPECT_EQ(closed->names, (std::vector<std::string>{"Box", "Box"}));
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class UIExplainTest : public WindowsTest {};

TEST_F(UIExplainTest, ShowFillsAModalBoxThatATapAnywhereCloses) {
    int calls = 0;
    // Show is static and returns the window already filled, so there is no separate Instance call
    // as with UIBox.
    auto explain = UIExplain::Show("Rules", "Spin <b>three</b> times", [&] { ++calls; });
    ASSERT_NE(explain->NodeGO, nullptr);
    EXPECT_EQ(explain->layer, LayerEnum::Tips);
    EXPECT_EQ(explain->panelType, 3);
    EXPECT_EQ(explain->viewNode->titleText->text(), "Rules");
    // The markup is expected back unchanged, since the text property holds the source string and
    // not the rendered words.
    EXPECT_EQ(explain->viewNode->descText->text(), "Spin <b>three</b> times");

    auto object = explain->NodeGO;
    // A tap on any part of the box, here its text, closes it.
    EXPECT_TRUE(UIRuntime::Get().Click(explain->viewNode->descText));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(object->isDisposed());
    EXPECT_EQ(closed->names, std::vector<std::string>{"Explain"});
}

TEST_F(UIExplainTest, WithoutACallbackATapStillCloses) {
    auto explain = UIExplain::Show("Title", "Text", nullptr);
    auto object = explain->NodeGO;
    // Here the tap lands on the matte and not on the box, which must close the window too, and the
    // null callback must be skipped.
    EXPECT_TRUE(UIRuntime::Get().Click(explain->maskNode->NodeGO));
    EXPECT_TRUE(object->isDisposed());
}

}  // namespace
}  // namespace diceboard::windows::testing
