// The title screen and the main menu, help, the high-score screen and name entry.
#pragma once

#include "world.h"

struct FONT;

// After a game the title timer starts again from here, past the logo's and the menu's
// cues, so that the menu shows at once and neither sound plays again.
constexpr int32_t kTitleTimerAfterGame = 200;

void step_title_menu(World &w);
void read_menu_keys(World &w);
void draw_menu_backdrop(World &w);

// Name entry into name (kNameLength characters and the terminator).
void enter_name(World &w, char *name, int32_t score);
void read_name_keys(World &w, char *name);

// The high-score screen.
void show_high_scores(World &w);
// A name from the table as the score screen shows it, in out (64 characters): every byte
// the fonts have no picture for (control bytes, bytes past '~') as '?', cut to its longest
// start at most max_width pixels wide in font f. The table keeps the name's own bytes.
void shown_score_name(const char *name, FONT *f, int max_width, char *out);

// Help pages.
void show_help(World &w);
void read_help_keys(World &w);
void draw_help_page(const World &w, int page);
