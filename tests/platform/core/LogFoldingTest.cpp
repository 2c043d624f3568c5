#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TerminalText.h"

namespace diceboard::platform {
namespace {

using std::chrono::milliseconds;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;

std::string Show(const LogLine& line) {
    return std::string(LogLevelName(line.level)).substr(0, 1) + " " + line.text;
}

// The terminal's lines captured, on a clock the test moves.
class TerminalTest : public ::testing::Test {
  protected:
    TerminalTest() { Log::SetClock([this] { return now; }); }
    ~TerminalTest() override { Log::SetClock({}); }

    std::vector<std::string> Written() const {
        std::vector<std::string> out;
        for (const LogLine& line : capture.Written()) {
            out.push_back(Show(line));
        }
        return out;
    }

    milliseconds now{0};
    LogCapture capture;
};

// Each call writes its line from the same place: one source.
void FailFrame(int i) {
    Log::Errorf("frame {} failed: bad length", i);
}

TEST_F(TerminalTest, LinesOfOneSourceAreLimitedAndTheDropIsToldWhenItResumes) {
    constexpr int kBurst = SourceRate::kBurst;
    for (int i = 0; i < kBurst + 30; ++i) {
        FailFrame(i);
    }
    Log::Info("another source still writes");
    now = milliseconds(99);  // short of the time one more line takes to come back
    FailFrame(kBurst + 30);
    std::vector<std::string> written = Written();
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kBurst) + 1);
    EXPECT_EQ(written.front(), "E frame 0 failed: bad length");
    EXPECT_EQ(written[kBurst - 1], "E frame " + std::to_string(kBurst - 1) + " failed: bad length");
    EXPECT_EQ(written.back(), "I another source still writes");

    // A tenth of a second later the source may write one line, told of the drops first.
    now = milliseconds(1000 / SourceRate::kPerSecond);
    FailFrame(kBurst + 31);
    FailFrame(kBurst + 32);
    written = Written();
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kBurst) + 3);
    EXPECT_THAT(written[kBurst + 1],
                ContainsRegex("^W \\[Log\\] 31 lines from LogFoldingTest\\.cpp:[0-9]+ dropped"));
    EXPECT_EQ(written.back(), "E frame " + std::to_string(kBurst + 31) + " failed: bad length");
    // At the steady pace every line goes out; sinks get every line in any case.
    for (int i = 0; i < 5; ++i) {
        now += milliseconds(1000 / SourceRate::kPerSecond);
        FailFrame(i);
    }
    EXPECT_EQ(Written().size(), static_cast<std::size_t>(kBurst) + 9);
    EXPECT_EQ(capture.Count("failed: bad length"), kBurst + 38);
}

TEST_F(TerminalTest, DropsNotYetToldAreWrittenWhenTheLogIsFlushed) {
    for (int i = 0; i < SourceRate::kBurst + 3; ++i) {
        FailFrame(i);
    }
    Log::Flush();
    EXPECT_THAT(Written().back(), ContainsRegex("^W \\[Log\\] 3 lines from LogFoldingTest"));
    Log::Flush();
    EXPECT_EQ(Written().size(), static_cast<std::size_t>(SourceRate::kBurst) + 1);
}

TEST_F(TerminalTest, AnErrorAndItsEchoInTurnMakeOneRun) {
    // As the SDK stand-in does: the error is reported from the observer, and the report
    // is written later as an echo of it.
    std::vector<Log::Observed> reported;
    auto id = Log::AddObserver([&](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) {
            reported.push_back(*Log::Observing());
        }
    });
    for (int i = 0; i < 100; ++i) {
        Log::Error("bad frame");
        Log::Echo(reported.back(), LogLevel::Info, "reported: bad frame");
    }
    Log::Error("other");
    Log::Error("bad frame");
    // An echo of a line whose run has ended is a line of its own.
    Log::Echo(reported[reported.size() - 2], LogLevel::Info, "reported: other");
    Log::RemoveObserver(id);
    EXPECT_FALSE(Log::Observing().has_value());
    EXPECT_THAT(Written(),
                ElementsAre("E bad frame", "I reported: bad frame",
                            "E bad frame [repeated 99 more times]", "E other", "E bad frame",
                            "I reported: other"));
    EXPECT_EQ(capture.Count("reported: bad frame"), 100);
}

TEST_F(TerminalTest, ACountLineStaysWithinTheBound) {
    const std::string longest(kMaxLogText, 'a');
    Log::Error(longest);
    Log::Error(longest);
    Log::Info("next");
    const std::vector<LogLine> written = capture.Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].text, longest);
    EXPECT_LE(written[1].text.size(), kMaxLogText);
    EXPECT_THAT(written[1].text, ::testing::EndsWith("aaa ... [repeated 1 more time]"));
}

// The count of a run still held back reaches standard error whichever way the process
// ends; the fatal signals' handler writes it with write(2) alone.
TEST(LogExitTest, AHeldCountIsWrittenOnEveryWayOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void()> end;
        bool cleanExit;
    };
    const Case cases[] = {
        {"exit", [] { std::exit(0); }, true},
        {"terminate", [] { std::terminate(); }, false},
        {"abort", [] { std::abort(); }, false},
        {"SIGTERM", [] { std::raise(SIGTERM); }, false},
        {"fault",
         [] {
             volatile std::uintptr_t address = 8;
             *reinterpret_cast<volatile int*>(address) = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [&] {
            Log::SetClock([] { return milliseconds(5); });
            for (int i = 0; i < 3; ++i) {
                Log::Error("dying frame");
            }
            c.end();
        };
        auto ended = [clean = c.cleanExit](int status) {
            bool zero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            return clean == zero;
        };
        EXPECT_EXIT(run(), ended, "\\[Error\\] dying frame \\[repeated 2 more times\\]");
    }
}

}  // namespace
}  // namespace diceboard::platform
