// The running game: reset, the street stage, level progression, the finale and the end
// of a game (the records are in world.h).
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

void reset_game(World &w);
// One frame of the street: progression or the finale, the hero's keys and move, the
// spawns, the actors, the HUD and banner, the contacts. At its start it ends the game when
// the game is over, and carries the frame on after a waiting screen.
void tick_street(World &w, const Keys &keys);
void draw_street(const World &w, BITMAP *bb);
// The yellow wash over the street frame in which a heart charged the special.
void draw_charged_wash(const World &w, BITMAP *bb);
void advance_level(World &w);
// One step of the finale: the hero shakes and rises; true once the boss stage begins.
bool step_finale(World &w);
// The end of a game: name entry for a lost game whose score makes the table, else the menu.
void end_game(World &w);
