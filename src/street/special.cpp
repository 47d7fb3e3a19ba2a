// The special power (stub).
#include "hero.h"
void fire_special() {}
void apply_slime_bonus() {}
