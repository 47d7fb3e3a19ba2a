// The boss stage: a vertical shooter in three lanes under a fixed timeline.
#pragma once

#include <cstdint>

#include "catalogue.h"
#include "keys.h"

struct BITMAP;

enum class BossPhase : int32_t { Waves = 0, Approach = 1, Descent = 2, Standoff = 3, FinalWave = 4 };
enum class FoeState : int32_t { Empty = 0, Falling = 1, Exploding = 2 };

struct Star {
    int32_t x, y, speed;
    BITMAP *sprite;
};

struct Foe {
    FoeState state;
    int32_t x, y;
    int32_t speed;
    int32_t angle;
    int32_t spin;
    int32_t blast_timer;
    int32_t blast_frame;
    BITMAP *sprite;
};

struct HeroShot {
    int32_t active;
    int32_t x, y;
};

// The stage's rules, shared with the demo player.
constexpr int kLanes = 3;
constexpr int32_t kFoeW = kBlastW, kFoeH = kBlastH;  // a foe's hit box: its picture
constexpr int32_t kFoeGoneBelow = 240;           // a foe below this is gone
constexpr int32_t kHeroW = kBossHeroBoxW, kHeroH = kBossHeroBoxH;  // the hero's hit box, drawn kHeroDrawDx right of x
constexpr int32_t kHeroDrawDx = 14;
constexpr int32_t kHeroShake = 4;                // the drawing shakes 0..kHeroShake-1 right and down
constexpr int32_t kHeroStep = 4;                 // the hero's slide and climb per frame
constexpr int32_t kHeroStartY = 135;             // the hero's y at the start and after a lost life
constexpr int32_t kShotW = 2, kShotH = 10;
constexpr int32_t kShotDx = 30;                  // a shot leaves from its lane's x plus this
constexpr int32_t kShotSpeed = 4;
constexpr int32_t kShotGoneAbove = -10;          // a shot above this is gone
constexpr int32_t kShotCost = 15;                // energy a shot takes; more is needed to fire
constexpr int32_t kFullEnergy = 60;              // energy refills while below this
constexpr int32_t kRefillFrames = 4;             // one point of energy each kRefillFrames + 1 frames
constexpr int32_t kFinalWaveFrame = 6100;        // the stage's endless last wave begins

// The keys that move the hero a lane left or right (fire: kSelectKeys).
constexpr KeyGroup kLaneLeftKeys{{KEY_LEFT, KEY_A}};
constexpr KeyGroup kLaneRightKeys{{KEY_RIGHT, KEY_S}};

constexpr int kFoeSlots = 20;
constexpr int kShotSlots = 4;
constexpr int kStars = 200;

struct BossState {
    int32_t frame;
    BossPhase stage_phase;
    int32_t slot_limit;
    int32_t spawn_interval;
    int32_t spawn_countdown;
    int32_t lane;
    int32_t hero_draw_x, hero_draw_y;
    int32_t refill_countdown;
    int32_t fire_request;
    HeroShot shots[kShotSlots];
    Foe foes[kFoeSlots];
    Star stars[kStars];
    int32_t music;
    int32_t boss_scroll;
};
extern BossState boss;

extern const int32_t lane_x[kLanes];

void run_boss_stage();
// The stage's set-up, and one frame of it (run_boss_stage loops over these).
void setup_boss_stage();
void run_boss_frame();
void apply_boss_timeline();
void read_boss_keys();
void move_boss_hero();
void seed_stars();
void step_stars();

void reset_foes();
void step_foes();
void spawn_foe();
void step_shots();
void fire_shot();
void resolve_boss_hits();
void resolve_shot(int s);
