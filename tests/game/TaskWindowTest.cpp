// The task window against the test server over loopback: a claim through the reward
// preview card, its video and the reward result window, with taps ignored while it is
// pending; the list's states and order; the gift boxes; the achievement tab.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FeatureWorld.h"
#include "messages/ORDER.h"
#include "shell/ServerDefine.h"
#include "shell/ServerTable.h"
#include "sdk/UpdateScene.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/board/ResultView.h"
#include "windows/features/UITask.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One daily row as the tests write it, in the order of the braces: {1, 3, 0} is task 1 with a
// progress of 3, not yet claimed. The last value goes into is_reward, where 1 means the reward has
// been taken.
struct Progress {
    int id;
    int num;
    int claimed;
};

// Fixture that feeds the window from its two sources: the task table, written by Tasks, and the
// server's messages, sent by Daily and Boxes. Tasks has to run before Daily, because the task
// record drops daily rows whose id is not in the table. Position, TaskButton and Order then read
// back what the window made of it.
class TaskWindowTest : public FeatureWorld {
  protected:
    void Tasks(std::vector<TaskDB> rows) { Write<TaskDBWrap>("TaskDB", std::move(rows)); }
    void Daily(const std::vector<Progress>& rows) {
        TASK_SC_DAILY_PROTO message;
        std::vector<TASK_SC_DAILY_LIST> list;
        for (const auto& p : rows) {
            TASK_SC_DAILY_LIST row;
            row.set_task_id(p.id);
            row.set_num(p.num);
            row.set_is_reward(p.claimed);
            list.push_back(row);
        }
        message.set_list(std::move(list));
        Send(message);
    }
    // The boxes: (points needed, claimed) each, and the points held.
    void Boxes(const std::vector<std::pair<int, int>>& boxes, int active) {
        TASK_SC_ACTIVE_PROTO message;
        std::vector<TASK_SC_ACTIVE_LIST> list;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            TASK_SC_ACTIVE_LIST row;
            // Box ids count from 1 in the order of the argument, so the first pair describes
            // gift01, the second gift02 and the third gift03.
            row.set_id(static_cast<int>(i) + 1);
            row.set_num(boxes[i].first);
            row.set_is_reward(boxes[i].second);
            list.push_back(row);
        }
        message.set_list(std::move(list));
        message.set_active(active);
        Send(message);
    }
    // The list position of a task row.
    static int Position(const std::shared_ptr<UITask>& window, int id) {
        // Tab 0 lists the daily tasks and the other tab the achievements, so an id is looked up
        // only in the tab now shown.
        const auto& rows =
            window->ctrl->selectedIndex() == 0 ? window->taskCfg : window->achieveCfg;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id() == id) {
                return static_cast<int>(i);
            }
        }
        // The id is not in the shown tab. TaskButton passes this on as an item index, so tests ask
        // only for ids they have put there.
        return -1;
    }
    // Finds the row by task id on each call, since a claim reorders the list and a button kept
    // from before could then belong to another task.
    static std::shared_ptr<platform::uikit::UIButton> TaskButton(const std::shared_ptr<UITask>& w,
                                                                 int id) {
        return ItemButton(w->taskList, Position(w, id));
    }
    static std::vector<int> Order(const std::shared_ptr<UITask>& window) {
        std::vector<int> ids;
        for (const auto& row : window->taskCfg) {
            ids.push_back(row.id());
        }
        return ids;
    }
};

// Follows isAction through a whole claim: set by the first tap, still set while the preview card
// and the result window are up, and cleared only by the tap on the result's button. Taps on
// finished tasks in between must send nothing, and the first one after it must claim again.
TEST_F(TaskWindowTest, AClaimRunsThroughPreviewVideoAndResultAndIgnoresTapsWhilePending) {
    // The TaskRow arguments are id, type (1 daily, 2 achievement), target and reward. With the
    // progress below, tasks 1 (3 of 3) and 3 (1 of 1) are claimable, while task 2 stands at 2 of
    // 10.
    Tasks({TaskRow(1, 1, 3, 4), TaskRow(2, 1, 10, 2), TaskRow(3, 1, 1, 3)});
    Daily({{1, 3, 0}, {2, 2, 0}, {3, 1, 0}});
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>({Reply<ACTIVE_SC_EXPECT_MONEY_PROTO>([](auto& m) {
        m.set_mold(1);
        m.set_add(30);
    })});
    // The video's reward is answered by two messages: task 1 as claimed, then the money. With the
    // row sent first, the list can be checked in its new order once the result window is up.
    answers->On<PLAYERINFO_CS_VIDEO_REWARD_PROTO>({Reply<TASK_SC_DAILY_PROTO>([](auto& m) {
                                                       TASK_SC_DAILY_LIST row;
                                                       row.set_task_id(1);
                                                       row.set_num(3);
                                                       row.set_is_reward(1);
                                                       m.set_list({row});
                                                   }),
                                                   Reply<ACTIVE_SC_MONEY_ADD_PROTO>([](auto& m) {
                                                       m.set_mold(1);
                                                       m.set_add(30);
                                                   })});
    OpenRewardMain();
    auto window = UITask::Open();
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(Click(TaskButton(window, 1)));
    ASSERT_TRUE(Click(TaskButton(window, 1)));  // the claim is pending: nothing more
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    auto claim = sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>();
    // A task claim goes out with way 6, a gift box's with way 5. The mold follows from the task's
    // reward: 4 asks for mold 1, and 3 for mold 2.
    EXPECT_EQ(claim.way(), 6);
    EXPECT_EQ(claim.mold(), 1);

    ASSERT_TRUE(Until([] { return IsOpen("MoneyEvent"); }));
    auto card = PanelManager::Instance().GetPanel<NewUIMoneyEvent>("MoneyEvent");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->videoId, 25);
    EXPECT_TRUE(window->isAction);
    ASSERT_TRUE(Click(TaskButton(window, 3)));  // another finished task waits too
    EXPECT_THAT(Fresh(), IsEmpty());

    ASSERT_TRUE(Click(card->getBtn->self));
    Frames(2);
    sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>(),
                                       IdOf<PLAYERINFO_CS_VIDEO_COUNT_PROTO>()));
    // The id in this text is the videoId of the card, 25, which ties the finished video to the
    // task claim.
    EXPECT_EQ(sent[0].As<PLAYERINFO_CS_VIDEO_REWARD_PROTO>().exp(),
              R"({"id":25,"player_id":1234,"exp1":1})");

    ASSERT_TRUE(Until([] { return IsOpen("RedResult"); }));
    // The claimed task goes to the end of the list, shown as taken.
    EXPECT_EQ(Order(window).back(), 1);
    // Pages of the get button: 0 claimable, 1 still to be played, 2 taken.
    EXPECT_EQ(Page(TaskButton(window, 1)), 2);
    // The money has arrived, but the claim counts as pending until the result window is answered,
    // so task 3 still has to wait.
    ASSERT_TRUE(Click(TaskButton(window, 3)));
    EXPECT_THAT(Fresh(), IsEmpty());

    auto result = ResultView::Show();
    ASSERT_TRUE(Click(result->get01Btn->self));
    EXPECT_FALSE(window->isAction);
    ASSERT_TRUE(Click(TaskButton(window, 3)));
    sent = Fresh();
    // The first message comes from the tap on the result's button, so task 3's claim is the second
    // one, sent[1].
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>(),
                                       IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(sent[1].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().mold(), 2);  // reward 3 pays AMZ
}

// The promotion request hangs on the close of the result window, not on the preview. However many
// previews came before, the first close sends one request and a later close none.
TEST_F(TaskWindowTest, ATaskRewardsResultAsksForTheCrossPromotionOnceAsItCloses) {
    // The server entry allows the promotion; the web host is the loopback server.
    auto entry = std::make_shared<ServerTable>();
    entry->Set("host", "ws://x");
    entry->Set("logo", "1");
    auto servers = std::make_shared<ServerTable>();
    servers->Set("dice_1", entry);
    // ServerInfo and the host are static and outlive this test, so both are kept here and put back
    // at the end for the tests that follow.
    const auto previousInfo = UpdateScene::ServerInfo;
    UpdateScene::ServerInfo = servers;
    const std::string previousHost = ServerDefine::Host();
    ServerDefine::SetHost(server->HttpUrl(""));
    server->Route("POST", "/api/logo_page", [](const ::diceboard::testing::TestHttpRequest&) {
        return ::diceboard::testing::TestHttpReply{200, "{}", "application/json"};
    });
    // Counts what has really reached the loopback server, and only on this path, so other requests
    // do not disturb the count.
    auto pageRequests = [this] {
        int count = 0;
        for (const auto& request : server->Requests()) {
            count += request.path == "/api/logo_page" ? 1 : 0;
        }
        return count;
    };

    PlayerManager::Instance().isLogoMax = false;  // the server allows more promotions
    Tasks({TaskRow(1, 1, 3, 4)});
    Daily({{1, 3, 0}});
    OpenRewardMain();
    auto window = UITask::Open();
    ASSERT_NE(window, nullptr);
    // The preview is put straight into the player's record and OnPreviewAward is called by hand,
    // which leaves out the claim's round trip to the server.
    auto preview = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    preview->set_mold(1);
    preview->set_add(30);
    PlayerManager::Instance().Data->preViewData = preview;
    // Two previews of pending claims before the result: one request all the same.
    for (int i = 0; i < 2; ++i) {
        window->isAction = true;
        window->OnPreviewAward();
    }
    EXPECT_EQ(pageRequests(), 0) << "nothing before the result window closes";
    // Triggering the event stands in for the result window's close; no such window is opened here.
    EventManager::Instance().TriggerEvent(EventEnum::ResultViewCall);
    EXPECT_TRUE(::diceboard::testing::PollUntil([&] { return pageRequests() == 1; }));
    EventManager::Instance().TriggerEvent(EventEnum::ResultViewCall);
    // That nothing more is sent can only be shown by waiting, so this polls for 300 ms and expects
    // the count never to pass 1.
    EXPECT_FALSE(::diceboard::testing::PollUntil([&] { return pageRequests() > 1; },
                                                 std::chrono::milliseconds(300)));
    UpdateScene::ServerInfo = previousInfo;
    ServerDefine::SetHost(previousHost);
}

// Closing the preview card without watching the video must clear isAction, or no task could be
// claimed again while the window stays open.
TEST_F(TaskWindowTest, ClosingTheCardEndsThePendingClaim) {
    Tasks({TaskRow(1, 1, 1, 4)});
    Daily({{1, 1, 0}});
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>({Reply<ACTIVE_SC_EXPECT_MONEY_PROTO>([](auto& m) {
        m.set_mold(1);
        m.set_add(10);
    })});
    auto window = UITask::Open();
    ASSERT_TRUE(Click(TaskButton(window, 1)));
    ASSERT_TRUE(Until([] { return IsOpen("MoneyEvent"); }));
    PanelManager::Instance().GetPanel<NewUIMoneyEvent>("MoneyEvent")->OnClickClose();
    EXPECT_FALSE(window->isAction);
    ASSERT_TRUE(Click(TaskButton(window, 1)));
    // Fresh has not been called since the window opened, so it returns both claims: the one before
    // the card was closed and the one after.
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>(),
                                          IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
}

// Preview answers carry no asker, so RewardFlow hands them out in the order of asking. With Task
// and then Slot pending, the first answer must open the task's card and the second must go to the
// slot's listener.
TEST_F(TaskWindowTest, ATaskClaimsPreviewIsTheTasksAndTheNextAskerWaitsForItsOwn) {
    Tasks({TaskRow(1, 1, 1, 4)});
    Daily({{1, 1, 0}});
    answers->On<ACTIVE_CS_EXPECT_MONEY_PROTO>({Reply<ACTIVE_SC_EXPECT_MONEY_PROTO>([](auto& m) {
        m.set_mold(1);
        m.set_add(10);
    })});
    // The answer set up above serves both claims, so the two previews are alike and only their
    // order can tell whose is whose.
    auto window = UITask::Open();
    // Another window asks right after the task's claim, before either answer is in.
    std::vector<bool> cardUpAtSlotsPreview;
    // Notes whether the task's card was already up when the slot got its preview. A vector rather
    // than a flag also shows a listener called twice, or called for the task's answer, which would
    // add a false.
    const auto slot = platform::Delegate<void()>::Lambda(
        [&] { cardUpAtSlotsPreview.push_back(IsOpen("MoneyEvent")); });
    RewardFlow::Instance().Listen(RewardFlow::kSlot.window, slot);
    platform::LogCapture log;
    ASSERT_TRUE(Click(TaskButton(window, 1)));
    RewardFlow::Instance().Ask(RewardFlow::kSlot);
    EXPECT_THAT(RewardFlow::Instance().Pending(), ElementsAre("Task", "Slot"));
    ASSERT_TRUE(Until([&] { return !cardUpAtSlotsPreview.empty(); }));
    // The first preview opened the task's card; the slot was handed the second.
    EXPECT_THAT(cardUpAtSlotsPreview, ElementsAre(true));
    EXPECT_EQ(PanelManager::Instance().GetPanel<NewUIMoneyEvent>("MoneyEvent")->videoId, 25);
    EXPECT_THAT(RewardFlow::Instance().Pending(), IsEmpty());
    EXPECT_FALSE(log.Contains("nobody asked for"));
    // The listener holds references to this test's locals, while RewardFlow lives on, so it must
    // be removed before they go out of scope.
    RewardFlow::Instance().Forget(RewardFlow::kSlot.window, slot);
}

// A preview that arrives while the window has no claim of its own pending is not the window's to
// show, even though the window is open.
TEST_F(TaskWindowTest, APreviewNoClaimOfTheWindowAskedForOpensNoCard) {
    Tasks({TaskRow(1, 1, 1, 4)});
    auto window = UITask::Open();
    auto preview = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    preview->set_mold(1);
    preview->set_add(10);
    PlayerManager::Instance().Data->SetPreviewAward(preview);
    EXPECT_FALSE(IsOpen("MoneyEvent"));
}

// One task row and what is expected of it: how the window draws it, and what a tap on its button
// does. A case either claims (mold above 0, window stays open) or leaves to play (mold 0, window
// closes).
struct RowCase {
    const char* name;
    int num;
    int progress;
    int claimed;
    int reward;
    int page;  // the get button's controller
    // The progress cut off at the target: 7 of 5 shows as 5, while 2 of 5 stays 2.
    int barValue;
    int mold;  // of the claim sent, 0 for none
    bool closes;
};

// Lets GoogleTest print a failing case by its name; without it the parameter would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const RowCase& c) {
    return out << c.name;
}

class TaskRowTest : public TaskWindowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(TaskRowTest, ARowShowsItsStateAndItsTapClaimsOrLeaves) {
    const RowCase& c = GetParam();
    Tasks({TaskRow(7, 1, c.num, c.reward)});
    Daily({{7, c.progress, c.claimed}});
    auto window = UITask::Open();
    auto item = Item(window->taskList, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Page(item->GetChild("getBtn")->asCom()), c.page);
    auto bar = item->GetChild("progressBar")->asProgress();
    EXPECT_EQ(bar->max(), c.num);
    EXPECT_EQ(bar->value(), c.barValue);
    EXPECT_EQ(item->GetChild("descText")->asTextField()->text(), "task 7");
    EXPECT_EQ(item->GetChild("iconLoader")->asLoader()->url(),
              "ui://Icon/" + std::to_string(c.reward));

    ASSERT_TRUE(Click(ItemButton(window->taskList, 0)));
    auto sent = Fresh();
    if (c.mold == 0) {
        EXPECT_THAT(sent, IsEmpty());
    } else {
        ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
        EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 6);
        EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().mold(), c.mold);
    }
    EXPECT_EQ(IsOpen("Task"), !c.closes);
}

// Values follow the fields of RowCase. In the first case the target is 5 and the progress 7,
// unclaimed with reward 4, so the button is on page 0, the bar reads 5 and the tap claims mold 1
// with the window left open.
const RowCase kRowCases[] = {
    {"PastItsTargetIsFullAndClaimable", 5, 7, 0, 4, 0, 5, 1, false},
    {"BelowItsTargetLeavesToPlay", 5, 2, 0, 4, 1, 2, 0, true},
    {"AnAMZRewardClaimsMoldTwo", 1, 1, 0, 3, 0, 1, 2, false},
    {"ClaimedLeavesToo", 1, 1, 1, 4, 2, 1, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, TaskRowTest, ::testing::ValuesIn(kRowCases));

TEST_F(TaskWindowTest, UnclaimedRowsComeFirstNearestToTheirTargetFirst) {
    Tasks({TaskRow(1, 1, 10, 4), TaskRow(2, 1, 10, 4), TaskRow(3, 1, 10, 4), TaskRow(4, 1, 1, 4)});
    Daily({{1, 0, 0}, {2, 3, 0}, {3, 10, 0}, {4, 1, 1}});
    auto window = UITask::Open();
    // Still missing are 10 - 10 = 0 for task 3, 7 for task 2 and 10 for task 1. Task 4 has reached
    // its target too, but it is claimed and so goes last.
    EXPECT_THAT(Order(window), ElementsAre(3, 2, 1, 4));
    // The bar counts the claimed daily rows.
    EXPECT_EQ(window->taskButtom->giftBar->self->max(), 4);
    EXPECT_EQ(window->taskButtom->giftBar->self->value(), 1);
}

// Guards the sort and the bar against int limits: progress far above a small target, a target at
// the largest int, and negative values, which the record refuses before the window sees them.
TEST_F(TaskWindowTest, ProgressAtEitherEndOfTheRangeNeitherStopsNorMisordersTheList) {
    Tasks({TaskRow(1, 1, 10, 4), TaskRow(2, 1, 10, 4), TaskRow(3, 1, 2147483647, 4),
           TaskRow(101, 2, 5, 4), TaskRow(102, 2, 5, 4)});
    // The largest progress; a target at the largest value; a refused negative progress.
    Daily({{1, 2147483647, 0}, {2, 3, 0}, {3, 2147483647, 0}});
    platform::LogCapture log;
    // Sent after the log capture starts, so that the refusal is recorded. The message is dropped
    // whole and task 2 keeps its progress of 3, which is why its button is on page 1 below.
    Daily({{2, -1, 0}});
    TASK_SC_ACHIEVE_PROTO achieve;
    TASK_SC_ACHIEVE_LIST row;
    row.set_task_id(101);
    row.set_num(2147483647);
    TASK_SC_ACHIEVE_LIST negative;
    negative.set_task_id(102);
    negative.set_num(-1);
    // One negative row refuses the whole message, so task 101 is not listed either, although its
    // own progress is valid.
    achieve.set_list({row, negative});
    Send(achieve);
    EXPECT_TRUE(log.Contains("TASK_SC_DAILY_PROTO.num -1 is outside"));

    auto window = UITask::Open();
    ASSERT_NE(window, nullptr);
    // r = 0, 1 (at its target) and 2: the two finished rows first.
    EXPECT_THAT(Order(window), ElementsAre(1, 3, 2));
    EXPECT_EQ(Page(TaskButton(window, 1)), 0);
    EXPECT_EQ(Page(TaskButton(window, 2)), 1);
    window->ctrl->set_selectedIndex(1);
    ASSERT_EQ(window->achieveCfg.size(), 0u);  // the refused list left none
}

// The table holds two achievements, but the server has listed only 102, so 101 must not appear.
// The row shown is at 2 of 5 and its button is therefore on page 1.
TEST_F(TaskWindowTest, TheAchievementTabShowsOnlyTheListedAchievements) {
    Tasks({TaskRow(1, 1, 1, 4), TaskRow(101, 2, 5, 4), TaskRow(102, 2, 5, 5)});
    TASK_SC_ACHIEVE_PROTO achieve;
    TASK_SC_ACHIEVE_LIST row;
    row.set_task_id(102);
    row.set_num(2);
    achieve.set_list({row});
    Send(achieve);
    auto window = UITask::Open();
    window->ctrl->set_selectedIndex(1);
    ASSERT_EQ(window->achieveCfg.size(), 1u);
    EXPECT_EQ(window->achieveCfg[0].id(), 102);
    EXPECT_EQ(window->taskList->numItems(), 1);
    EXPECT_EQ(Page(ItemButton(window->taskList, 0)), 1);
}

TEST_F(TaskWindowTest, TheBoxesAreLockedClaimableOrTakenByThePointsAndTheirTapsFollow) {
    Tasks({TaskRow(1, 1, 1, 4)});
    Puzzles(2, 10);
    // With 3 points held, the first box is already claimed, the second needs exactly 3 and is
    // ready, and the third needs 5 and is locked.
    Boxes({{1, 1}, {3, 0}, {5, 0}}, 3);
    auto window = UITask::Open();
    auto taken = window->taskButtom->gift01;
    auto ready = window->taskButtom->gift02;
    auto locked = window->taskButtom->gift03;

    EXPECT_EQ(ready->ctrl->selectedIndex(), 1);
    EXPECT_EQ(locked->ctrl->selectedIndex(), 0);
    // Taken and locked boxes share page 0 and differ only in being enabled. The locked one has to
    // stay enabled, because its tap explains with a toast what is missing.
    EXPECT_EQ(taken->ctrl->selectedIndex(), 0);
    EXPECT_FALSE(taken->self->enabled());
    EXPECT_TRUE(locked->self->enabled());
    // Only a box that can be claimed now shakes, so the list holds the one animation of the ready
    // box.
    ASSERT_EQ(window->aniList.size(), 1u);
    EXPECT_EQ(window->aniList[0], ready->boxAni);
    const auto& bar = window->taskButtom->giftBar->self;
    // The box is centred on the bar at its own points: half the button's width is taken off, and 3
    // of the bar's 11 parts are added for the 3 points it needs.
    EXPECT_DOUBLE_EQ(ready->self->x(),
                     bar->x() - ready->boxBtn->self->width() * 0.5 + bar->width() / 11 * 3);

    EXPECT_FALSE(Click(taken->self));  // disabled
    ASSERT_TRUE(Click(locked->self));
    EXPECT_EQ(ToastText(), "Claim more daily tasks to open this box");
    EXPECT_THAT(Fresh(), IsEmpty());
    ASSERT_TRUE(Click(ready->self));
    ASSERT_TRUE(Click(ready->self));  // pending
    auto sent = Fresh();
    ASSERT_THAT(Ids(sent), ElementsAre(IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>()));
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().way(), 5);
    EXPECT_EQ(sent[0].As<ACTIVE_CS_EXPECT_MONEY_PROTO>().mold(), 2);
    EXPECT_EQ(window->curPuzzleIdx, 2);
}

// With 10 of 10 pieces held, the tap asks for the puzzle order instead of a reward preview. No
// preview will come to end a claim, so isAction must be false afterwards or later taps would be
// ignored.
TEST_F(TaskWindowTest, WithThePiecesFullABoxAsksForThePuzzleOrderAndLeavesNoClaimPending) {
    Tasks({TaskRow(1, 1, 1, 4)});
    Puzzles(10, 10);
    Boxes({{1, 0}}, 1);
    auto window = UITask::Open();
    ASSERT_TRUE(Click(window->taskButtom->gift01->self));
    EXPECT_FALSE(window->isAction);
    EXPECT_THAT(Ids(Fresh()), ElementsAre(IdOf<ORDER_CS_PUZZLE_PROTO>()));
}

TEST_F(TaskWindowTest, ABoxTakenOnTheServerStopsShaking) {
    Tasks({TaskRow(1, 1, 1, 4)});
    Boxes({{1, 0}}, 1);
    auto window = UITask::Open();
    ASSERT_EQ(window->aniList.size(), 1u);
    // The same box arrives as claimed while the window is open. The points still reach its target,
    // yet the claimed flag wins: the animation leaves the list and the box is disabled.
    Boxes({{1, 1}}, 1);
    EXPECT_TRUE(window->aniList.empty());
    EXPECT_FALSE(window->taskButtom->gift01->self->enabled());
}

}  // namespace
}  // namespace diceboard::gametest
