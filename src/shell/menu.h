// The title screen and the main menu, help, the high-score screen and name entry.
#pragma once

#include "world.h"

// After a game the title timer starts again from here, past the logo's and the menu's
// cues, so that the menu shows at once and neither sound plays again.
constexpr int32_t kTitleTimerAfterGame = 200;

void step_title_menu(World &w);
void read_menu_keys(World &w);
void draw_menu_backdrop(World &w);

// Name entry into name (kNameLength characters and the terminator).
void enter_name(World &w, char *name, int32_t score);
void read_name_keys(World &w, char *name);

// Saves the entry just entered into the table at once (merged with the table on disk, so a
// game ended before QUIT keeps it); a failed save is tried again at QUIT.
void keep_new_score(World &w, const HighScoreEntry &entry);

// The high-score screen.
void show_high_scores(World &w);

// Help pages.
void show_help(World &w);
void read_help_keys(World &w);
void draw_help_page(const World &w, int page);
