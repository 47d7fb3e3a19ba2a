// The boss stage loop (stub).
#include "boss.h"
BossState boss;
const int32_t lane_x[3] = {30, 130, 230};
void run_boss_stage() {}
void setup_boss_stage() {}
void run_boss_frame() {}
void apply_boss_timeline() {}
void read_boss_keys() {}
void move_boss_hero() {}
void seed_stars() {}
void step_stars() {}
