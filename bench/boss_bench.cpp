// The cost of one boss-stage frame in the final wave: the boss image over the last picture,
// 16 foes falling and exploding, 4 shots in flight.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "boss.h"
#include "game_state.h"
#include "hero.h"
#include "hud.h"

namespace {

void prepare_final_wave()
{
    game.lives = kStartLives;
    game.score = 0;
    setup_boss_stage();
    // The stage's own timeline up to the final wave sets its phase, foe slots and pace; its
    // banner has long gone by the frame measured.
    const BannerMessage no_banner = banner;
    const StreetPhase street_phase = game.phase;
    for (boss.frame = 1; boss.frame <= kFinalWaveFrame; boss.frame++)
        apply_boss_timeline();
    banner = no_banner;
    game.phase = street_phase;
    boss.frame = kFinalWaveFrame + 100;
    boss.spawn_countdown = 1000;
    boss.boss_scroll = 300;
    for (Star &s : boss.stars)
        s.y = 240 + s.y;  // the star field has emptied long before
    // Foes in the outer lanes only, so that none touches the hero in the middle lane and
    // no shot meets one: every frame costs the same.
    for (int i = 0; i < boss.slot_limit; i++) {
        Foe &f = boss.foes[i];
        f.state = i % 2 ? FoeState::Exploding : FoeState::Falling;
        f.x = lane_x[i % 4 < 2 ? 0 : 2];
        f.y = -40 + 30 * (i / 2);
        f.speed = 1 + i % 2;
        f.spin = 1 + i % 3;
        f.angle = 16 * i;
        f.blast_timer = 0;
        f.blast_frame = i % 10;
    }
    for (int s = 0; s < kShotSlots; s++)
        boss.shots[s] = HeroShot{1, lane_x[1] + kShotDx, 40 + 40 * s};
    boss.fire_request = 0;
}

void BM_BossFinalWaveFrame(benchmark::State &state)
{
    bench_setup();
    prepare_final_wave();
    const BossState saved_boss = boss;
    const HeroState saved_hero = hero;
    const GameState saved_game = game;
    for (auto _ : state) {
        // The same field every frame (a copy of a few kilobytes, small beside the frame).
        boss = saved_boss;
        hero = saved_hero;
        game = saved_game;
        run_boss_frame();
    }
}
BENCHMARK(BM_BossFinalWaveFrame);

}  // namespace
