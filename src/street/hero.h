// The hero, the street keys, the key latch and the special power.
#pragma once

#include <cstdint>

enum class HeroPose : int32_t {
    DoubleHit = 0, Jump = 1, KickRight = 2, KickLeft = 3, Stand = 4,
    PunchRight = 5, PunchLeft = 6, Special = 7, BossStage = 8,
};

struct HeroState {
    HeroPose pose;
    int32_t x, y;
    int32_t jump_offset;
    int32_t action_countdown;
    int32_t jump_speed;
    int32_t jump_height;
    int32_t jump_phase;
    int32_t energy;
};
extern HeroState hero;

void read_hero_keys();
void step_hero_action();
// Pose Stand, centred, feet on the bottom row, on the ground.
void place_hero_standing();

void fire_special();
// The bonus for slimes in view, after a release by Space.
void apply_slime_bonus();
