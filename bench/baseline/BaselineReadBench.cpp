// The login request body read of the earlier checkout; compiled into its own
// namespace with that checkout's headers, it runs beside today's case.
#include "../LoginRead.h"

namespace diceboard {
namespace {

void BM_ReadLoginRequestBody_Baseline(benchmark::State& state) {
    bench::ReadLoginRequestBody(state);
}
BENCHMARK(BM_ReadLoginRequestBody_Baseline);

}  // namespace
}  // namespace diceboard
