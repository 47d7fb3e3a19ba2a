// One street frame with a full actor table and both slimes on stage.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "actors.h"
#include "assets.h"
#include "bench_setup.h"
#include "game_state.h"
#include "hero.h"
#include "hud.h"

namespace {

// All 21 slots Active, in two columns on each side of the hero (x 96..223) so that no
// extent reaches him and nothing is resolved away; both slimes present.
ActorTable full_table()
{
    ActorTable t{};
    const int xs[4] = {0, 44, 236, 282};
    const int ys[6] = {2, 40, 80, 120, 160, 200};
    for (int i = 0; i < kActorSlots; i++) {
        Actor &a = t.slots[i];
        a.state = ActorState::Active;
        a.kind = i == kPartnerSlot ? ActorKind::Pair : (i % 3 == 1 ? ActorKind::Hopper : ActorKind::Walker);
        a.is_heart = (i % 5 == 4) ? 1 : 0;
        a.sprite = gfx(a.is_heart ? GfxHeartA : GfxAlienWalkA);
        a.x = xs[i % 4];
        a.y = ys[(i / 4) % 6];
        a.dx = a.x < 160 ? -1 : 1;  // drifting away from the hero
        a.dy = 0;
        a.anim_timer = 1 + i % 10;
        a.hop_period = 10 + i % 15;
        a.hop_height = 10 + i % 10;
    }
    t.live_count = kActorSlots;
    t.spawn_countdown = 50;
    t.left_slime = Slime{1, -40, 240 - gfx(GfxSlimeLeft)->h, 30, gfx(GfxSlimeLeft)};
    t.right_slime = Slime{1, 280, 190, 30, gfx(GfxSlimeRight)};
    return t;
}

void BM_StreetFrameFullTable(benchmark::State &state)
{
    bench_setup();
    game.level_index = 4;
    reset_game();
    const ActorTable full = full_table();
    const HeroState standing = hero;
    game.phase = StreetPhase::Normal;
    game.finale = 0;
    game.finale_frame = 0;
    for (auto _ : state) {
        actors = full;
        hero = standing;
        hero.energy = 65;
        game.level_frame = 0;
        run_street_frame();
    }
    state.counters["live"] = actors.live_count;
}
BENCHMARK(BM_StreetFrameFullTable);

}  // namespace

namespace {

// The two fixed layers of every street frame, for the breakdown of the figure above.
void BM_StreetHud(benchmark::State &state)
{
    bench_setup();
    reset_game();
    for (auto _ : state)
        draw_hud();
}
BENCHMARK(BM_StreetHud);

void BM_StreetHeroSprite(benchmark::State &state)
{
    bench_setup();
    reset_game();
    for (auto _ : state)
        draw_masked(assets.back_buffer, assets.hero_frames[static_cast<int>(HeroPose::Stand)], hero.x, hero.y);
}
BENCHMARK(BM_StreetHeroSprite);

}  // namespace
