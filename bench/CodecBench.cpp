// Frame writer and reader throughput: encode + pack, and unpack + decode.
#include <benchmark/benchmark.h>

#include "LoginRead.h"
#include "messages/FRAME.h"
#include "messages/KORVAN.h"
#include "net/Frame.h"
#include "sproto/Pack.h"

namespace diceboard {
namespace {

// The pawn roster: a server message with a list of 50 records.
KORVAN_SC_ACTOR_LIST_PROTO Roster() {
    KORVAN_SC_ACTOR_LIST_PROTO roster;
    std::vector<KORVAN_SC_LIST_ACTOR> actors;
    for (int i = 0; i < 50; ++i) {
        KORVAN_SC_LIST_ACTOR actor;
        // Ids run from 100000 to 100049 and the status cycles through 0, 1, 2, so neighbouring
        // records differ: the last one, i = 49, has id 100049 and status 1.
        actor.set_id(100000 + i);
        actor.set_status(i % 3);
        actors.push_back(actor);
    }
    roster.set_list(std::move(actors));
    return roster;
}

sproto::Bytes ListFrame() {
    return PackSproto(Roster());
}

void BM_PackHeartbeat(benchmark::State& state) {
    // No field is set, so what is timed here is close to the fixed cost of making a frame.
    FRAME_CS_HEART_BEAT_PROTO beat;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PackSproto(beat));
    }
}
BENCHMARK(BM_PackHeartbeat);

void BM_ReadHeartbeatAnswer(benchmark::State& state) {
    FRAME_SC_HEART_BEAT_PROTO answer;
    answer.set_tick(7);
    // Packed once before the loop, so that only the read is timed.
    sproto::Bytes frame = PackSproto(answer);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFrame(frame));
    }
}
BENCHMARK(BM_ReadHeartbeatAnswer);

void BM_PackLoginRequest(benchmark::State& state) {
    LOGIN_CS_PROTO login = bench::LoginRequest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PackSproto(login));
    }
}
BENCHMARK(BM_PackLoginRequest);

void BM_ReadLoginRequestBody(benchmark::State& state) {
    sproto::Bytes packed = bench::PackedLoginRequestBody();
    // The loop below needs no DoNotOptimize of its own: ReadLoginRequestBody already hands it the
    // decoded record.
    for (auto _ : state) {
        bench::ReadLoginRequestBody(packed);
    }
}
BENCHMARK(BM_ReadLoginRequestBody);

void BM_PackListFrame(benchmark::State& state) {
    // Built outside the loop, so that filling the 50 records stays out of the encode and pack
    // time.
    KORVAN_SC_ACTOR_LIST_PROTO roster = Roster();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PackSproto(roster));
    }
}
BENCHMARK(BM_PackListFrame);

void BM_ReadListFrame(benchmark::State& state) {
    sproto::Bytes frame = ListFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFrame(frame));
    }
    // frame.size() is the packed length, so the reported rate is in packed bytes, not in the
    // larger or smaller size they unpack to.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_ReadListFrame);

void BM_UnpackListFrame(benchmark::State& state) {
    sproto::Bytes frame = ListFrame();
    for (auto _ : state) {
        // Same frame as BM_ReadListFrame but without the decoding, so the gap between the two
        // cases is roughly the decode cost.
        benchmark::DoNotOptimize(sproto::Unpack(frame));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_UnpackListFrame);

}  // namespace
}  // namespace diceboard
