// The head-up display and the banner messages.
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
