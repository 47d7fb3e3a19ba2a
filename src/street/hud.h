// The head-up display, the banner messages, and the get-ready and game-over screens.
#pragma once

#include <cstdint>

#include "keys.h"
#include "world.h"

struct BITMAP;

// The HUD: the score rolls up to the game's, the gauge blinks when charged; it shows the
// lives and the energy as they are at its step.
void step_hud(World &w);
void draw_hud(const World &w, BITMAP *bb);
// The banner layer: a message or the level banner counts down, the special's flashes run.
void step_banner(World &w);
void draw_banner(const World &w, BITMAP *bb);

// The waiting screens: get ready (before a game, after a life lost) and game over. The
// wipe slides in over the last picture and out over the text; then the screen waits for a
// dismiss key or kWaitFrames frames, and the screen it came from ends its frame.
// They are opened with open_get_ready and open_game_over (world.h).
void tick_wait(World &w, const Keys &keys);
void draw_wait(const World &w, BITMAP *bb);
