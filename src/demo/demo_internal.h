// Shared between the demo player's own files.
#pragma once

#include "world.h"

// Holds key k (0: none) and releases every other key the demo player uses.
void hold_only(int k);

// Sets the keys for the next frame of the street (street_planner.cpp) and of the boss
// stage (boss_planner.cpp).
void play_street(const World &w);
// Forgets the contacts the street planner has worked out (the masks may have changed).
void forget_contacts();
// Touches of aliens that take the last of this much energy (a life is lost at 0 or below).
int touches_to_lose_a_life(int energy);
void play_boss(const World &w);

// The boss planner's foresight. A plan moves `steps` lanes toward `dir` (-1 or +1), firing
// meanwhile, freely or sparingly; it is played out for kBossLook frames on a copy of the
// world by the stage's own field frames (step_boss_field), unheard.
constexpr int kBossLook = 170;
struct BossPlan {
    int dir, steps;
};
// Stay, one lane or two lanes to either side.
constexpr BossPlan kBossPlans[] = {{0, 0}, {-1, 1}, {1, 1}, {-1, 2}, {1, 2}};

// One foreseen frame: the key pressed (0: none), then the field after the frame's shots,
// foes and slide and after the shots have struck, before the foes are tested against the hero.
struct ForeseenFoe {
    int32_t live, x, y;  // live: falling
};
struct BossForesightFrame {
    int key;
    int32_t lane, x, energy;
    HeroShot shots[kShotSlots];
    ForeseenFoe foes[kFoeSlots];
};
// Plays `plan` out from world w as the planner does, each frame t into trail[t - 1] (room
// for kBossLook frames); returns the frame of the first foreseen contact (kBossLook + 1:
// none), the last frame written. New foes are not foreseen.
int foresee_boss_plan(const World &w, BossPlan plan, bool sparing, BossForesightFrame *trail);
