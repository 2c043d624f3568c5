// The login request body read of today's codec and of the earlier checkout in
// alternating rounds of one run: a round of each, the order swapped every time,
// so that both meet the same load of the machine. Reported: each side's median
// time per read over the rounds, and the median of the rounds' ratios.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "LoginRead.h"

namespace baseline {
std::vector<std::uint8_t> PackedLoginRequestBody();
void ReadLoginRequestBodies(const std::vector<std::uint8_t>& packed, int count);
}  // namespace baseline

namespace diceboard {
namespace {

// Today's side, out of line as the earlier checkout's is.
[[gnu::noinline]] void ReadTodaysLoginRequestBodies(const sproto::Bytes& packed, int count) {
    bench::ReadLoginRequestBodies(packed, count);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

void BM_ReadLoginRequestBody_SideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kReads = 1000;  // per side and round
    const sproto::Bytes packed = bench::PackedLoginRequestBody();
    if (baseline::PackedLoginRequestBody() != packed) {
        state.SkipWithError("the two checkouts pack the login request differently");
        return;
    }
    auto time = [&](bool earlier) {
        Clock::time_point start = Clock::now();
        if (earlier) {
            baseline::ReadLoginRequestBodies(packed, kReads);
        } else {
            ReadTodaysLoginRequestBodies(packed, kReads);
        }
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kReads;
    };
    std::vector<double> before;
    std::vector<double> after;
    std::vector<double> ratios;
    bool earlierFirst = true;
    for (auto _ : state) {
        double first = time(earlierFirst);
        double second = time(!earlierFirst);
        before.push_back(earlierFirst ? first : second);
        after.push_back(earlierFirst ? second : first);
        ratios.push_back(before.back() / after.back());
        earlierFirst = !earlierFirst;
    }
    state.counters["before_ns"] = Median(before);
    state.counters["after_ns"] = Median(after);
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_ReadLoginRequestBody_SideBySide);

}  // namespace
}  // namespace diceboard
