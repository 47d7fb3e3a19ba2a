// Contacts (stub).
#include "actors.h"
void resolve_contacts() {}
void resolve_hit(int) {}
void kill_actor(int) {}
void hurt_hero(int) {}
