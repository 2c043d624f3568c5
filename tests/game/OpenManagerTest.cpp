// Feature unlock: features open by tutorial step, by laps and by the cash-out activity's
// time, their HUD elements follow, and a feature's window opens by itself once per
// player, remembered in the stored settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ActivityWorld.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"
#include "windows/debug/CMDComponent.h"

namespace diceboard::activitytest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The key is kept 100 above the id, so a rule reading the wrong column gives a different answer:
// Step(4) against a threshold of 5 is closed by its id 4, but its key 104 would open it.
GuideDB Step(int id) {
    GuideDB row;
    row.set_id(id);
    row.set_key(id + 100);
    return row;
}

// A test puts laps, step and clock in place first and then calls Gather, which evaluates the rules
// at once; later changes to laps or step count when an event or another GatherData evaluates the
// rules again. In the rows the second value is the key GetVisible takes, the fifth the kind of
// rule (1 tutorial step, 2 laps, 3 laps and activity time) and the last its threshold.
class OpenManagerTest : public ActivityWorld {
  protected:
    static OpenManager& Open() { return OpenManager::Instance(); }
    // The player record arrives (its id keys the remembered features).
    static void Player(const std::string& name, int id) {
        PlayerManager::Instance().PlayerInfo(Msg<PLAYERINFO_SC_PROTO>([&](auto& m) {
            m.set_name(name);
            m.set_player_id(id);
        }));
    }
    static std::string IdKey(int id) { return "ShowIds:" + std::to_string(id); }
    static std::string Stored(int id) {
        return platform::settings::StoredSettings::Instance().GetString(IdKey(id));
    }
    static bool HasStored(int id) {
        return platform::settings::StoredSettings::Instance().HasKey(IdKey(id));
    }
    // Where an earlier client kept them: under the player's name.
    static void StoreByName(const std::string& name, const std::string& value) {
        platform::settings::StoredSettings::Instance().SetString(name + "ShowIds", value);
    }
    static void Fire(EventName<> name) { EventManager::Instance().TriggerEvent(name); }
    // The order matters: rows go in before the tables load, and the HUD must exist before
    // GatherData shows or hides its elements. The main screen is made only if there is none yet,
    // so a second Gather in one test works on the same buttons.
    void Gather(std::vector<SystemOpenDB> rows) {
        openRows = std::move(rows);
        LoadTables();
        if (main == nullptr) {
            ShowMain();
        }
        Open().GatherData();
    }
    static void CashOutClock(int seconds) {
        Send(Msg<ACTIVITY_SC_DATA_PROTO>([&](auto& m) { m.set_clock(seconds); }));
    }
};

TEST_F(OpenManagerTest, BeforeTheMainSceneEveryFeatureIsClosedUnlessTheConsoleShowsAll) {
    CashOutClock(100);
    for (int key = 0; key <= 16; ++key) {
        EXPECT_FALSE(Open().GetVisible(key)) << key;
    }
    Open().RefreshData(0);  // changes nothing before the gathering
    EXPECT_TRUE(Open().dataDict.empty());
    Open().isCMD = true;
    EXPECT_TRUE(Open().GetVisible(3));
    EXPECT_TRUE(Open().GetVisible(99));
}

TEST_F(OpenManagerTest, ATutorialRuleComparesTheCurrentStepRow) {
    struct Case {
        std::optional<int> stepId;
        int args;
        bool open;
    };
    const Case cases[] = {
        {std::nullopt, 5, true},  // no current step: the tutorial is over
        {4, 5, false},
        {5, 5, true},
        {9, 5, true},
    };
    // Each pass gathers again over the same main screen, so the second case must also hide the
    // button that the first one showed. A rule is met from its step onwards: step 4 of 5 is
    // closed, 5 and 9 are open.
    for (const auto& c : cases) {
        GuideManager::Instance().cfgData =
            c.stepId ? std::optional<GuideDB>(Step(*c.stepId)) : std::nullopt;
        Gather({OpenRow(1, 3, "MainUI,taskBtn", "", 1, c.args)});
        EXPECT_EQ(Open().GetVisible(3), c.open) << (c.stepId ? *c.stepId : -1);
        EXPECT_EQ(Button("taskBtn")->visible(), c.open);
    }
}

TEST_F(OpenManagerTest, ATutorialStepReevaluatesOnlyTheTutorialRules) {
    GuideManager::Instance().cfgData = Step(2);
    Gather({OpenRow(1, 3, "MainUI,taskBtn", "", 1, 4), OpenRow(2, 4, "MainUI,signBtn", "", 2, 1)});
    EXPECT_FALSE(Open().GetVisible(3));
    EXPECT_FALSE(Open().GetVisible(4));

    // Both conditions now hold, step 4 of 4 and lap 1 of 1, so what opens after each event shows
    // which kind of rule that event evaluates.
    GuideManager::Instance().cfgData = Step(4);
    Laps(1);
    Fire(EventEnum::OnGuideStep);
    EXPECT_TRUE(Open().GetVisible(3));
    EXPECT_TRUE(Button("taskBtn")->visible());
    EXPECT_FALSE(Open().GetVisible(4));  // laps wait for a lap event
    Fire(EventEnum::OnNextTurn);
    EXPECT_TRUE(Open().GetVisible(4));
}

TEST_F(OpenManagerTest, ALapRuleOpensAtItsLapAndOpensItsWindowOnce) {
    Player("Ann", 1);
    Laps(2);
    Gather({OpenRow(1, 2, "MainUI,aimBtn", "SevenDaytarget", 2, 3)});
    EXPECT_FALSE(Open().GetVisible(2));
    EXPECT_FALSE(Button("aimBtn")->visible());
    EXPECT_FALSE(Open().IsRemembered(2));

    Laps(3);
    Fire(EventEnum::OnNextTurn);
    EXPECT_TRUE(Open().GetVisible(2));
    EXPECT_TRUE(Button("aimBtn")->visible());
    EXPECT_TRUE(Open().IsRemembered(2));
    EXPECT_EQ(Stored(1), ",2");  // after the empty piece of an empty setting

    Fire(EventEnum::OnNextTurn);
    Open().GatherData();
    EXPECT_EQ(Stored(1), ",2");
}

TEST_F(OpenManagerTest, ThePhonePuzzlesOpenByAskingForTheirOrderOnce) {
    Server();
    Player("Ann", 1);
    Laps(1);
    Gather({OpenRow(1, 12, "MainUI,list,lotteryBtn", "PhonePuzzles2", 2, 1)});
    // The rule already held at Gather, one lap of one, so the request belongs to that evaluation.
    // These two must add no second one, which the single received id confirms.
    Fire(EventEnum::OnNextTurn);
    Open().GatherData();
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ORDER_CS_PUZZLE_PROTO>()));
    EXPECT_EQ(Stored(1), ",12");
}

TEST_F(OpenManagerTest, ALapAndTimeRuleClosedAtTheGatheringWaitsForTheNextOne) {
    Laps(5);
    CashOutClock(0);
    Gather({OpenRow(1, 5, "MainUI,signBtn", "", 3, 3), OpenRow(2, 6, "MainUI,taskBtn", "", 3, 6)});
    EXPECT_FALSE(Open().GetVisible(5));

    CashOutClock(100);
    Fire(EventEnum::OnNextTurn);  // a lap event looks at lap rules only
    EXPECT_FALSE(Open().GetVisible(5));
    // Key 6 staying closed below shows that the command evaluated the rules again and did not
    // switch on the show-all flag.
    EventManager::Instance().TriggerEvent(EventEnum::OnCmdCall, 1);  // any console command
    EXPECT_TRUE(Open().GetVisible(5));
    EXPECT_TRUE(Button("signBtn")->visible());
    EXPECT_FALSE(Open().GetVisible(6));  // five laps of six
}

TEST_F(OpenManagerTest, TheCashOutFeatureClosesAtOnceWhenItsTimeRunsOut) {
    CashOutClock(2);
    // A lap threshold of 0 leaves the clock as the thing that closes the feature: 2 seconds, then
    // 1, then 0. dataDict still says true at the end, so the time is checked when GetVisible asks.
    Gather({OpenRow(1, 14, "MainUI,list,inCBtn", "", 2, 0)});
    EXPECT_TRUE(Open().GetVisible(14));
    Seconds(1);
    EXPECT_TRUE(Open().GetVisible(14));
    Seconds(1);
    EXPECT_FALSE(Open().GetVisible(14));
    EXPECT_TRUE(Open().dataDict.at(14));  // its own state is unchanged

    EventManager::Instance().Dispose();  // a restart: no activity record yet
    ActivityManager::Instance().Init();
    EXPECT_FALSE(Open().GetVisible(14));
}

TEST_F(OpenManagerTest, ThePiggyBankOpensWithItsRecordButNotByItself) {
    Player("Ann", 1);
    Laps(4);
    Gather({OpenRow(1, 15, "MainUI,piggyBtn", "Piggybank", 2, 2)});
    EXPECT_FALSE(Open().GetVisible(15));
    EXPECT_FALSE(Button("piggyBtn")->visible());

    // An empty record is enough: four laps of two already met the rule, and only the record was
    // awaited. Its arrival shows the button without opening the window, so nothing is remembered
    // until the next GatherData.
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto&) {}));
    EXPECT_TRUE(Open().GetVisible(15));
    EXPECT_TRUE(Button("piggyBtn")->visible());
    EXPECT_FALSE(Open().IsRemembered(15));
    EXPECT_EQ(Stored(1), "");

    Open().GatherData();  // the next full evaluation opens it by itself
    EXPECT_TRUE(Open().IsRemembered(15));
}

TEST_F(OpenManagerTest, TheConsoleShowsEveryFeatureAndOpensTheirWindowsInTableOrder) {
    Player("Ann", 1);
    Server();
    GuideManager::Instance().cfgData = Step(1);
    // None of the four conditions is met, so the buttons below start hidden. Key 4 names no window
    // and is therefore absent from the stored list, which follows the row order 13, 12, 1 and not
    // the order of the keys.
    Gather({
        OpenRow(1, 13, "MainUI,list,inCBtn", "ClockIn2", 2, 50),
        OpenRow(2, 4, "MainUI,signBtn", "", 1, 99),
        OpenRow(3, 12, "MainUI,list,lotteryBtn", "PhonePuzzles2", 3, 50),
        OpenRow(4, 1, "MainUI,aimBtn", "SevenDaySign", 2, 50),
    });
    for (const char* path : {"list,inCBtn", "signBtn", "list,lotteryBtn", "aimBtn"}) {
        EXPECT_FALSE(Button(path)->visible()) << path;
    }
    // The slot is set before the event because isCMD follows it when the event arrives: 1 with the
    // number 7 turns it on, and 0 with the number 2 turns it off further down.
    CMDComponent::Instance().Data[2] = 1;
    EventManager::Instance().TriggerEvent(EventEnum::OnCmdCall, 7);

    EXPECT_TRUE(Open().isCMD);
    for (const char* path : {"list,inCBtn", "signBtn", "list,lotteryBtn", "aimBtn"}) {
        EXPECT_TRUE(Button(path)->visible()) << path;
    }
    EXPECT_TRUE(Open().GetVisible(77));
    EXPECT_EQ(Stored(1), ",13,12,1");
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ORDER_CS_PUZZLE_PROTO>()));

    CMDComponent::Instance().Data[2] = 0;
    EventManager::Instance().TriggerEvent(EventEnum::OnCmdCall, 2);
    EXPECT_FALSE(Open().isCMD);
    EXPECT_FALSE(Button("signBtn")->visible());
    EXPECT_FALSE(Open().GetVisible(77));
}

TEST_F(OpenManagerTest, RememberedFeaturesBelongToOnePlayer) {
    StoreByName("Ann", ",1,13");  // as an earlier client kept them: read once, then by id
    Player("Ann", 1);
    Gather({OpenRow(1, 1, "MainUI,signBtn", "SevenDaySign", 2, 0),
            OpenRow(2, 13, "MainUI,list,inCBtn", "ClockIn2", 2, 0),
            OpenRow(3, 2, "MainUI,aimBtn", "SevenDaytarget", 2, 0)});
    EXPECT_TRUE(Open().GetVisible(1));
    EXPECT_EQ(Stored(1), ",1,13,2");  // only key 2 opened by itself
    EXPECT_FALSE(platform::settings::StoredSettings::Instance().HasKey("AnnShowIds"));

    Player("Bob", 2);  // another player on the same phone starts with nothing remembered
    EXPECT_FALSE(Open().IsRemembered(1));
    Open().GatherData();
    // Both texts are the same for different reasons: Bob's comes from opening all three windows in
    // row order, Ann's from her carried-over list with 2 added.
    EXPECT_EQ(Stored(2), ",1,13,2");
    EXPECT_EQ(Stored(1), ",1,13,2");
}

TEST_F(OpenManagerTest, AServerChosenNameOfAnyLengthLeavesRoomForTheOtherSettings) {
    // Two names of 5 MiB: keyed by name, the second save would pass the file's bound.
    auto& settings = platform::settings::StoredSettings::Instance();
    int id = 1;
    for (char c : {'a', 'b'}) {
        Player(std::string(5 * 1024 * 1024, c), id++);
        Gather({OpenRow(1, 1, "MainUI,signBtn", "SevenDaySign", 2, 0)});
        EXPECT_TRUE(Open().IsRemembered(1));
    }
    EXPECT_EQ(Stored(1), ",1");
    EXPECT_EQ(Stored(2), ",1");
    EXPECT_TRUE(settings.SetString("Address-s201", "payout account"));
    platform::settings::StoredSettings reread(settings.file());
    EXPECT_EQ(reread.GetString("Address-s201"), "payout account");
    EXPECT_EQ(reread.GetString(IdKey(2)), ",1") << "remembered on the next run";
    EXPECT_LT(std::filesystem::file_size(settings.file()), 4096u);
}

TEST_F(OpenManagerTest, InReviewModeNothingOpensByItselfAndNothingIsStored) {
    Player("Ann", 1);
    // Gather is not used because it loads the tables and evaluates in one go, leaving no place to
    // set the review flag in between.
    openRows = {OpenRow(1, 1, "MainUI,signBtn", "SevenDaySign", 2, 0)};
    LoadTables();  // the tables were loaded before the review flag came
    GameManager::Instance().serverType = 1;
    ShowMain();
    Open().GatherData();
    EXPECT_TRUE(Open().GetVisible(1));
    EXPECT_FALSE(Open().IsRemembered(1));
    EXPECT_FALSE(HasStored(1));

    GameManager::Instance().serverType = 0;  // the first run outside review mode
    Open().GatherData();
    EXPECT_EQ(Stored(1), ",1");
}

TEST_F(OpenManagerTest, AFeatureWithoutItsHudElementIsStillAnswered) {
    platform::LogCapture log;
    // Three ways to miss an element: an unknown child, an unknown window and a child of the wrong
    // type. The capture stands before this call because the messages are logged during the
    // gathering. A threshold of 0 opens all three rules, so the answers do not depend on the
    // element.
    Gather({OpenRow(1, 3, "MainUI,noSuchBtn", "", 2, 0), OpenRow(2, 4, "Gone,btn", "", 2, 0),
            OpenRow(3, 5, "MainUI,title", "", 2, 0)});
    EXPECT_TRUE(log.Contains("noSuchBtn not exist!"));
    EXPECT_TRUE(log.Contains("Gone不存在!"));
    EXPECT_TRUE(log.Contains("is not a component"));
    EXPECT_EQ(Open().objDict.at(3), nullptr);
    EXPECT_EQ(Open().objDict.at(5), nullptr);
    EXPECT_TRUE(Open().GetVisible(3));
    EXPECT_TRUE(Open().GetVisible(4));
    EXPECT_FALSE(Open().GetVisible(6));  // no row names it
}

TEST_F(OpenManagerTest, DisposeRemovesExactlyItsOwnListeners) {
    int others = 0;
    EventManager::Instance().AddEventListener(
        EventEnum::OnNextTurn, platform::Delegate<void()>::Lambda([&] { ++others; }));
    Gather({OpenRow(1, 4, "MainUI,signBtn", "", 2, 1)});
    Open().Dispose();

    // Lap 1 meets the rule, so a listener left behind would open key 4 on these events. The
    // outside listener must still count one lap event.
    Laps(1);
    Fire(EventEnum::OnNextTurn);
    Fire(EventEnum::OnGuideStep);
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto&) {}));
    EXPECT_FALSE(Open().GetVisible(4));
    EXPECT_EQ(others, 1);
    const auto& table = EventManager::Instance().EventDic();
    // OnNextTurn is left out because the test's own listener is still on it. A name with no entry
    // and one with an empty list both count as removed.
    for (const char* name : {"OnGuideStep", "OnCmdCall", "OnUpdatePlayer"}) {
        EXPECT_TRUE(!table.contains(name) || table.at(name).empty()) << name;
    }
}

}  // namespace
}  // namespace diceboard::activitytest
