// The boss stage loop: set-up, the timeline, the keys, the hero's flight and the star field.
#include "boss.h"
#include "random.h"

#include <allegro.h>

#include <cstdlib>

#include "assets.h"
#include "game_state.h"
#include "hero.h"
#include "hud.h"
#include "keys.h"
#include "platform.h"
#include "sound.h"

BossState boss;
const int32_t lane_x[kLanes] = {30, 130, 230};

namespace {

constexpr int32_t kHeroTopY = 40;
constexpr int32_t kHeroBottomY = 142;

// The first wave, until the timeline changes it: foe slots in use and frames between foes.
constexpr int32_t kFirstWaveSlots = 4;
constexpr int32_t kFirstWaveInterval = 50;

void set_waves(int32_t slot_limit, int32_t spawn_interval)
{
    boss.slot_limit = slot_limit;
    boss.spawn_interval = spawn_interval;
}

// The stage's fixed timeline: each event fires in the one frame whose number it names.
struct TimelineEvent {
    int32_t frame;
    void (*apply)();
};

constexpr TimelineEvent kTimeline[] = {
    {1000, [] { set_waves(8, 75); }},
    {2000, [] { set_waves(6, 30); }},
    {3000, [] { set_waves(10, 100); }},
    {4000, [] { set_waves(4, 75); }},
    {5000,
     [] {
         stop_sound(boss.music);
         boss.music = SndFinalMusic;
         play_sound(boss.music, 255, 128, 1000, 1);
         boss.stage_phase = BossPhase::Approach;
     }},
    {5250, [] { set_banner(StreetPhase::Message, "BOSS NEARBY!"); }},
    {5500, [] { boss.stage_phase = BossPhase::Descent; }},
    {5800,
     [] {
         boss.stage_phase = BossPhase::Standoff;
         play_sound(SndAlarm, 255, 128, 1000, 1);
     }},
    {kFinalWaveFrame,
     [] {
         reset_foes();
         set_waves(16, 10);
         boss.stage_phase = BossPhase::FinalWave;
     }},
};

// The stage's keys, in the order they are looked at; the first one down decides.
// Latched rows act once per fresh press; Up and Down move for as long as they are held.
constexpr KeyAction kBossKeys[] = {
    {{{KEY_ESC}}, 1, [] { game.outcome = GameOutcome::Quit; }},
    {kSelectKeys, 1, [] { boss.fire_request = 1; }},
    {kLaneLeftKeys, 1, [] { if (boss.lane > 0) boss.lane -= 1; }},
    {kLaneRightKeys, 1, [] { if (boss.lane < kLanes - 1) boss.lane += 1; }},
    {{{KEY_UP}}, 0, [] { hero.y -= kHeroStep; }},
    {{{KEY_DOWN}}, 0, [] { hero.y += kHeroStep; }},
};

}  // namespace

void setup_boss_stage()
{
    boss.boss_scroll = 0;
    game.outcome = GameOutcome::Running;

    hero.pose = HeroPose::BossStage;
    key_latch = 1;  // keys still held from the street are not new presses

    boss.lane = 1;
    hero.x = lane_x[1];
    hero.y = kHeroStartY;

    hero.energy = 60;
    hud.gauge_blink_threshold = 15;
    boss.refill_countdown = kRefillFrames;

    seed_stars();
    reset_foes();

    boss.frame = 0;
    boss.stage_phase = BossPhase::Waves;
    set_waves(kFirstWaveSlots, kFirstWaveInterval);
    boss.spawn_countdown = kFirstWaveInterval;

    boss.music = SndBossMusic;
    play_sound(boss.music, 255, 128, 1000, 1);
}

void apply_boss_timeline()
{
    for (const TimelineEvent &e : kTimeline)
        if (e.frame == boss.frame)
            e.apply();
}

void run_boss_frame()
{
    boss.frame += 1;
    apply_boss_timeline();

    BITMAP *bb = assets.back_buffer;
    // From the final wave on the buffer is not cleared: the image is drawn over the last frame.
    if (boss.stage_phase <= BossPhase::Standoff)
        clear_to_color(bb, 0);
    if (boss.stage_phase == BossPhase::Descent)
        boss.boss_scroll += 1;
    if (boss.stage_phase >= BossPhase::Descent)
        draw_masked(bb, gfx(GfxBoss), 0, boss.boss_scroll - kBossImageH);

    read_boss_keys();
    step_stars();
    step_shots();
    step_foes();
    move_boss_hero();
    resolve_boss_hits();
    draw_hud();
    draw_banner();
    present_frame(Screen::Boss);
}

void run_boss_stage()
{
    setup_boss_stage();
    while (game.outcome == GameOutcome::Running)
        run_boss_frame();
    key_latch = 1;
    stop_sound(SndAlarm);
    stop_sound(boss.music);
}

void read_boss_keys() { read_key_table(kBossKeys); }

void move_boss_hero()
{
    // Sliding to a lane holds the latch, so presses during the slide count for nothing.
    const int32_t target = lane_x[boss.lane];
    if (hero.x < target) {
        hero.x += kHeroStep;
        key_latch = 1;
    }
    if (hero.x > target) {
        hero.x -= kHeroStep;
        key_latch = 1;
    }
    if (hero.y > kHeroBottomY)
        hero.y = kHeroBottomY;
    if (hero.y < kHeroTopY)
        hero.y = kHeroTopY;

    // The hero shakes: x first, then y.
    boss.hero_draw_x = hero.x + kHeroDrawDx + next_random(game_random) % kHeroShake;
    boss.hero_draw_y = hero.y + next_random(game_random) % kHeroShake;
    draw_masked(assets.back_buffer, assets.hero_frames[static_cast<int>(HeroPose::BossStage)], boss.hero_draw_x,
                boss.hero_draw_y);
}

void seed_stars()
{
    for (Star &s : boss.stars) {
        s.x = next_random(game_random) % 320;
        s.y = next_random(game_random) % 240;
        s.speed = 1 + next_random(game_random) % 3;
        s.sprite = gfx(GfxStarFirst + next_random(game_random) % 3);
    }
}

void step_stars()
{
    for (Star &s : boss.stars) {
        s.y += s.speed;
        if (boss.stage_phase == BossPhase::Waves && s.y > 240)
            s.y = 0;
        if (s.y < 240)
            draw_masked(assets.back_buffer, s.sprite, s.x, s.y);
    }
}
