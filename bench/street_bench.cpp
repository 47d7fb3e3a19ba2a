// One street frame with a full actor table and both slimes on stage.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "actors.h"
#include "assets.h"
#include "bench_setup.h"
#include "counting_allocator.h"
#include "frame_loop.h"
#include "frame_scenes.h"
#include "street.h"
#include "hero.h"
#include "hud.h"

namespace {

void BM_StreetFrameFullTable(benchmark::State &state)
{
    bench_setup();
    World &w = bench_world();
    w.game.level_index = 4;
    reset_game(w);
    const ActorTable full = full_street_table();
    const HeroState standing = w.hero;
    // Spawning runs only in the Normal phase, but with slots 0 to 19 Active, allocate_actor would
    // return -1 before drawing a random number.
    w.game.phase = StreetPhase::Normal;
    w.game.finale = 0;
    w.game.finale_frame = 0;
    w.screen = Screen::Street;
    const long allocations_before = heap_allocations();
    for (auto _ : state) {
        // A frame moves the actors and may change the hero, so both are restored each time;
        // otherwise the aliens would drift out of play and later frames would cost less.
        w.actors = full;
        w.hero = standing;
        // An alien's touch costs 25, so 65 would fall to 40 and the hero would keep his life.
        w.hero.energy = 65;
        w.game.level_frame = 0;
        run_frame(w);
    }
    const long allocations = heap_allocations() - allocations_before;
    // The count left by the last frame: 21 if it removed no actor.
    state.counters["live"] = w.actors.live_count;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StreetFrameFullTable);

}  // namespace

namespace {

// The two fixed layers of every street frame, for the breakdown of the figure above.
void BM_StreetHud(benchmark::State &state)
{
    bench_setup();
    World &w = bench_world();
    reset_game(w);
    // Nothing is cleared or presented here, so the figure covers draw_hud alone.
    for (auto _ : state)
        draw_hud(w, assets.back_buffer);
}
BENCHMARK(BM_StreetHud);

void BM_StreetHeroSprite(benchmark::State &state)
{
    bench_setup();
    World &w = bench_world();
    reset_game(w);
    for (auto _ : state)
        draw_masked(assets.back_buffer, assets.hero_frames[static_cast<int>(HeroPose::Stand)], w.hero.x, w.hero.y);
}
BENCHMARK(BM_StreetHeroSprite);

}  // namespace
