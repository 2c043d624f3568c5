// The building record: the server's records, the local reform step, the reset after a
// level-up and the repair, the events and toasts they give, and the open level-up
// window's matte behind the gold offer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWorld.h"
#include "windows/common/UIBox.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests send a server message with Send and then read its effects in three places: the manager's
// Data, the event names from TakeEvents and the texts from Toasts. TakeEvents lists just the
// events passed to Record beforehand, so Record has to come before the message whose event is
// wanted.
class BuildManagerTest : public MainWorld {
  protected:
    // Goes through the manager at each call, so a check made after Init() reads the Data the
    // manager holds by then.
    static BuildData& Data() { return *BuildManager::Instance().Data; }
    // Returns the message object that was delivered, which lets a test check that this same object
    // was stored. Status 1 marks a damaged building, 0 a sound one.
    static std::shared_ptr<BUILD_SC_PROTO> Building(int remould, int remouldAll, int shields,
                                                    int status = 0) {
        return Send<BUILD_SC_PROTO>([&](BUILD_SC_PROTO& m) {
            m.set_build_level(2);
            m.set_remould(remould);
            m.set_remould_all(remouldAll);
            m.set_shield_num(shields);
            m.set_status(status);
        });
    }
    // T occurs in no parameter, so callers have to name the message type. Code 0 means done; the
    // other codes used here are refusals.
    template <class T>
    static void Answer(int errCode) {
        Send<T>([&](T& m) { m.set_errCode(errCode); });
    }
};

TEST_F(BuildManagerTest, TheBuildingRecordIsStoredAndAnnounced) {
    Record(EventEnum::OnBuildState);
    Record(EventEnum::OnAddShield);
    auto record = Building(1, 4, 2);
    EXPECT_EQ(Data().BaseInfo, record);
    // OnAddShield is recorded too, so its absence from this exact list shows that two shields in a
    // record are not announced by themselves.
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBuildState"));
}

// Both cases start from the record 2 and 5 that the test sends; the seen values are what a
// listener reads while the event runs.
struct ReformCase {
    int errCode;
    int remouldSeen;
    int remouldAllSeen;
};

class BuildReformTest : public BuildManagerTest,
                        public ::testing::WithParamInterface<ReformCase> {};

TEST_P(BuildReformTest, AReformStepsTheRecordBeforeItsEventAndAlwaysToasts) {
    const ReformCase c = GetParam();
    Building(2, 5, 0);
    // No case expects -1, so a listener that is never called fails the test instead of passing on
    // leftover values.
    int remould = -1;
    int remouldAll = -1;
    EventManager::Instance().AddEventListener(EventEnum::OnBuildReform,
                                              platform::Delegate<void()>::Lambda([&] {
                                                  // Reading inside the listener is what pins the
                                                  // order: were the record stepped after the event,
                                                  // code 0 would give 2 and 5 here, not 3 and 6.
                                                  remould = Data().BaseInfo->remould();
                                                  remouldAll = Data().BaseInfo->remould_all();
                                              }));
    Answer<BUILD_SC_REFORM_PROTO>(c.errCode);
    EXPECT_EQ(remould, c.remouldSeen);
    EXPECT_EQ(remouldAll, c.remouldAllSeen);
    EXPECT_THAT(Toasts(), ElementsAre("Building rebuilt!"));
}

INSTANTIATE_TEST_SUITE_P(Codes, BuildReformTest,
                         ::testing::Values(ReformCase{0, 3, 6},    // done: one step more
                                           ReformCase{4, 2, 5}));  // refused: as it was

TEST_F(BuildManagerTest, AReformBeforeAnyRecordStillToastsAndAnnounces) {
    Record(EventEnum::OnBuildReform);
    platform::LogCapture log;
    Answer<BUILD_SC_REFORM_PROTO>(0);
    // With nothing to step, the answer must not create a record of its own; the event and the
    // toast still follow.
    EXPECT_EQ(Data().BaseInfo, nullptr);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBuildReform"));
    EXPECT_THAT(Toasts(), ElementsAre("Building rebuilt!"));
}

TEST_F(BuildManagerTest, ALevelUpResetsTheReformStepsAfterItsToast) {
    Building(3, 9, 1);
    std::vector<std::string> toastsAtEvent;
    int remould = -1;
    EventManager::Instance().AddEventListener(EventEnum::OnBuildUpRefersh,
                                              platform::Delegate<void()>::Lambda([&] {
                                                  // The toasts are copied during the event, so a toast
                                                  // shown after it would leave this list empty. The
                                                  // step count is read at the same moment and must
                                                  // already be 0.
                                                  toastsAtEvent = Toasts();
                                                  remould = Data().BaseInfo->remould();
                                              }));
    auto result = Send<BUILD_SC_UP_RESULT_PROTO>([](auto& m) { m.set_diff_money_base(50); });
    EXPECT_EQ(remould, 0);
    EXPECT_THAT(toastsAtEvent, ElementsAre("Building upgraded!"));
    EXPECT_EQ(Data().buildUpData, result);
    // Only the current steps go back to 0; the running total of 9 survives the level-up.
    EXPECT_EQ(Data().BaseInfo->remould_all(), 9);
}

TEST_F(BuildManagerTest, APrivilegeShieldIsAnnouncedByTheNextRecordOnly) {
    Record(EventEnum::OnAddShield);
    // The flag is armed by hand. The first record uses it up, so the second, with the same two
    // shields, announces nothing more.
    Data().isTrigger = true;
    Building(0, 0, 2);
    Building(0, 0, 2);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnAddShield"));
    EXPECT_FALSE(Data().isTrigger);
}

TEST_F(BuildManagerTest, ARepairClearsTheDamageAnnouncesItAndClosesTheLevelUpWindow) {
    Building(0, 0, 0, 1);
    auto window = UIBox::Instance();  // stands in for the level-up window
    BuildManager::Instance().openGoldUI = window;
    // Recorded after the damaged record went in, so the single event expected below can only be
    // the repair's.
    Record(EventEnum::OnBuildState);
    Answer<BUILD_SC_REPAIR_PROTO>(0);
    EXPECT_EQ(Data().BaseInfo->status(), 0);
    EXPECT_EQ(PanelManager::Instance().GetFUI("Box"), nullptr);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBuildState"));
    EXPECT_THAT(Toasts(), ElementsAre("Building repaired!"));
}

TEST_F(BuildManagerTest, ARepairWithTheWindowClosedStillRepairsAndARefusedOneOnlyLogs) {
    Building(0, 0, 0, 1);
    Record(EventEnum::OnBuildState);
    // The capture has to be in place before the refused answer, whose message name and code are
    // looked for in the log.
    platform::LogCapture log;
    Answer<BUILD_SC_REPAIR_PROTO>(3);
    EXPECT_TRUE(log.Contains("BUILD_SC_REPAIR_PROTO 3"));
    EXPECT_EQ(Data().BaseInfo->status(), 1);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(Toasts(), IsEmpty());

    // This test puts no window in openGoldUI, so the repair has to work with nothing to close.
    Answer<BUILD_SC_REPAIR_PROTO>(0);
    EXPECT_EQ(Data().BaseInfo->status(), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnBuildState"));
    EXPECT_THAT(Toasts(), ElementsAre("Building repaired!"));
}

TEST_F(BuildManagerTest, TheExchangeToastsItsCostOnlyWhenDoneAndTheGoldAnswersAlwaysAnnounce) {
    Record(EventEnum::OnBuildGetRedCall);
    Record(EventEnum::OnBuildFreeGoldCall);
    Answer<BUILD_SC_CHANGE_GOLD_PROTO>(2);
    EXPECT_THAT(Toasts(), IsEmpty());
    Answer<BUILD_SC_CHANGE_GOLD_PROTO>(0);
    EXPECT_THAT(Toasts(), ElementsAre("Diamonds-10000"));
    Answer<BUILD_SC_FREE_GOLD_PROTO>(7);
    // The exchange announces itself for code 2 and again for code 0, the free gold once for code
    // 7: three events, although just one toast was shown.
    EXPECT_THAT(TakeEvents(),
                ElementsAre("OnBuildGetRedCall", "OnBuildGetRedCall", "OnBuildFreeGoldCall"));
}

TEST_F(BuildManagerTest, EveryGoldOfferIsStoredAndPutsTheLevelUpWindowsMatteBehindIt) {
    Record(EventEnum::OnGetGold);
    auto window = UIBox::Instance();
    BuildManager::Instance().openGoldUI = window;
    auto matte = std::dynamic_pointer_cast<MaskComponent>(window->maskNode);
    // Fatal on purpose: the next checks go through this pointer, and the cast gives null if the
    // mask is of another type.
    ASSERT_NE(matte, nullptr);
    ASSERT_EQ(matte->ctrl->selectedIndex(), 0);
    auto first = Send<BUILD_SC_GOLD_GET_PROTO>([](auto& m) { m.set_free_gold(100); });
    EXPECT_EQ(matte->ctrl->selectedIndex(), 1);
    EXPECT_EQ(Data().GetGoldInfo, first);
    // Without a level-up window there is no matte to switch, yet the second offer must still
    // replace the first and be announced.
    BuildManager::Instance().openGoldUI = nullptr;
    auto second = Send<BUILD_SC_GOLD_GET_PROTO>([](auto& m) { m.set_free_gold(200); });
    EXPECT_EQ(Data().GetGoldInfo, second);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnGetGold", "OnGetGold"));
}

TEST_F(BuildManagerTest, TheGoldBalanceComesFromTheBuildingsGoldMessage) {
    std::vector<std::pair<int, int>> tips;
    EventManager::Instance().AddEventListener(
        EventEnum::OnAddMoneyTips, platform::Delegate<void(int, int)>::Lambda(
                                       [&](int kind, int n) { tips.emplace_back(kind, n); }));
    Send<BUILD_SC_GOLD_INFO_PROTO>([](auto& m) {
        m.set_gold(5000);
        m.set_add_gold(-1);
    });
    EXPECT_EQ(PlayerManager::Instance().Data->gold, 5000);
    // The balance is taken from gold alone; an added amount of -1 gives no tip, whereas 300 below
    // gives the pair 1 and 300.
    EXPECT_THAT(tips, IsEmpty());
    Send<BUILD_SC_GOLD_INFO_PROTO>([](auto& m) {
        m.set_gold(5300);
        m.set_add_gold(300);
    });
    EXPECT_EQ(PlayerManager::Instance().Data->gold, 5300);
    EXPECT_THAT(tips, ElementsAre(std::pair{1, 300}));
}

TEST_F(BuildManagerTest, EveryRunStartsWithoutRecords) {
    Building(1, 1, 1);
    Send<BUILD_SC_REPAIR_INFO_PROTO>([](auto& m) { m.set_repair_gold(9); });
    Send<BUILD_SC_UP_INFO_PROTO>([](auto& m) { m.set_up_remould(4); });
    // Shows that there are records to lose; without this the null checks after Init() could pass
    // for no reason.
    ASSERT_EQ(Data().SafeInfo->up_remould(), 4);
    ASSERT_EQ(Data().RepairInfo->repair_gold(), 9);
    EventManager::Instance().Dispose();
    BuildManager::Instance().Init();
    EXPECT_EQ(Data().BaseInfo, nullptr);
    EXPECT_EQ(Data().SafeInfo, nullptr);
    EXPECT_EQ(Data().RepairInfo, nullptr);
    // A record sent after the restart must be stored again, so Init() has to leave the manager
    // receiving messages and not merely emptied.
    Building(2, 2, 2);
    EXPECT_EQ(Data().BaseInfo->shield_num(), 2);
}

}  // namespace
}  // namespace diceboard::gametest
