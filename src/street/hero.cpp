// The hero and the street keys (stub).
#include "hero.h"
HeroState hero;
int32_t key_latch;
void read_hero_keys() {}
void step_hero_action() {}
void place_hero_standing() {}
