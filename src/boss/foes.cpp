// Foes and shots (stub).
#include "boss.h"
void reset_foes() {}
void step_foes() {}
void spawn_foe() {}
void step_shots() {}
void fire_shot() {}
void resolve_boss_hits() {}
void resolve_shot(int) {}
