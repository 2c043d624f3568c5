// The player manager's message handlers: balances, orders, money gains and their claim
// flags, the pop-ups that wait for the main screen, the sound settings, and what a
// restart starts over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "messages/TASK.h"
#include "platform/uikit/UIRuntime.h"
#include "game/SoundManager.h"
#include "ui/PanelManager.h"
#include "windows/board/ResultView.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Messages go through the bus to PlayerManager's handlers, and the tests then read the player
// record, the manager's flags, the fired events and the open windows. Much of what is tested is
// waiting: a flag or listener is set while another window covers the main screen, and the close
// that uncovers it lets the pop-up through. The manager is a singleton and its reference stays
// good, but Init replaces its Data, so data() looks the record up on each call.
class PlayerManagerTest : public PlayerWorld {
  protected:
    PlayerManager& player = PlayerManager::Instance();
    PlayerData& data() { return *player.Data; }

    // The selected server entry "dice_1" with these members.
    static void ServerEntry(std::vector<std::pair<std::string, std::string>> members) {
        // The entry is one table inside another: the outer one maps "dice_1" to a table of text
        // members, so numbers such as the score arrive as text.
        auto entry = std::make_shared<ServerTable>();
        for (auto& [key, text] : members) {
            entry->Set(key, text);
        }
        auto servers = std::make_shared<ServerTable>();
        servers->Set("dice_1", entry);
        UpdateScene::ServerInfo = servers;
    }

    static ORDER_SC_ACTIVE_INFO_PROTO ActiveInfo(int status) {
        ORDER_SC_ACTIVE_INFO_PROTO info;
        info.set_status(status);
        return info;
    }
    static ORDER_SC_PUZZLE_PROTO PuzzleOrder(int status) {
        ORDER_SC_PUZZLE_PROTO order;
        order.set_status(status);
        return order;
    }
    static ACTIVE_SC_MONEY_ADD_PROTO Gain(int mold, int add) {
        ACTIVE_SC_MONEY_ADD_PROTO gain;
        gain.set_mold(mold);
        gain.set_add(add);
        return gain;
    }
    // Only the PP balance is filled. The tests use this message less for its amount than because
    // its handler also looks for a waiting pop-up.
    static PLAYERINFO_SC_MONEY_PROTO Money(int pp) {
        PLAYERINFO_SC_MONEY_PROTO money;
        money.set_pp(pp);
        return money;
    }
};

// Each balance message, with what it stores and fires; the three multiplied gains also
// hand their own message to their event.
TEST_F(PlayerManagerTest, BalanceMessagesStoreAndAnnounceTheirTotals) {
    Record(EventEnum::OnUpdateGold);
    Record(EventEnum::OnUpdateDiam);
    EventManager::Instance().AddEventListener(
        EventEnum::OnAddMoneyTips,
        platform::Delegate<void(int, int)>::Lambda([this](int kind, int add) {
            events.push_back("OnAddMoneyTips " + std::to_string(kind) + " " + std::to_string(add));
        }));
    std::shared_ptr<sproto::SprotoRecord> handed;
    // One generic lambda serves three delegates with different message types; storing into the
    // base pointer drops the type but keeps the address for the comparison.
    auto keep = [&handed](auto message) { handed = message; };
    EventManager::Instance().AddEventListener(
        EventEnum::OnMultipleDiam,
        platform::Delegate<void(std::shared_ptr<PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO>)>::Lambda(
            keep));
    EventManager::Instance().AddEventListener(
        EventEnum::OnMultipleGold,
        platform::Delegate<void(std::shared_ptr<PLAYERINFO_SC_GOLD_DOUBLE_PROTO>)>::Lambda(keep));
    EventManager::Instance().AddEventListener(
        EventEnum::OnDiamondBack,
        platform::Delegate<void(std::shared_ptr<PLAYERINFO_SC_DIAMOND_BACK_PROTO>)>::Lambda(keep));

    // The gold and diamond values are the totals after the case, and they carry over: the diamond
    // gain expects gold still at 300 from the case before it, so the order of the cases matters.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<sproto::SprotoRecord>()> send;
        int gold, diamond;
        std::vector<std::string> events;
        bool handsItsMessage;
    };
    // The plain gains fire a tip with the added amount. The doubled gold has an add of 400 and
    // fires no tip, but hands its message to its own event instead. A diamond total of -4 is
    // stored as 0.
    const Case cases[] = {
        {"gold gain",
         [this] {
             PLAYERINFO_SC_GOLD_COMMON_PROTO m;
             m.set_gold(300);
             m.set_add_gold(20);
             return Send(m);
         },
         300,
         0,
         {"OnUpdateGold", "OnAddMoneyTips 1 20"},
         false},
        {"diamond gain",
         [this] {
             PLAYERINFO_SC_DIAMOND_COMMON_PROTO m;
             m.set_diamond(900);
             m.set_add_diamond(15);
             return Send(m);
         },
         300,
         900,
         {"OnUpdateDiam", "OnAddMoneyTips 2 15"},
         false},
        {"doubled gold",
         [this] {
             PLAYERINFO_SC_GOLD_DOUBLE_PROTO m;
             m.set_gold(700);
             m.set_add_gold(400);
             return Send(m);
         },
         700,
         900,
         {"OnUpdateGold"},
         true},
        {"multiplied diamonds",
         [this] {
             PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO m;
             m.set_diamond(-4);
             m.set_add_diamond(50);
             return Send(m);
         },
         700,
         0,
         {"OnUpdateDiam"},
         true},
        {"diamonds back",
         [this] {
             PLAYERINFO_SC_DIAMOND_BACK_PROTO m;
             m.set_diamond(1200);
             return Send(m);
         },
         700,
         1200,
         {"OnUpdateDiam"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each send, so a case whose message is not handed on must find null here
        // and not the message of the case before.
        handed = nullptr;
        TakeEvents();
        auto sent = c.send();
        EXPECT_EQ(data().gold, c.gold);
        EXPECT_EQ(data().diamond, c.diamond);
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(handed, c.handsItsMessage ? sent : nullptr);
    }
}

TEST_F(PlayerManagerTest, TheFirstActivityOrderIsOnlyStoredAndLaterOnesAnswerTheButton) {
    struct Case {
        const char* what;
        int held;  // -1: none held
        int status;
        bool button;
        bool buttonAfter;
    };
    // The waiting button request is used up by one combination here: an order is already held, it
    // is not at 9, and the new status is 0. With none held, with 9 held, or with a new status of
    // 8, the flag stays set.
    const Case cases[] = {
        {"first after login", -1, 0, true, true},
        {"order window statuses", 3, 8, true, true},
        {"finished order", 9, 1, true, true},
        {"in progress, asked from the main screen", 3, 0, true, false},
        {"in progress, not asked", 3, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier order is put straight into the record, because sending it would run the
        // handler under test and could change the button flag.
        data().OrderActiveInfo =
            c.held < 0 ? nullptr : std::make_shared<ORDER_SC_ACTIVE_INFO_PROTO>(ActiveInfo(c.held));
        player.IsActivityBtn = c.button;
        auto sent = Send(ActiveInfo(c.status));
        EXPECT_EQ(data().OrderActiveInfo, sent);
        EXPECT_EQ(player.IsActivityBtn, c.buttonAfter);
    }
}

TEST_F(PlayerManagerTest, APuzzleOrderUnderWayClosesThePuzzleWindow) {
    Record(EventEnum::OnPuzzles);
    Open("PhonePuzzles2", 3);
    // Status 0 stores the order and leaves the window open; the status of 2 sent later is the one
    // that closes it.
    auto first = Send(PuzzleOrder(0));
    EXPECT_EQ(data().PuzzlesData, first);
    EXPECT_NE(PanelManager::Instance().GetFUI("PhonePuzzles2"), nullptr);

    std::vector<std::string> closed;
    // The listener is added after the first order, so the list holds just the closes that come
    // from then on.
    EventManager::Instance().AddEventListener(
        EventEnum::OnCloseView, platform::Delegate<void(std::string)>::Lambda(
                                    [&closed](std::string n) { closed.push_back(n); }));
    auto second = Send(PuzzleOrder(2));
    EXPECT_EQ(data().PuzzlesData, second);
    EXPECT_EQ(PanelManager::Instance().GetFUI("PhonePuzzles2"), nullptr);
    EXPECT_THAT(closed, ElementsAre("PhonePuzzles2"));
    // The event fires for both orders, whether or not a window was closed.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnPuzzles", "OnPuzzles"));

    Send(PuzzleOrder(3));  // nothing left to close
    EXPECT_THAT(closed, ElementsAre("PhonePuzzles2"));
}

// Two lists that arrive while a modal window covers the main screen leave one waiting
// listener, which the first close back to the main screen takes away again; so the list
// the player then closes is not opened a second time.
TEST_F(PlayerManagerTest, ACashOutListAwayFromTheMainScreenWaitsWithOneListener) {
    OpenMain();
    // Other parts may listen for closed windows too, so the checks count against this number and
    // not against 0.
    const std::size_t base = Listeners(EventEnum::OnCloseView);
    ORDER_SC_LIST_PROTO list;
    list.set_mold(1);

    Send(list);  // on the main screen: nothing waits
    EXPECT_EQ(Listeners(EventEnum::OnCloseView), base);

    Open("CashStep", 3);
    Send(list);
    // The second list replaces the stored one but must not add a second listener, or the pop-up
    // would come twice.
    auto latest = Send(list);
    EXPECT_EQ(data().OrderList, latest);
    EXPECT_EQ(Listeners(EventEnum::OnCloseView), base + 1);

    Open("Task", 3);
    // This close fires the same event the waiting listener hears. It has to check for the main
    // screen itself and stay subscribed when that is still covered.
    Close("Task");  // the step window still covers the main screen
    EXPECT_EQ(Listeners(EventEnum::OnCloseView), base + 1);

    Close("CashStep");
    EXPECT_TRUE(PanelManager::Instance().IsMain());
    EXPECT_EQ(Listeners(EventEnum::OnCloseView), base);

    // A further open and close shows that the count stays at its base once the listener has gone.
    Open("Task", 3);
    Close("Task");
    EXPECT_EQ(Listeners(EventEnum::OnCloseView), base);

    Open("CashMore", 3);  // an open list is redrawn, nothing waits
    Send(list);
    EXPECT_EQ(Listeners(EventEnum::OnCloseView), base);
}

TEST_F(PlayerManagerTest, AMoneyGainWithoutAClaimIsAcknowledgedAtOnce) {
    Record(EventEnum::OnMoneyAdd);
    Record(EventEnum::ResultViewCall);
    int calls = 0;
    // The callback is kept in getCall until a gain is acknowledged; it runs once and the slot is
    // emptied.
    player.ShowRewardTips([&calls] { ++calls; });
    // A gain that follows a free video is reported as a click and as a success, and uses the flag
    // up, so the next gain reports neither.
    player.isFreeVideo = true;
    auto gain = Send(Gain(1, 30));
    EXPECT_EQ(data().AddMoneyInfo, gain);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(player.getCall, nullptr);
    EXPECT_FALSE(player.isShowGet);
    EXPECT_FALSE(player.isFreeVideo);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnMoneyAdd", "ResultViewCall"));
    EXPECT_EQ(log.Count("LogEvent name stuff_click_free"), 1);
    EXPECT_EQ(log.Count("LogEvent name stuff_get_success_free"), 1);

    // Without a free video nothing is reported; a second gain does not run the callback
    // again.
    log.Clear();
    // The callback slot is empty by now, so this gain must get along without one and still fire
    // both events.
    Send(Gain(2, 5));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("stuff_click_free"), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnMoneyAdd", "ResultViewCall"));
}

TEST_F(PlayerManagerTest, AMoneyGainWithAClaimPendingWaitsForTheResultWindow) {
    Record(EventEnum::OnMoneyAdd);
    Record(EventEnum::ResultViewCall);
    int calls = 0;
    player.ShowRewardTips([&calls] { ++calls; });
    // Set before the gain arrives, this turns the immediate acknowledgement into a wait: the gain
    // is stored and its window opened, but the callback and both events are held back.
    player.isShowGet = true;
    auto gain = Send(Gain(1, 30));
    EXPECT_EQ(data().AddMoneyInfo, gain);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(player.isShowGet);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // The reward result window shows the gain.
    EXPECT_NE(std::dynamic_pointer_cast<ResultView>(PanelManager::Instance().GetFUI("RedResult")),
              nullptr);

    // Taking the prize does what the other path does at once: the callback runs, the claim flag
    // drops and the two events fire in the same order.
    player.ResultViewCall();  // the player takes the prize
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(player.isShowGet);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnMoneyAdd", "ResultViewCall"));
}

TEST_F(PlayerManagerTest, TheFirstCashGiftWaitsForTheMainScreenAndNeverComesInReview) {
    // With serverType 1 the gift message is ignored altogether, so no flag is left behind to show
    // the gift later.
    GameManager::Instance().serverType = 1;
    Send(PLAYERINFO_SC_FIRST_PP_PROTO{});
    EXPECT_FALSE(player.isPopupFirst1000);

    GameManager::Instance().serverType = 0;
    Send(PLAYERINFO_SC_FIRST_PP_PROTO{});
    EXPECT_TRUE(player.isPopupFirst1000);
    // A money message makes the manager try the waiting gift. It has to leave the flag alone while
    // the main screen does not exist or, further down, is covered.
    Send(Money(100));  // no main screen yet
    EXPECT_TRUE(player.isPopupFirst1000);

    OpenMain();
    Open("CashStep", 3);
    Send(Money(100));
    EXPECT_TRUE(player.isPopupFirst1000);
    Close("CashStep");  // any close back to the main screen shows it
    EXPECT_FALSE(player.isPopupFirst1000);
}

TEST_F(PlayerManagerTest, TheRatingWaitIsSetOnlyWhenTheServerEntryAllowsIt) {
    struct Case {
        const char* what;
        bool entry;
        std::vector<std::pair<std::string, std::string>> members;
        bool value;
        bool waits;
    };
    // The score is read as a number with blanks allowed around it, so " 1 " counts as 1. A missing
    // member, text such as "yes" or a missing entry all refuse the wait.
    const Case cases[] = {
        {"score 1", true, {{"score", "1"}}, true, true},
        {"score as a number with blanks", true, {{"score", " 1 "}}, true, true},
        {"score 0", true, {{"score", "0"}}, true, false},
        {"no score", true, {{"host", "ws://x"}}, true, false},
        {"score not a number", true, {{"score", "yes"}}, true, false},
        {"no server entry", false, {}, true, false},
        {"false never sets it", true, {{"score", "1"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The field is reset directly because the setter cannot do it: set_IsScoreWait(false)
        // leaves a wait that is already set.
        player.isScoreWait = false;
        if (c.entry) {
            ServerEntry(c.members);
        } else {
            UpdateScene::ServerInfo.reset();
        }
        player.set_IsScoreWait(c.value);
        EXPECT_EQ(player.IsScoreWait(), c.waits);
    }
    ServerEntry({{"score", "1"}});
    player.set_IsScoreWait(true);
    player.set_IsScoreWait(false);  // never clears it
    EXPECT_TRUE(player.IsScoreWait());
}

TEST_F(PlayerManagerTest, AWaitingRatingIsTakenByACloseBackToTheMainScreenWhenAllowed) {
    ServerEntry({{"score", "1"}});
    // Two things must agree before the rating is taken: this wait, which the server entry allows,
    // and isPopupScore, which comes from the score message.
    player.set_IsScoreWait(true);
    PLAYERINFO_SC_SCORE_PROTO score;
    score.set_is_score(1);  // rated already
    Send(score);
    EXPECT_FALSE(player.isPopupScore);
    OpenMain();
    Open("Task", 3);
    // The close does reach the main screen, but the player has rated already, so the wait has to
    // survive it.
    Close("Task");
    EXPECT_TRUE(player.IsScoreWait());

    score.set_is_score(0);
    // The message only raises the flag; the wait is taken by a later close and not here.
    Send(score);
    EXPECT_TRUE(player.isPopupScore);
    Open("Task", 3);
    Open("CashStep", 3);
    Close("Task");  // still covered
    EXPECT_TRUE(player.IsScoreWait());
    Close("CashStep");
    EXPECT_FALSE(player.IsScoreWait());
}

TEST_F(PlayerManagerTest, MusicSettingsSwitchVibrationTheUiSoundAndWhatTheSoundManagerReads) {
    Record(EventEnum::OnSoundSet);
    struct Case {
        int volume, bgm;
        bool shock;
    };
    // Volume switches vibration and is on at 1 alone: both 0 and 2 turn it off. The music value is
    // independent of it, as the mixed pairs show, and the last pair turns both on again.
    const Case cases[] = {{1, 1, true}, {2, 1, false}, {0, 0, false}, {1, 0, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " " << c.bgm);
        KORVAN_SC_MUSIC_PROTO music;
        music.set_volume(c.volume);
        music.set_bgm(c.bgm);
        Send(music);
        EXPECT_EQ(player.IsShock, c.shock);
        EXPECT_EQ(player.Bgm, c.bgm);
        EXPECT_EQ(platform::uikit::UIRuntime::Get().soundEnabled, c.bgm != 0);
        // An empty callable must not be called, so this is asserted before the next line uses it.
        ASSERT_TRUE(SoundManager::Instance().soundSetting);
        EXPECT_EQ(SoundManager::Instance().soundSetting(), c.bgm);
        EXPECT_THAT(TakeEvents(), ElementsAre("OnSoundSet"));
    }
}

TEST_F(PlayerManagerTest, APuzzlePrizeIsAskedForOnlyWhenTheSpinRecordSaysItIsFull) {
    // The server is connected before the refusals, so the empty list further down means that
    // nothing was sent and not that nothing could be.
    ConnectServer();
    EXPECT_FALSE(player.CheckPuzzleFull());  // no activity record yet
    Activity();
    EXPECT_FALSE(player.CheckPuzzleFull());  // no lucky-spin record yet
    auto spin = std::make_shared<ACTIVE_SC_ROTARY_PROTO>();
    Activity().SpinData = spin;
    // The record is shared with the activity data, so changing it here changes what the next check
    // reads.
    spin->set_max_rand_puzzle(0);
    EXPECT_FALSE(player.CheckPuzzleFull());
    EXPECT_THAT(ReceivedSoFar(), IsEmpty());

    spin->set_max_rand_puzzle(1);
    // The check is more than a query: when it answers true it has also sent the puzzle order
    // request.
    EXPECT_TRUE(player.CheckPuzzleFull());
    auto sent = Received(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, IdOf<ORDER_CS_PUZZLE_PROTO>());
}

TEST_F(PlayerManagerTest, IconAdvertsPassWithTheFlagAndMoreVideosThanTheLimit) {
    struct Case {
        int flag, limit;
        int totalVideo;  // -1: no counters yet
        bool pass;
    };
    // The flag must be exactly 1, and the video total must be above the limit and not equal to it:
    // with a limit of 20, a total of 20 fails and 21 passes.
    const Case cases[] = {
        {1, 20, 20, false}, {1, 20, 21, true},  {0, 20, 21, false},
        {2, 20, 99, false}, {1, 20, -1, false}, {1, 5, 6, true},
    };
    // Flag and limit are set to pass as easily as possible, so the refusal below comes from the
    // missing activity record.
    player.IconAdFlag = 1;
    player.IconAdVideoNum = 0;
    EXPECT_FALSE(player.IconAdPass());  // no activity record yet
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flag << " " << c.limit << " " << c.totalVideo);
        player.IconAdFlag = c.flag;
        player.IconAdVideoNum = c.limit;
        // Cleared in each pass, so the case marked -1 finds no counters instead of those of the
        // case before.
        Activity().baseData = nullptr;
        if (c.totalVideo >= 0) {
            Activity().baseData = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
            Activity().baseData->set_total_video(c.totalVideo);
        }
        EXPECT_EQ(player.IconAdPass(), c.pass);
    }
}

TEST_F(PlayerManagerTest, SmallNoticesSetTheirFlags) {
    Send(TASK_SC_FIRST_LOGIN_PROTO{});
    EXPECT_TRUE(player.isFirst);
    PLAYERINFO_SC_LOGO_PROTO logo;
    logo.set_logo(3);
    Send(logo);
    // The flag is the reverse of what the number suggests: a logo of 3 leaves it false and 0 sets
    // it.
    EXPECT_FALSE(player.isLogoMax);
    logo.set_logo(0);
    Send(logo);
    EXPECT_TRUE(player.isLogoMax);
    auto order = Send(ORDER_SC_GET_PROTO{});
    EXPECT_EQ(data().OrderData, order);
    auto active = Send(ORDER_SC_ACTIVE_PROTO{});
    EXPECT_EQ(data().OrderActive, active);
}

TEST_F(PlayerManagerTest, ARestartStartsTheRecordAndSwitchesOverAndKeepsTheRest) {
    KORVAN_SC_MUSIC_PROTO music;
    music.set_volume(1);
    music.set_bgm(1);
    Send(music);
    Send(TASK_SC_FIRST_LOGIN_PROTO{});
    // These three switches are expected to outlive the restart, unlike the first-login flag and
    // the music settings received above.
    player.isPopupFirst1000 = true;
    player.IconAdFlag = 1;
    player.IsActivityBtn = true;
    // Holding the old record keeps its address taken, so the new one is sure to differ from it.
    auto before = player.Data;

    EventManager::Instance().Dispose();  // the game manager's teardown empties the bus
    // Dispose comes before Init, which makes a new player record and subscribes the handlers
    // again; the last send would change nothing without that.
    player.Dispose();
    player.Init();
    EXPECT_NE(player.Data, before);
    EXPECT_EQ(data().player_id, 0);
    EXPECT_FALSE(player.isFirst);
    EXPECT_EQ(player.Bgm, 0);
    EXPECT_FALSE(player.IsShock);
    EXPECT_TRUE(player.isPopupFirst1000);
    EXPECT_EQ(player.IconAdFlag, 1);
    EXPECT_TRUE(player.IsActivityBtn);
    Send(music);  // listening again
    EXPECT_EQ(player.Bgm, 1);
}

TEST_F(PlayerManagerTest, StepAndPuzzleWindowsGoOverTheTaskWindow) {
    // The layer depends on whether the task window is open at the time of the call: Top while it
    // is, Panel before and after. It has to be asked for when a window is shown and not kept from
    // earlier.
    EXPECT_EQ(PlayerManager::CashLayer(), LayerEnum::Panel);
    Open("Task", 3);
    EXPECT_EQ(PlayerManager::CashLayer(), LayerEnum::Top);
    Close("Task");
    EXPECT_EQ(PlayerManager::CashLayer(), LayerEnum::Panel);
}

}  // namespace
}  // namespace diceboard::gametest
