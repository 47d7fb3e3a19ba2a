// The cost of one boss-stage frame in the final wave: the boss image over the last picture,
// 16 foes falling and exploding, 4 shots in flight.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "boss.h"
#include "counting_allocator.h"
#include "frame_loop.h"
#include "frame_scenes.h"
#include "street.h"
#include "hero.h"

namespace {

void BM_BossFinalWaveFrame(benchmark::State &state)
{
    bench_setup();
    World &w = bench_world();
    prepare_final_wave(w);
    const BossState saved_boss = w.boss;
    const HeroState saved_hero = w.hero;
    const GameState saved_game = w.game;
    const long allocations_before = heap_allocations();
    for (auto _ : state) {
        // The same field every frame (a copy of a few kilobytes, small beside the frame).
        w.boss = saved_boss;
        w.hero = saved_hero;
        w.game = saved_game;
        run_frame(w);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - allocations_before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BossFinalWaveFrame);

}  // namespace
