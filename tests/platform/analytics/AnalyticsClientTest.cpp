/*
 * Checks the analytics client by reading back the JSON lines it writes into a temporary folder.
 * Each test gets a client whose clock is the plain number now, starts it, makes records and parses
 * the file, where records stand in the order they were made. Records made before Start, or while
 * the file cannot be written, wait in memory and follow later. File size and queue length are
 * bounded, and the last two tests go past those bounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/core/Log.h"

namespace diceboard::platform::analytics {
namespace {

using Json = nlohmann::ordered_json;

class AnalyticsClientTest : public ::testing::Test {
  protected:
    // The folder carries the test's name so that tests do not share one, and leftovers of an
    // interrupted run are removed first. The data folder inside is left for the client to make.
    // The clock reads now at each call, so a test moves time by assigning to it.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (std::string("analytics-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        client = std::make_unique<AnalyticsClient>(dir / "data" / "analytics.jsonl",
                                                   [this] { return now; });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A file that does not exist gives an empty list, while a line that is not valid JSON throws
    // and fails the test. The ordered JSON type keeps keys as written, which the check on
    // parameter order needs.
    std::vector<Json> Records(const char* name = "analytics.jsonl") const {
        std::vector<Json> out;
        std::ifstream in(dir / "data" / name);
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
    // Before Start nothing may be on disk; the record is only held.
    EXPECT_TRUE(Records().empty());
    now = 2000;
    client->Start("0123456789ABCDEF0123456789ABCDEF", "GooglePlay_dice_board");
    client->CustomEvent("Login_ServerRet", {{"time", std::string("1.5")}, {"n", std::int64_t{3}}});
    client->Stop();

    auto records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["type"], "session_start");
    EXPECT_EQ(records[0]["channel"], "GooglePlay_dice_board");
    // The first argument of Start must not turn up in the file.
    EXPECT_EQ(records[0].dump().find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(records[1]["name"], "Version_GetServerConfig");
    // The time is that of the event, 1000, and not that of the write, when the clock already stood
    // at 2000.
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

    // Read without a Stop: each record is in the file as soon as its call returns, and no
    // session_end is among the eight.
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
    // The account object remembers the id it was created with and puts it on its later records.
    EXPECT_EQ(records[5]["profile_id"], "KQZabc");
    EXPECT_EQ(records[5]["level"], 7);
    // The product name is the second argument; the first is the order id, which ChargeSuccess
    // repeats to refer to the same purchase.
    EXPECT_EQ(records[6]["iap_id"], "视频广告3");
    EXPECT_EQ(records[6]["currency_type"], "CNY");
}

TEST_F(AnalyticsClientTest, BrokenUtf8IsWrittenNotRefused) {
    client->Start("", "c");
    // The byte 0xff cannot occur in UTF-8, and the JSON library's dump throws on such text by
    // default. The client has to write the record in a form that still parses.
    client->CustomEvent(std::string("bad\xff"), {});
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["type"], "event");
}

TEST_F(AnalyticsClientTest, UnwritableFileKeepsRecordsWithoutFailing) {
    std::filesystem::create_directories(dir);
    // A plain file in the folder's place blocks the write for every user. Permission bits would
    // not do, since root passes them.
    std::ofstream(dir / "data") << "a file where the folder should be";
    LogCapture log;
    client->Start("", "c");
    client->CustomEvent("e", {});
    client->CustomEvent("f", {});
    EXPECT_TRUE(client->isStarted());
    EXPECT_EQ(log.Count("cannot write"), 1);  // said once, not per record
}

TEST_F(AnalyticsClientTest, TheRecordFileIsOwnerOnlyAndNeverWrittenThroughALink) {
    const std::filesystem::path file = dir / "data" / "analytics.jsonl";
    // Uses lstat so that a link would be seen as itself and not as its target. Only the permission
    // bits are kept, and a missing file gives 0.
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    ::umask(022);
    client->Start("", "c");
    // Under the umask set above, a file created in the usual way would be 0644, so 0600 must come
    // from the client.
    EXPECT_EQ(mode(file), 0600u) << "created owner-only";

    // A file left readable by others is made owner-only by the next client.
    client.reset();
    ::chmod(file.c_str(), 0644);
    client = std::make_unique<AnalyticsClient>(file, [this] { return now; });
    client->Start("", "c");
    EXPECT_EQ(mode(file), 0600u);
    // One session_start from each client: the second appended to the existing file, and destroying
    // the first without Stop wrote no session_end.
    EXPECT_EQ(Records().size(), 2u);

    // A link planted under its name is not followed: the user's file stays as it was.
    client.reset();
    std::filesystem::remove(file);
    const std::filesystem::path victim = dir / "victim";
    std::ofstream(victim) << "the user's own file\n";
    ::chmod(victim.c_str(), 0644);
    // The target is writable for this user, so only the refusal to follow the link keeps the
    // records out of it.
    std::filesystem::create_symlink(victim, file);
    client = std::make_unique<AnalyticsClient>(file, [this] { return now; });
    LogCapture log;
    client->Start("", "c");
    client->CustomEvent("e", {});
    EXPECT_TRUE(log.Contains("cannot write " + file.string()));
    std::ifstream in(victim);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "the user's own file\n");
    // Tightening the mode must not reach through the link either.
    EXPECT_EQ(mode(victim), 0644u);
}

TEST_F(AnalyticsClientTest, TheRecordFileIsRotatedAtItsBound) {
    client->Start("", "c");
    const std::string big(64 * 1024, 'x');
    // Enough records for the padding alone to pass the bound by several records. A bound of 1 MiB,
    // for example, would give 16 + 8 = 24 records of 64 KiB each.
    const std::size_t count = AnalyticsRecorder::kMaxFileBytes / big.size() + 8;
    for (std::size_t i = 0; i < count; ++i) {
        client->CustomEvent("e", {{"i", static_cast<std::int64_t>(i)}, {"pad", big}});
    }
    const auto file = dir / "data" / "analytics.jsonl";
    const auto full = dir / "data" / "analytics.jsonl.1";
    ASSERT_TRUE(std::filesystem::exists(full));
    EXPECT_LE(std::filesystem::file_size(full), AnalyticsRecorder::kMaxFileBytes);
    EXPECT_LE(std::filesystem::file_size(file), AnalyticsRecorder::kMaxFileBytes);
    // Nothing lost at the turn: the full file, then the current one, hold every record.
    auto older = Records("analytics.jsonl.1");
    auto newer = Records();
    ASSERT_FALSE(newer.empty());
    // The one extra record is the session_start line.
    EXPECT_EQ(older.size() + newer.size(), count + 1);
    EXPECT_EQ(older.front()["type"], "session_start");
    EXPECT_EQ(newer.back()["params"]["i"], count - 1);
    // The numbers run on across the two files, so no record was lost or written twice at the turn.
    EXPECT_EQ(newer.front()["params"]["i"], older.back()["params"]["i"].get<std::size_t>() + 1);
}

TEST_F(AnalyticsClientTest, UnwrittenRecordsWaitInABoundedQueueAndAreWrittenWhenTheFileIsBack) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "data") << "a file where the folder should be";
    LogCapture log;
    client->Start("", "c");
    // Fifty more events than the queue can hold, besides the session line that went in first.
    const std::size_t count = AnalyticsRecorder::kMaxPending + 50;
    for (std::size_t i = 0; i < count; ++i) {
        client->CustomEvent("e", {{"i", static_cast<std::int64_t>(i)}});
    }
    EXPECT_EQ(log.Count("cannot write"), 1);
    std::filesystem::remove(dir / "data");  // the folder can be made again
    // There is no timer to wait for: the next record makes the client try the file again and write
    // out the queue.
    client->CustomEvent("e", {{"i", static_cast<std::int64_t>(count)}});
    auto records = Records();
    // The newest records, as many as the queue holds; the oldest were dropped, and said so.
    ASSERT_EQ(records.size(), AnalyticsRecorder::kMaxPending);
    // Events 0 to count were made and the last kMaxPending are kept. With count at kMaxPending +
    // 50 the first one kept is number 51, and the session line, being the oldest, went too.
    EXPECT_EQ(records.front()["params"]["i"], count + 1 - AnalyticsRecorder::kMaxPending);
    EXPECT_EQ(records.back()["params"]["i"], count);
    EXPECT_TRUE(log.Contains("records were dropped"));
    EXPECT_TRUE(log.Contains("is written again"));
}

}  // namespace
}  // namespace diceboard::platform::analytics
