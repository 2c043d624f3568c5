#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/Log.h"

namespace diceboard::platform::analytics {
namespace {

using Json = nlohmann::ordered_json;

class AnalyticsClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (std::string("analytics-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        client = std::make_unique<AnalyticsClient>(dir / "data" / "analytics.jsonl",
                                                   [this] { return now; });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<Json> Records() const {
        std::vector<Json> out;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(Json::parse(line));  // every line is one object
        }
        return out;
    }

    std::filesystem::path dir;
    std::int64_t now = 1000;
    std::unique_ptr<AnalyticsClient> client;
};

TEST_F(AnalyticsClientTest, RecordsMadeBeforeStartFollowTheSessionLine) {
    client->CustomEvent("Version_GetServerConfig", {});
    EXPECT_TRUE(Records().empty());
    now = 2000;
    client->Start("0123456789ABCDEF0123456789ABCDEF", "GooglePlay_dice_board");
    client->CustomEvent("Login_ServerRet", {{"time", std::string("1.5")}, {"n", std::int64_t{3}}});
    client->Stop();

    auto records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["type"], "session_start");
    EXPECT_EQ(records[0]["channel"], "GooglePlay_dice_board");
    EXPECT_EQ(records[0].dump().find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(records[1]["name"], "Version_GetServerConfig");
    EXPECT_EQ(records[1]["time"], 1000);
    EXPECT_EQ(records[2]["time"], 2000);
    // Parameters keep the order they were given in.
    EXPECT_EQ(records[2]["params"].dump(), R"({"time":"1.5","n":3})");
    EXPECT_EQ(records[3]["type"], "session_end");
}

TEST_F(AnalyticsClientTest, RecordsMissionsAccountAndCurrency) {
    client->Start("", "c");
    client->MissionBegin("m");
    client->MissionFailed("m", "why");
    auto account = client->CreateAccount("KQZabc");
    account->SetAccountType(AccountType::Registered);
    account->SetLevel(7);
    client->ChargeRequest("video_1_2", "视频广告3", 1, "CNY", 1, "video");
    client->ChargeSuccess("video_1_2");

    auto records = Records();
    ASSERT_EQ(records.size(), 8u);
    std::vector<std::string> types;
    for (auto& r : records) {
        types.push_back(r["type"]);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"session_start", "mission_begin", "mission_failed",
                                               "account_create", "account_type", "account_level",
                                               "charge_request", "charge_success"}));
    EXPECT_EQ(records[2]["cause"], "why");
    EXPECT_EQ(records[4]["account_type"], "registered");
    EXPECT_EQ(records[5]["profile_id"], "KQZabc");
    EXPECT_EQ(records[5]["level"], 7);
    EXPECT_EQ(records[6]["iap_id"], "视频广告3");
    EXPECT_EQ(records[6]["currency_type"], "CNY");
}

TEST_F(AnalyticsClientTest, BrokenUtf8IsWrittenNotRefused) {
    client->Start("", "c");
    client->CustomEvent(std::string("bad\xff"), {});
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["type"], "event");
}

TEST_F(AnalyticsClientTest, UnwritableFileKeepsRecordsWithoutFailing) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data") << "a file where the folder should be";
    LogCapture log;
    client->Start("", "c");
    client->CustomEvent("e", {});
    client->CustomEvent("f", {});
    EXPECT_TRUE(client->isStarted());
    EXPECT_EQ(log.Count("cannot write"), 1);  // said once, not per record
}

}  // namespace
}  // namespace diceboard::platform::analytics
