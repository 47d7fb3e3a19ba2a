// The running game: reset, the street stage, level progression, the finale and the end
// of a game (the records are in world.h).
#pragma once

#include "world.h"

void reset_game(World &w);
void run_street_stage(World &w);
// One frame of the street loop: progression or finale, drawing, contacts, present.
void run_street_frame(World &w);
void advance_level(World &w);
// One step of the finale (the hero shakes, rises, then the boss stage runs).
void step_finale(World &w);
// The end of a game: the high-score check for a lost game.
void end_game(World &w);
