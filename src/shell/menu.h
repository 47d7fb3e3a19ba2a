// The title screen and the main menu, and the backdrop pictures other screens share.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

// After a game the title timer starts again from here, past the logo's and the menu's
// cues, so that the menu shows at once and neither sound plays again.
constexpr int32_t kTitleTimerAfterGame = 200;

// The title and the menu: one tick and one draw for both (the title's phases lead to the
// menu). A START hands over to get ready, HELP and SCORES to their screens.
void tick_title_menu(World &w, const Keys &keys);
void draw_title_menu(const World &w, BITMAP *bb);
void read_menu_keys(World &w, const Keys &keys);
// The two bouncing backdrop pictures (menu, score screen, name entry).
void step_menu_backdrop(World &w);
void draw_menu_backdrop(const World &w, BITMAP *bb);
