// The title screen and the main menu, help, the high-score screen and name entry.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;
struct FONT;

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

// Name entry for the lost game's score (w.name_entry.entry), then the score screen.
void tick_name_entry(World &w, const Keys &keys);
void draw_name_entry(const World &w, BITMAP *bb);
void read_name_keys(World &w, const Keys &keys);

// Saves the entry just entered into the table at once (merged with the table on disk, so a
// game ended before QUIT keeps it); a failed save is tried again at QUIT.
void keep_new_score(World &w, const HighScoreEntry &entry);

// The high-score screen (open_scores), until a dismiss key; then the menu.
void tick_scores(World &w, const Keys &keys);
void draw_scores(const World &w, BITMAP *bb);
// A name from the table as the score screen shows it, in out (64 characters): every byte
// the fonts have no picture for (control bytes, bytes past '~') as '?', cut to its longest
// start at most max_width pixels wide in font f. The table keeps the name's own bytes.
void shown_score_name(const char *name, FONT *f, int max_width, char *out);

// Help pages (open_help).
void tick_help(World &w, const Keys &keys);
void draw_help(const World &w, BITMAP *bb);
void read_help_keys(World &w, const Keys &keys);
void draw_help_page(const World &w, int page, BITMAP *bb);
