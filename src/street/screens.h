// The waiting screens: get ready and game over.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

// The waiting screens: get ready (before a game, after a life lost) and game over. The
// wipe slides in over the last picture and out over the text; then the screen waits for a
// dismiss key or kWaitFrames frames, and the screen it came from ends its frame.
// They are opened with open_get_ready and open_game_over (world.h).
void tick_wait(World &w, const Keys &keys);
void draw_wait(const World &w, BITMAP *bb);
