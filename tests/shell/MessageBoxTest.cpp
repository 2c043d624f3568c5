/*
 * Drives message boxes as a player would: Show puts one up, PressButton answers it, and recorded
 * callbacks tell what came back. The boxes live in two static lists, _showed and _hidden; an
 * answer or CloseAll moves a box from the first to the second, and Show takes one from _hidden
 * before it builds a new node. Dispose empties both lists and destroys the nodes. The last tests
 * take a box across a scene load and let a routine wait for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Button.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Text.h"
#include "shell/MessageBox.h"
#include "shell/ShellFixture.h"

namespace diceboard {
namespace {

using platform::scene::Button;
using platform::scene::Routine;
using platform::scene::SceneManager;
using platform::scene::Text;

// Every box of a test is gone afterwards.
class MessageBoxTest : public ShellFixture {
  protected:
    // Runs before the base destructor destroys the remaining nodes. The lists are static, so boxes
    // left in them would reach the next test and upset its counts.
    ~MessageBoxTest() override {
        MessageBox::CloseAll();
        MessageBox::Dispose();
    }

    // The callback keeps a pointer to the fixture and appends to answers, so the vector's size
    // also shows an answer given twice or not at all.
    MessageBox::Completed Record() {
        return [this](bool ok) { answers.push_back(ok); };
    }
    static std::string Label(const MessageBox& box, const char* path) {
        // The marker tells a missing Text component from one whose text is empty.
        auto text = box.GetComponent<Text>(path);
        return text ? text->text : "<none>";
    }

    std::vector<bool> answers;
};

TEST_F(MessageBoxTest, ShowsTheTextsAndAnswersOnce) {
    auto box = MessageBox::Show("提示", "Retry?", Record(), "重试", "退出");
    ASSERT_NE(box->gameObject(), nullptr);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    EXPECT_EQ(Label(*box, "Title"), "提示");
    EXPECT_EQ(Label(*box, "Content/Text"), "Retry?");
    EXPECT_EQ(Label(*box, "Buttons/Ok/Text"), "重试");
    EXPECT_EQ(Label(*box, "Buttons/No/Text"), "退出");
    EXPECT_EQ(MessageBox::_showed.size(), 1u);

    EXPECT_TRUE(box->PressButton(false));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(box->ok);
    EXPECT_FALSE(box->visible());
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_TRUE(MessageBox::_showed.empty());
    EXPECT_EQ(MessageBox::_hidden.size(), 1u);

    // A closed box's buttons cannot be pressed.
    EXPECT_FALSE(box->PressButton(true));
    EXPECT_FALSE(box->PressButton(false));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(MessageBoxTest, AClosedBoxIsReusedWithTheNewTextsAndOnlyTheNewCallback) {
    std::vector<std::string> calls;
    auto first = MessageBox::Show(
        "t", "one", [&](bool) { calls.push_back("first"); }, "a", "b");
    auto node = first->gameObject();
    first->PressButton(true);

    auto second = MessageBox::Show(
        "t2", "two", [&](bool ok) { calls.push_back(ok ? "second ok" : "second no"); }, "c", "d");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->gameObject(), node);  // no new node
    EXPECT_TRUE(node->activeSelf());
    EXPECT_EQ(Label(*second, "Content/Text"), "two");
    EXPECT_EQ(Label(*second, "Buttons/No/Text"), "d");
    EXPECT_TRUE(MessageBox::_hidden.empty());

    second->PressButton(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second ok"}));
    EXPECT_TRUE(second->ok);
}

TEST_F(MessageBoxTest, ACallbackThatAsksAgainGetsTheNextAnswer) {
    // The retry pattern: the answer's callback shows the next box, which reuses this one.
    int retries = 0;
    // ask captures itself by reference so that it can hand itself to Show again; it must therefore
    // live until the last press. The presses bring retries to 1, 2 and 3, and the third shows no
    // further box because 3 < 3 is false.
    std::function<void(bool)> ask = [&](bool ok) {
        if (ok && ++retries < 3) {
            MessageBox::Show("t", "again?", ask, "retry", "quit");
        }
    };
    auto box = MessageBox::Show("t", "again?", ask, "retry", "quit");
    EXPECT_TRUE(box->PressButton(true));
    // The box must already be in _hidden when its callback runs, or Show inside the callback would
    // build a second one.
    ASSERT_EQ(MessageBox::_showed.size(), 1u);
    EXPECT_EQ(MessageBox::_showed.front(), box);
    EXPECT_TRUE(box->PressButton(true));
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(box->visible());
    EXPECT_TRUE(box->PressButton(true));
    EXPECT_EQ(retries, 3);
    EXPECT_FALSE(box->visible());
}

TEST_F(MessageBoxTest, CloseAllAnswersNothingAndReusesInClosingOrder) {
    auto a = MessageBox::Show("t", "a", Record(), "ok", "no");
    auto b = MessageBox::Show("t", "b", Record(), "ok", "no");
    EXPECT_NE(a, b);
    MessageBox::CloseAll();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(MessageBox::_showed.empty());
    ASSERT_EQ(MessageBox::_hidden.size(), 2u);
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(b->visible());

    // a was closed before b, so a comes back first: the hidden list is used from its oldest end.
    EXPECT_EQ(MessageBox::Show("t", "c", Record(), "ok", "no"), a);
    EXPECT_EQ(MessageBox::Show("t", "d", Record(), "ok", "no"), b);
    // CloseAll kept the old callback until a reuse replaced it: the new one answers.
    b->PressButton(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(MessageBoxTest, DisposeDestroysEveryBoxAndItsNode) {
    auto shown = MessageBox::Show("t", "a", Record(), "ok", "no");
    auto closed = MessageBox::Show("t", "b", Record(), "ok", "no");
    closed->PressButton(true);
    auto shownNode = shown->gameObject();
    auto closedNode = closed->gameObject();
    MessageBox::Dispose();
    EXPECT_TRUE(shownNode->IsDestroyed());
    EXPECT_TRUE(closedNode->IsDestroyed());
    // shown still holds the object, but its node pointer is cleared. Holding it also keeps its
    // address taken, so the comparison with fresh below cannot match by chance.
    EXPECT_EQ(shown->gameObject(), nullptr);
    EXPECT_TRUE(MessageBox::_showed.empty());
    EXPECT_TRUE(MessageBox::_hidden.empty());
    // A new box after that builds a new node.
    auto fresh = MessageBox::Show("t", "c", Record(), "ok", "no");
    EXPECT_NE(fresh, shown);
    EXPECT_NE(fresh->gameObject(), nullptr);
}

TEST_F(MessageBoxTest, TheBoxOutlivesSceneLoads) {
    SceneManager::Instance().RegisterScene("Other", [](auto&) {});
    auto box = MessageBox::Show("t", "a", Record(), "ok", "no");
    SceneManager::Instance().LoadScene("Other");
    EXPECT_FALSE(box->gameObject()->IsDestroyed());
    EXPECT_TRUE(box->PressButton(true));
}

// The box is taken by value, so the coroutine keeps it alive while suspended; resumed is a
// reference and must outlive the routine.
Routine WaitOnBox(std::shared_ptr<MessageBox> box, bool& resumed) {
    co_await platform::scene::WaitFor(box);
    resumed = true;
}

TEST_F(MessageBoxTest, ARoutineWaitingOnABoxGoesOnInTheFrameAfterItCloses) {
    auto box = MessageBox::Show("t", "a", Record(), "ok", "no");
    bool resumed = false;
    SceneManager::Instance().StartRoutine(WaitOnBox(box, resumed));
    Frames(3);
    EXPECT_FALSE(resumed);
    box->PressButton(true);
    // Closing does not resume the routine on the spot; that happens when the next frame runs.
    EXPECT_FALSE(resumed);
    Frames(1);
    EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace diceboard
