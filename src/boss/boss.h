// The boss stage: a vertical shooter in three lanes under a fixed timeline.
#pragma once

#include <cstdint>

#include "catalogue.h"
#include "keys.h"
#include "masks.h"
#include "world.h"

struct BITMAP;

// The stage's rules, shared with the demo player.
constexpr int kLanes = 3;
constexpr int32_t kFoeW = kBlastW, kFoeH = kBlastH;                // a foe's hit box: its picture
constexpr int32_t kFoeGoneBelow = 240;                             // a foe below this is gone
constexpr int32_t kHeroW = kBossHeroBoxW, kHeroH = kBossHeroBoxH;  // the hero's hit box, drawn kHeroDrawDx right of x
constexpr int32_t kHeroDrawDx = 14;
constexpr int32_t kHeroShake = 4;     // the drawing shakes 0..kHeroShake-1 right and down
constexpr int32_t kHeroStep = 4;      // the hero's slide and climb per frame
constexpr int32_t kHeroStartY = 135;  // the hero's y at the start and after a lost life
constexpr int32_t kShotW = 2, kShotH = 10;
constexpr int32_t kShotDx = 30;  // a shot leaves from its lane's x plus this
constexpr int32_t kShotSpeed = 4;
constexpr int32_t kShotGoneAbove = -10;    // a shot above this is gone
constexpr int32_t kShotCost = 15;          // energy a shot takes; more is needed to fire
constexpr int32_t kFullEnergy = 60;        // energy refills while below this
constexpr int32_t kRefillFrames = 4;       // one point of energy each kRefillFrames + 1 frames
constexpr int32_t kFinalWaveFrame = 6100;  // the stage's endless last wave begins

// The keys that move the hero a lane left or right (fire: kSelectKeys).
constexpr KeyGroup kLaneLeftKeys{{KEY_LEFT, KEY_A}};
constexpr KeyGroup kLaneRightKeys{{KEY_RIGHT, KEY_S}};

extern const int32_t lane_x[kLanes];

// The stage's set-up: the hero in the middle lane, full energy, stars, the first wave.
void setup_boss_stage(World &w);
// One frame of the stage (it sets the stage up on its first frame, ends the frame it was
// hit in after a waiting screen, and once the game is over hands back to the street).
void tick_boss(World &w, const Keys &keys);
// The field's part of a frame: the keys, the shots, the foes, the hero's slide and shake,
// and the shots striking foes (a foe shot this frame can no longer touch the hero). The
// stage's frame runs it, and so does the demo player's foresight on copies of the world.
void step_boss_field(World &w, const Keys &keys);
void draw_boss(const World &w, BITMAP *bb);
void apply_boss_timeline(World &w);
void read_boss_keys(World &w, const Keys &keys);
void move_boss_hero(World &w);
void seed_stars(World &w);
void step_stars(World &w);
// The field's layers as the frame's steps left them: stars, shots, foes.
void draw_stars(const World &w, BITMAP *bb);
void draw_shots(const World &w, BITMAP *bb);
void draw_foes(const World &w, BITMAP *bb);

void reset_foes(World &w);
void step_foes(World &w);
void spawn_foe(World &w);
void step_shots(World &w);
void fire_shot(World &w);
// The shots strike the falling foes they touch, one foe each.
void strike_foes(World &w);
void resolve_shot(World &w, int s);
// The first falling foe (slot number) that touches the hero's box placed at (x, y) and
// grown by `margin` pixels right and down, or -1. (Inline: the demo player's foresight asks
// it in every frame it plays out.)
inline int foe_touching_hero(const World &w, int32_t x, int32_t y, int32_t margin)
{
    for (int i = 0; i < w.boss.slot_limit; i++) {
        const Foe &f = w.boss.foes[i];
        if (f.state == FoeState::Falling &&
            boxes_overlap(kHeroW + margin, kHeroH + margin, x, y, kFoeW, kFoeH, f.x, f.y))
            return i;
    }
    return -1;
}
// The falling foes against the hero where he is drawn; true when he lost a life (the frame
// then ends after a waiting screen).
bool resolve_hero_contact(World &w);
