// A server that sends frame after frame the client cannot decode: each gives an error
// and the SDK stand-in's report of it, and the terminal gets a few lines, not two a frame.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ClientWorld.h"

namespace diceboard::e2e {
namespace {

using std::chrono::milliseconds;
using ::testing::ContainsRegex;

constexpr int kFrames = 200;

// One frame that fails as the others do (its packing ends inside a group).
ByteString SameFailure(int) {
    return {0x01};
}

// A frame whose header's id is an integer of `9 + i` bytes: each fails with its own text.
ByteString OwnFailure(int i) {
    const auto length = static_cast<std::uint32_t>(9 + i);
    sproto::Bytes plain = {0x01, 0x00, 0x00, 0x00};
    for (int shift = 0; shift < 32; shift += 8) {
        plain.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    plain.resize(plain.size() + length, 0x07);
    return sproto::Pack(plain);
}

class LogFloodTest : public ClientWorld {
  protected:
    void SetUp() override {
        ClientWorld::SetUp();
        platform::Log::SetClock([this] { return milliseconds(logNow.load()); });
    }
    void TearDown() override {
        platform::Log::SetClock({});
        ClientWorld::TearDown();
    }

    // Logs in; the server follows the login's completion with the broken frames.
    void Flood(ByteString (*frame)(int)) {
        server.SetScript(WsScript().ThenAnswer([frame](std::span<const std::uint8_t> bytes) {
            std::vector<ByteString> out;
            if (DecodeClient(bytes).id == IdOf<LOGIN_CS_PROTO>()) {
                out.push_back(LoginReply(0, 1));
                out.push_back(LoginComplete());
                for (int i = 0; i < kFrames; ++i) {
                    out.push_back(frame(i));
                }
            }
            return out;
        }));
        Boot([](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        ASSERT_TRUE(Settle([&] {
            return Logged(kError) == kFrames && Logged(kReport) == kFrames;
        }));
    }

    static constexpr std::string_view kError = "WebSocket message handler failed: ";
    static constexpr std::string_view kReport = "ReportError msg: ERROR: WebSocket message";
    // The lines the sinks got that start so.
    int Logged(std::string_view start) const {
        int n = 0;
        for (const platform::LogLine& line : log.Lines()) {
            n += line.text.starts_with(start) ? 1 : 0;
        }
        return n;
    }

    // The terminal's lines of the flood: the errors and their reports.
    std::vector<std::string> FloodWritten() const {
        std::vector<std::string> out;
        for (const platform::LogLine& line : log.Written()) {
            if (line.text.find("handler failed") != std::string::npos ||
                line.text.find("[Log] ") == 0) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    std::atomic<long long> logNow{0};
};

TEST_F(LogFloodTest, OneFailureAgainAndAgainIsALineItsReportAndACount) {
    Flood(&SameFailure);
    platform::Log::Flush();
    const std::vector<std::string> written = FloodWritten();
    ASSERT_EQ(written.size(), 3u) << ::testing::PrintToString(written);
    EXPECT_THAT(written[0], ::testing::StartsWith(std::string(kError)));
    EXPECT_THAT(written[1], ::testing::StartsWith(std::string(kReport)));
    EXPECT_EQ(written[2], written[0] + " [repeated " + std::to_string(kFrames - 1) + " more times]");
}

TEST_F(LogFloodTest, FailuresOfTheirOwnAreLimitedWithTheDropCounted) {
    Flood(&OwnFailure);
    const std::size_t during = FloodWritten().size();
    EXPECT_EQ(during, static_cast<std::size_t>(platform::SourceRate::kBurst));
    platform::Log::Flush();
    const std::vector<std::string> written = FloodWritten();
    ASSERT_EQ(written.size(), during + 1);
    // Every error and every report is either written or in the count.
    EXPECT_THAT(written.back(),
                ContainsRegex("^\\[Log\\] " + std::to_string(2 * kFrames - static_cast<int>(during)) +
                              " lines from WebSocketClient\\.cpp:[0-9]+ dropped"));
    // The sinks still see every line.
    EXPECT_EQ(Logged(kError), kFrames);
    EXPECT_EQ(Logged(kReport), kFrames);
}

}  // namespace
}  // namespace diceboard::e2e
