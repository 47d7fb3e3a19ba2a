// The boss stage: set-up, its frame, the timeline, the keys, the hero's flight and the star field.
#include "boss.h"

#include <allegro.h>

#include <cstdlib>

#include "assets.h"
#include "catalogue.h"
#include "drawing.h"
#include "hero.h"
#include "hud.h"
#include "key_table.h"
#include "keys.h"
#include "platform.h"
#include "street.h"

const int32_t lane_x[kLanes] = {30, 130, 230};

namespace {

constexpr int32_t kHeroTopY = 40;
constexpr int32_t kHeroBottomY = 142;

// The first wave, until the timeline changes it: foe slots in use and frames between foes.
constexpr int32_t kFirstWaveSlots = 4;
constexpr int32_t kFirstWaveInterval = 50;

void set_waves(World &w, int32_t slot_limit, int32_t spawn_interval)
{
    w.boss.slot_limit = slot_limit;
    w.boss.spawn_interval = spawn_interval;
}

// The stage's fixed timeline: each event fires in the one frame whose number it names.
struct TimelineEvent {
    int32_t frame;
    void (*apply)(World &w);
};

constexpr TimelineEvent kTimeline[] = {
    {1000, [](World &w) { set_waves(w, 8, 75); }},
    {2000, [](World &w) { set_waves(w, 6, 30); }},
    {3000, [](World &w) { set_waves(w, 10, 100); }},
    {4000, [](World &w) { set_waves(w, 4, 75); }},
    {5000,
     [](World &w) {
         emit_stop(w, w.boss.music);
         w.boss.music = SndFinalMusic;
         emit_sound(w, w.boss.music);
         w.boss.stage_phase = BossPhase::Approach;
     }},
    {5250, [](World &w) { set_banner(w, StreetPhase::Message, "BOSS NEARBY!"); }},
    {5500, [](World &w) { w.boss.stage_phase = BossPhase::Descent; }},
    {5800,
     [](World &w) {
         w.boss.stage_phase = BossPhase::Standoff;
         emit_sound(w, SndAlarm);
     }},
    {kFinalWaveFrame,
     [](World &w) {
         reset_foes(w);
         set_waves(w, 16, 10);
         w.boss.stage_phase = BossPhase::FinalWave;
     }},
};

// The stage's keys, in the order they are looked at; the first one down decides.
// Latched rows act once per fresh press; Up and Down move for as long as they are held.
// clang-format off
constexpr KeyAction kBossKeys[] = {
    {{{KEY_ESC}}, 1, [](World &w) { w.game.outcome = GameOutcome::Quit; }},
    {kSelectKeys, 1, [](World &w) { w.boss.fire_request = 1; }},
    {kLaneLeftKeys, 1, [](World &w) { if (w.boss.lane > 0) w.boss.lane -= 1; }},
    {kLaneRightKeys, 1, [](World &w) { if (w.boss.lane < kLanes - 1) w.boss.lane += 1; }},
    {{{KEY_UP}}, 0, [](World &w) { w.hero.y -= kHeroStep; }},
    {{{KEY_DOWN}}, 0, [](World &w) { w.hero.y += kHeroStep; }},
};
// clang-format on

}  // namespace

void setup_boss_stage(World &w)
{
    w.boss.boss_scroll = 0;
    w.game.outcome = GameOutcome::Running;

    w.hero.pose = HeroPose::BossStage;
    w.key_latch = 1;  // keys still held from the street are not new presses

    w.boss.lane = 1;
    w.hero.x = lane_x[1];
    w.hero.y = kHeroStartY;

    w.hero.energy = kFullEnergy;
    w.hud.gauge_blink_threshold = 15;
    w.boss.refill_countdown = kRefillFrames;

    seed_stars(w);
    reset_foes(w);

    w.boss.frame = 0;
    w.boss.stage_phase = BossPhase::Waves;
    set_waves(w, kFirstWaveSlots, kFirstWaveInterval);
    w.boss.spawn_countdown = kFirstWaveInterval;

    w.boss.music = SndBossMusic;
    emit_sound(w, w.boss.music);
}

void apply_boss_timeline(World &w)
{
    for (const TimelineEvent &e : kTimeline)
        if (e.frame == w.boss.frame)
            e.apply(w);
}

void tick_boss(World &w, const Keys &keys)
{
    BossState &b = w.boss;
    b.shows = 0;
    if (b.entering) {
        b.entering = 0;
        setup_boss_stage(w);
    } else if (b.resume) {
        // Back from a waiting screen: the frame the hero was hit in ends here. After a
        // life lost the field is emptied and the stage goes on where it was.
        b.resume = 0;
        if (w.game.lives > 0) {
            reset_foes(w);
            w.hero.x = lane_x[b.lane];
            w.hero.y = kHeroStartY;
            emit_sound(w, b.music);
        }
        step_hud(w);
        step_banner(w);
        b.shows = kShowsHud;
        return;
    }
    if (w.game.outcome != GameOutcome::Running) {
        // The stage is over: back in the street, which ends the game.
        w.key_latch = 1;
        emit_stop(w, SndAlarm);
        emit_stop(w, b.music);
        b.running = 0;
        end_game(w);
        return;
    }

    b.frame += 1;
    apply_boss_timeline(w);
    if (b.stage_phase == BossPhase::Descent)
        b.boss_scroll += 1;

    step_stars(w);
    step_boss_field(w, keys);
    b.shows = kShowsField;
    if (resolve_hero_contact(w))
        return;
    step_hud(w);
    step_banner(w);
    b.shows |= kShowsHud;
}

void step_boss_field(World &w, const Keys &keys)
{
    read_boss_keys(w, keys);
    step_shots(w);
    step_foes(w);
    move_boss_hero(w);
    strike_foes(w);
}

void draw_boss(const World &w, BITMAP *bb)
{
    const BossState &b = w.boss;
    if (b.shows & kShowsField) {
        // From the final wave on the buffer is not cleared: the image is drawn over the last frame.
        if (b.stage_phase <= BossPhase::Standoff)
            clear_to_color(bb, 0);
        if (b.stage_phase >= BossPhase::Descent)
            draw_masked(bb, gfx(GfxBoss), 0, b.boss_scroll - kBossImageH);
        draw_stars(w, bb);
        draw_shots(w, bb);
        draw_foes(w, bb);
        draw_masked(bb, assets.hero_frames[static_cast<int>(HeroPose::BossStage)], b.hero_draw_x, b.hero_draw_y);
    }
    if (b.shows & kShowsHud) {
        draw_hud(w, bb);
        draw_banner(w, bb);
    }
}

void read_boss_keys(World &w, const Keys &keys) { read_key_table(w, keys, kBossKeys); }

void move_boss_hero(World &w)
{
    // Sliding to a lane holds the latch, so presses during the slide count for nothing.
    const int32_t target = lane_x[w.boss.lane];
    if (w.hero.x < target) {
        w.hero.x += kHeroStep;
        w.key_latch = 1;
    }
    if (w.hero.x > target) {
        w.hero.x -= kHeroStep;
        w.key_latch = 1;
    }
    if (w.hero.y > kHeroBottomY)
        w.hero.y = kHeroBottomY;
    if (w.hero.y < kHeroTopY)
        w.hero.y = kHeroTopY;

    // The hero shakes: x first, then y.
    w.boss.hero_draw_x = w.hero.x + kHeroDrawDx + next_random(w.random) % kHeroShake;
    w.boss.hero_draw_y = w.hero.y + next_random(w.random) % kHeroShake;
}

void draw_stars(const World &w, BITMAP *bb)
{
    for (const Star &s : w.boss.stars)
        if (s.y < 240)
            draw_masked(bb, s.sprite, s.x, s.y);
}

void seed_stars(World &w)
{
    for (Star &s : w.boss.stars) {
        s.x = next_random(w.random) % 320;
        s.y = next_random(w.random) % 240;
        s.speed = 1 + next_random(w.random) % 3;
        s.sprite = gfx(GfxStarFirst + next_random(w.random) % 3);
    }
}

void step_stars(World &w)
{
    for (Star &s : w.boss.stars) {
        s.y += s.speed;
        if (w.boss.stage_phase == BossPhase::Waves && s.y > 240)
            s.y = 0;
    }
}
