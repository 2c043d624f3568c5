#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"

namespace diceboard::platform {
namespace {

class Window : public std::enable_shared_from_this<Window> {
  public:
    void OnGold(int v) { gold += v; }
    void OnDiam(int v) { diam += v; }
    int Twice(int v) { return 2 * v; }
    int gold = 0;
    int diam = 0;
};

TEST(DelegateTest, EqualityIsTargetAndMethod) {
    auto a = std::make_shared<Window>();
    auto b = std::make_shared<Window>();
    using D = Delegate<void(int)>;
    EXPECT_EQ(D::Of<&Window::OnGold>(a.get()), D::Of<&Window::OnGold>(a));
    EXPECT_FALSE(D::Of<&Window::OnGold>(a.get()) == D::Of<&Window::OnDiam>(a.get()));
    EXPECT_FALSE(D::Of<&Window::OnGold>(a.get()) == D::Of<&Window::OnGold>(b.get()));
    auto lambda = D::Lambda([](int) {});
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == D::Lambda([](int) {}));
    EXPECT_FALSE(static_cast<bool>(D()));
    EXPECT_FALSE(static_cast<bool>(D::Lambda(nullptr)));
}

TEST(DelegateTest, CallsTheTargetWhileItLivesAndLogsAfterwards) {
    auto w = std::make_shared<Window>();
    auto gold = Delegate<void(int)>::Of<&Window::OnGold>(w.get());
    auto twice = Delegate<int(int)>::Of<&Window::Twice>(w.get());
    gold(5);
    EXPECT_EQ(w->gold, 5);
    EXPECT_EQ(twice(21), 42);
    EXPECT_TRUE(gold.IsAlive());

    w.reset();
    LogCapture log;
    EXPECT_FALSE(gold.IsAlive());
    EXPECT_NO_THROW(gold(1));
    EXPECT_EQ(twice(3), 0);  // a default value, no call
    EXPECT_EQ(log.Count("destroyed"), 2);
}

TEST(DelegateTest, TargetNotOwnedBySharedPtrIsReportedAndNeverCalled) {
    Window onStack;
    LogCapture log;
    auto d = Delegate<void(int)>::Of<&Window::OnGold>(&onStack);
    EXPECT_TRUE(log.Contains("not owned by a shared_ptr"));
    d(4);
    EXPECT_EQ(onStack.gold, 0);
}

TEST(LogTest, CaptureCollectsLevelsAndRestoresTheSinkBeforeIt) {
    std::vector<std::string> outer;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view t) { outer.emplace_back(t); });
    {
        LogCapture capture;
        Log::Errorf("[socket] {} {}", "close", 1);
        Log::Warning("w");
        Log::Info("i");
        auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text, "[socket] close 1");
        EXPECT_EQ(lines[1].level, LogLevel::Warning);
        EXPECT_EQ(lines[2].level, LogLevel::Info);
        EXPECT_EQ(capture.Count("["), 1);
        capture.Clear();
        EXPECT_FALSE(capture.Contains("socket"));
    }
    Log::Info("after");
    EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
    Log::SetSink(std::move(previous));
}

TEST(LogTest, WrittenLinesStartWithTheSecondsSinceStartThenTheLevel) {
    using std::chrono::milliseconds;
    struct Case {
        milliseconds since;
        LogLevel level;
        const char* line;
    };
    for (const Case& c : {Case{milliseconds(0), LogLevel::Info, "0.000 [Info] a b"},
                          Case{milliseconds(1234), LogLevel::Warning, "1.234 [Warning] a b"},
                          Case{milliseconds(59'999), LogLevel::Error, "59.999 [Error] a b"},
                          Case{milliseconds(3'600'005), LogLevel::Info, "3600.005 [Info] a b"}}) {
        EXPECT_EQ(FormatLogLine(c.since, c.level, "a b"), c.line);
    }
    // Without a sink the line goes to standard error in that form; a sink gets no time.
    ::testing::internal::CaptureStderr();
    Log::Warning("to standard error");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::MatchesRegex("[0-9]+\\.[0-9]{3} \\[Warning\\] to standard error\n"));
    LogCapture capture;
    Log::Info("to the sink");
    EXPECT_EQ(capture.Lines().at(0).text, "to the sink");
}

TEST(LogTest, ObserversSeeEveryLineUntilRemoved) {
    LogCapture capture;  // keeps standard error quiet
    std::vector<LogLevel> seen;
    auto id = Log::AddObserver([&](LogLevel level, std::string_view) { seen.push_back(level); });
    Log::Error("e");
    Log::Info("i");
    Log::RemoveObserver(id);
    Log::Error("after");
    EXPECT_EQ(seen, (std::vector<LogLevel>{LogLevel::Error, LogLevel::Info}));
    EXPECT_EQ(capture.Lines().size(), 3u);
}

}  // namespace
}  // namespace diceboard::platform
