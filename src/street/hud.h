// The head-up display, the banner messages, and the get-ready and game-over screens.
#pragma once

#include <cstdint>

#include "world.h"

// The blender's alpha of every translucent fill (menu marker, HUD box, washes), and the
// lighter one of a soft flash.
constexpr int32_t kTranslucentAlpha = 200;
constexpr int32_t kSoftFlashAlpha = 110;

void draw_hud(World &w);
void draw_banner(World &w);

// Waiting screens (their dismiss keys are read by poll_dismiss_keys, keys.h).
void show_get_ready(World &w);
void show_game_over(World &w);
