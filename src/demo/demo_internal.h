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
void play_boss(const World &w);
