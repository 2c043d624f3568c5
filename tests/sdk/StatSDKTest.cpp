/*
 * Checks StatSDK through its two outputs: log lines that start with "[Stat]" and the JSON records
 * written to analytics.jsonl in the test's folder. Log lines appear as soon as a method is called,
 * while records wait until the service starts on the first frame, so tests call Run before they
 * read the file. The base fixture drops the singleton around each test, and the settings are in
 * place before a test asks for a new one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "sdk/SdkWorld.h"

namespace diceboard {
namespace {

class StatSDKTest : public testing::SdkWorld {
  protected:
    // No recording transport: these tests look at the log and the analytics file, not at plug-in
    // calls.
    StatSDKTest() : SdkWorld(false) {}

    void SetUp() override {
        // Has to come first, because it creates the folder that the settings below use in their
        // path.
        SdkWorld::SetUp();
        StatSDK::SetSettings(
            {"0123456789ABCDEF0123456789ABCDEF", "com.bramil.dice.board", dir / "analytics.jsonl"});
    }

    std::vector<nlohmann::json> Records() {
        return ::diceboard::testing::ReadAnalyticsRecords(dir / "analytics.jsonl");
    }

    std::vector<std::string> StatLines(const platform::LogCapture& log) {
        std::vector<std::string> out;
        for (auto& l : log.Lines()) {
            // Other code may log during a test as well; keeping only the tagged lines lets the
            // tests compare the complete list.
            if (l.text.starts_with("[Stat]")) {
                out.push_back(l.text);
            }
        }
        return out;
    }
};

TEST(StatSDKChannelTest, ChannelComesFromThePackageId) {
    // The first two parts of this id are dropped, while org.example.dice below keeps all of its
    // parts. Dots turn into underscores in both.
    EXPECT_EQ(StatSDK::Channel("com.bramil.dice.board"), "GooglePlay_dice_board");
    EXPECT_EQ(StatSDK::Channel("org.example.dice"), "GooglePlay_org_example_dice");
    EXPECT_EQ(StatSDK::Channel("diceboard"), "GooglePlay_diceboard");
}

TEST(StatSDKChannelTest, AppKeyIs32UpperCaseHexDigits) {
    EXPECT_TRUE(StatSDK::IsValidAppKey("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_FALSE(StatSDK::IsValidAppKey("0123456789abcdef0123456789abcdef"));
    // One digit short: 31 instead of 32.
    EXPECT_FALSE(StatSDK::IsValidAppKey("0123456789ABCDEF0123456789ABCDE"));
    EXPECT_FALSE(StatSDK::IsValidAppKey(""));
}

TEST_F(StatSDKTest, EventLinesCarryTheLocalTimeAndTheirBlanks) {
    clock->SetUtcOffset(std::chrono::hours(2));
    // 61.5 seconds from the clock's start with an offset of two hours gives 02:01:01, so the half
    // second is dropped and not rounded up.
    clock->AdvanceSeconds(61.5);
    platform::LogCapture log;
    StatSDK::Instance().Event("Login_Enter");
    StatSDK::Instance().Event("Login_ServerRet", {{"time", "1.5"}});
    // An event without parameters has two blanks after "Event:" and one with parameters has a
    // single blank; the comparison is exact and depends on that.
    EXPECT_EQ(StatLines(log),
              (std::vector<std::string>{"[Stat][02:01:01] Event:  Login_Enter",
                                        "[Stat][02:01:01] Event: Login_ServerRet"}));
}

TEST_F(StatSDKTest, ServiceStartsOnTheFirstFrameAndEventsWaitForIt) {
    auto& stat = StatSDK::Instance();
    stat.Event("Version_GetServerConfig");
    // No frame has run yet, so the service is not started and the event is held back without a
    // record.
    EXPECT_FALSE(stat.client().isStarted());
    EXPECT_TRUE(Records().empty());
    Run(1.0 / 60);
    stat.Event("GetSevKeyBack", {{"time", "0.3"}, {"b", "x"}});
    auto records = Records();
    // The frame wrote the session start and then the held event. The event sent after it makes the
    // third record, with nothing lost or swapped.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["type"], "session_start");
    EXPECT_EQ(records[0]["channel"], "GooglePlay_dice_board");
    EXPECT_EQ(records[1]["name"], "Version_GetServerConfig");
    EXPECT_EQ(records[2]["params"]["time"], "0.3");

    // Kept across scene loads; its end stops the service.
    auto node = stat.node();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->scene(), platform::scene::SceneManager::Instance().persistentScene());
    node->Destroy();
    EXPECT_EQ(Records().back()["type"], "session_end");
}

TEST_F(StatSDKTest, LevelNeedsAProfileAndASecondProfileReplacesTheFirst) {
    auto& stat = StatSDK::Instance();
    platform::LogCapture log;
    // Without a profile both calls do nothing: they log no line and do not create an entry.
    stat.SetLevel("KQZ1", 3);
    stat.SetProfileName("KQZ1", "Ana");
    EXPECT_TRUE(StatLines(log).empty());
    EXPECT_TRUE(stat._profiles.empty());

    stat.SetProfile("KQZ1");
    auto first = stat._profiles.at("KQZ1");
    EXPECT_EQ(first->accountType(), platform::analytics::AccountType::Registered);
    stat.SetLevel("KQZ1", 3);
    stat.SetProfile("KQZ1");
    // The second call puts a new object under the same id, and the level starts again at 0 instead
    // of keeping the 3.
    EXPECT_NE(stat._profiles.at("KQZ1"), first);
    EXPECT_EQ(stat._profiles.at("KQZ1")->level(), 0);
    const std::string key = StatSDK::ProfileKey("KQZ1");
    EXPECT_EQ(StatLines(log),
              (std::vector<std::string>{"[Stat] SetProfile: " + key, "[Stat] SetLevel: 3",
                                        "[Stat] SetProfile: " + key}));
}

TEST_F(StatSDKTest, AProfileIsRecordedAndLoggedUnderAKeyThatDoesNotHoldTheAccountId) {
    const std::string secret = "KQZ0123456789abcdef0123456789abcdef";
    auto& stat = StatSDK::Instance();
    platform::LogCapture log;
    stat.SetProfile(secret);
    stat.SetLevel(secret, 4);
    Run(1.0 / 60);
    const std::string key = StatSDK::ProfileKey(secret);
    EXPECT_EQ(key, StatSDK::ProfileKey(secret)) << "the same account, the same key";
    // The two ids differ only in their last digit and must still give different keys.
    EXPECT_NE(key, StatSDK::ProfileKey("KQZ0123456789abcdef0123456789abcdee"));
    EXPECT_EQ(key.find("0123456789abcdef"), std::string::npos) << key;
    // In memory the profiles are still looked up by the account id itself; only the log and the
    // file use the derived key.
    EXPECT_EQ(stat._profiles.at(secret)->level(), 4);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
    std::ifstream in(dir / "analytics.jsonl");
    // Searches the raw text of the file, so the id would be found in any field and not just in
    // profile_id.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find(secret), std::string::npos) << all;
    int accounts = 0;
    for (const auto& record : Records()) {
        if (record.contains("profile_id")) {
            EXPECT_EQ(record["profile_id"], key);
            ++accounts;
        }
    }
    EXPECT_EQ(accounts, 3) << "created, registered, its level";
}

TEST_F(StatSDKTest, OtherRecordsLogTheirLines) {
    auto& stat = StatSDK::Instance();
    platform::LogCapture log;
    stat.OnMissionBegin("m");
    stat.OnMissionCompleted("m");
    stat.OnMissionFailed("m", "cause");
    stat.SetProfile("p");
    stat.SetProfileName("p", "Ana");
    stat.OnReward(1, "video");
    stat.OnPurchase("dice", 2, 1.5);
    stat.OnUse("dice", 1);
    stat.OnChargeRequest("video_7_1700000000", "视频广告3", 1, "CNY", 1, "video_ad");
    stat.OnChargeSuccess("video_7_1700000000");
    // The failed mission's line leaves out its cause, and SetProfileName logs the name without the
    // key.
    EXPECT_EQ(
        StatLines(log),
        (std::vector<std::string>{
            "[Stat] OnMissionBegin: m", "[Stat] OnMissionCompleted: m", "[Stat] OnMissionFailed: m",
            "[Stat] SetProfile: " + StatSDK::ProfileKey("p"), "[Stat] SetProfileName: Ana",
            "[Stat] OnReward: 1, Reason: video", "[Stat] OnPurchase: dice, Num: 2, Price: 1.5",
            "[Stat] OnUse: dice, Num: 1", "[Stat] OnChargeRequest: video_7_1700000000, currency: 1",
            "[Stat] OnChargeSuccess: video_7_1700000000"}));
    // All the calls above were made before the first frame. One frame has to write them out in
    // order, which puts the record of the last call at the end.
    Run(1.0 / 60);
    auto records = Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["type"], "charge_success");
}

}  // namespace
}  // namespace diceboard
