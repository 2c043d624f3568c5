/*
 * Exercises delegates that watch over the life of their target, and the way of a log line from the
 * call to its readers. The text is escaped and cut first; then observers get it, and either the
 * sink or standard error does. On standard error, runs of equal lines are folded into a count.
 * Sink and observers are shared by the process, so a test that sets one takes it back. LogCapture
 * acts as the sink for its scope, and RepeatedLines is tried alone with made-up times before the
 * same folding is checked through Log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/core/TerminalText.h"

namespace diceboard::platform {
namespace {

// enable_shared_from_this lets a delegate made from a raw pointer find the shared owner, and so
// notice later that the object is gone.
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
    // The raw pointer and the shared_ptr lead to the same target, so both ways of making the
    // delegate compare equal.
    EXPECT_EQ(D::Of<&Window::OnGold>(a.get()), D::Of<&Window::OnGold>(a));
    EXPECT_FALSE(D::Of<&Window::OnGold>(a.get()) == D::Of<&Window::OnDiam>(a.get()));
    EXPECT_FALSE(D::Of<&Window::OnGold>(a.get()) == D::Of<&Window::OnGold>(b.get()));
    auto lambda = D::Lambda([](int) {});
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    // A lambda has no target or method to compare. A copy equals its source, but a second lambda
    // with the same text is a different one.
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

    // This was the only owner. The delegates do not keep the window alive, or IsAlive() would
    // still be true below.
    w.reset();
    LogCapture log;
    EXPECT_FALSE(gold.IsAlive());
    EXPECT_NO_THROW(gold(1));
    EXPECT_EQ(twice(3), 0);  // a default value, no call
    // One line for each of the two calls; asking IsAlive() logs nothing.
    EXPECT_EQ(log.Count("destroyed"), 2);
}

TEST(DelegateTest, TargetNotOwnedBySharedPtrIsReportedAndNeverCalled) {
    Window onStack;
    LogCapture log;
    // With no shared owner the delegate could not tell when the target dies. It reports this when
    // it is made, and the call below leaves gold at 0.
    auto d = Delegate<void(int)>::Of<&Window::OnGold>(&onStack);
    EXPECT_TRUE(log.Contains("not owned by a shared_ptr"));
    d(4);
    EXPECT_EQ(onStack.gold, 0);
}

TEST(LogTest, CaptureCollectsLevelsAndRestoresTheSinkBeforeIt) {
    std::vector<std::string> outer;
    // SetSink hands back the sink it replaces, which is kept so the end of the test can restore
    // it. The outer sink records whatever gets past the capture.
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
        // The count is of lines whose text contains the string. Only the socket line does, which
        // also shows that the "[Info]" style of prefix is not part of the text.
        EXPECT_EQ(capture.Count("["), 1);
        capture.Clear();
        EXPECT_FALSE(capture.Contains("socket"));
    }
    Log::Info("after");
    // Only "after" is here: the three captured lines were not passed on, and the capture gave the
    // sink back at the end of its scope.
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
    // Milliseconds are padded to three digits, and seconds run on without turning into minutes or
    // hours: 3,600,005 ms is 3600.005.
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

TEST(LogTest, EveryLineIsOneTerminalSafeLineCutAtTheBound) {
    // The expected counts written with 2010 match a bound of 2000. The note with a four-digit
    // count is 26 bytes long, which leaves 1974 for text, so this line keeps 1974 bytes and
    // reports 36 cut.
    const std::string longLine(kMaxLogText + 10, 'a');
    // The cut note takes room for the largest count it could give.
    const std::size_t room = kMaxLogText - std::string(" ... [2010 more bytes cut]").size();
    // The cut would fall inside a three-byte character: it goes whole.
    const std::string split = std::string(room - 1, 'b') + "\xe5\x90\x8d" + std::string(kMaxLogText, 'z');
    // Escaped, each control byte takes four: the cut comes after the escaping, and
    // never inside an escape.
    const std::string controls(kMaxLogText, '\x1b');
    // 1974 bytes hold 493 whole escapes of four bytes, 1972 in all. The note counts bytes of the
    // original text, not of the escaped one: 2000 - 493 = 1507.
    const std::size_t controlRoom = kMaxLogText - std::string(" ... [2000 more bytes cut]").size();
    std::string escaped;
    for (std::size_t i = 0; i < controlRoom / 4; ++i) {
        escaped += "\\x1b";
    }
    // A backslash becomes two. The leading x shifts the pairs by one, so a cut at byte 1974 would
    // split a pair; 986 pairs fit after the x, and 1014 backslashes are reported cut.
    const std::string slashes = "x" + std::string(kMaxLogText, '\\');
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"player created for a\x1b[2Jb\x07", "player created for a\\x1b[2Jb\\x07"},
        {"Error: read failed\n", "Error: read failed"},
        {"two\r\nlines\n\n", "two\\x0d\\x0alines"},
        {"back\\slash \xc2\x9b C1 and \xff bad UTF-8, \xe5\x90\x8d kept",
         "back\\\\slash \\xc2\\x9b C1 and \\xff bad UTF-8, \xe5\x90\x8d kept"},
        {longLine, std::string(room, 'a') + " ... [" + std::to_string(2010 - room) +
                       " more bytes cut]"},
        {split, std::string(room - 1, 'b') + " ... [" + std::to_string(split.size() - room + 1) +
                    " more bytes cut]"},
        {controls, escaped + " ... [" + std::to_string(kMaxLogText - escaped.size() / 4) +
                       " more bytes cut]"},
        {slashes, "x" + std::string(2 * ((controlRoom - 1) / 2), '\\') + " ... [" +
                      std::to_string(kMaxLogText - (controlRoom - 1) / 2) + " more bytes cut]"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        std::vector<std::string> observed;
        // The observer refers to a vector of this round, so it is removed before the round ends.
        // It must get the same escaped and cut text as the sink.
        auto id = Log::AddObserver([&](LogLevel, std::string_view t) { observed.emplace_back(t); });
        Log::Error(c.in);
        Log::RemoveObserver(id);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, c.out);
        EXPECT_LE(capture.Lines()[0].text.size(), kMaxLogText);
        EXPECT_EQ(observed, std::vector<std::string>{c.out});
    }
    ::testing::internal::CaptureStderr();
    Log::Error("to the terminal \x1b]0;title\x07");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::EndsWith("[Error] to the terminal \\x1b]0;title\\x07\n"));
}

TEST(RepeatedLinesTest, ARunOfEqualLinesIsWrittenOnceAndCounted) {
    using std::chrono::milliseconds;
    struct Step {
        int ms;
        LogLevel level;
        const char* text;
        std::vector<std::string> out;  // what is written at this step, "E " or "W " first
    };
    const LogLevel E = LogLevel::Error;
    const LogLevel W = LogLevel::Warning;
    // The line at 1000 ms comes a full second after the first one written, so it brings the count
    // out: 3, for those at 10, 999 and 1000. A change of level ends a run just as a change of text
    // does, and the count for the old run comes before the new line.
    const Step steps[] = {
        {0, E, "bad frame", {"E bad frame"}},
        {10, E, "bad frame", {}},
        {999, E, "bad frame", {}},
        {1000, E, "bad frame", {"E bad frame [repeated 3 more times]"}},  // a second gone
        {1500, E, "bad frame", {}},
        {1600, W, "bad frame", {"E bad frame [repeated 1 more time]", "W bad frame"}},
        {1700, W, "other", {"W other"}},
        {1800, W, "bad frame", {"W bad frame"}},  // equal to the last line only
        {5000, W, "bad frame", {"W bad frame [repeated 1 more time]"}},
        {5001, W, "bad frame", {}},
    };
    RepeatedLines repeats;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ms);
        std::vector<std::string> out;
        // Take returns what is to be written now: nothing while a line is held back, one line as a
        // rule, and two when a new line ends a run with a count still open.
        for (const LogLine& line : repeats.Take(step.level, step.text, milliseconds(step.ms))) {
            out.push_back((line.level == E ? "E " : "W ") + line.text);
        }
        EXPECT_EQ(out, step.out);
    }
    // The line at 5001 ms is still held. Flush hands out its count and clears it, so a second
    // Flush has nothing.
    auto held = repeats.Flush();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->text, "bad frame [repeated 1 more time]");
    EXPECT_FALSE(repeats.Flush().has_value());

    // Standard error gets the run so: one line, and the count before the next other line.
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) {
        Log::Error("WebSocket message handler failed: sproto: truncated");
    }
    // A different line ends the run, which forces the count still held back out ahead of it.
    Log::Info("the burst is over");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // However the run falls across seconds, every one of the 50 is in a line or a count.
    int total = 0;
    std::size_t at = 0;
    while ((at = err.find("handler failed: sproto: truncated", at)) != std::string::npos) {
        at = err.find('\n', at);
        // Cuts out the line that ends at this newline. For the first line rfind finds nothing, and
        // npos + 1 wraps to 0, the start of the text.
        const std::string line =
            err.substr(err.rfind('\n', at - 1) + 1, at - err.rfind('\n', at - 1) - 1);
        const auto count = line.find(" [repeated ");
        // A plain line stands for one message and a count line for its number; 11 is the length of
        // " [repeated ". One line followed by a count of 49 makes 50.
        total += count == std::string::npos ? 1 : std::stoi(line.substr(count + 11));
    }
    EXPECT_EQ(total, 50) << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 5) << err;
    EXPECT_THAT(err, ::testing::EndsWith("[Info] the burst is over\n"));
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
    // The sink still gets the line logged after the observer was removed, so it has three lines
    // where the observer saw two.
    EXPECT_EQ(capture.Lines().size(), 3u);
}

}  // namespace
}  // namespace diceboard::platform
