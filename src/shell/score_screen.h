// The high-score screen.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;
struct FONT;

// The high-score screen (open_scores), until a dismiss key; then the menu.
void tick_scores(World &w, const Keys &keys);
void draw_scores(const World &w, BITMAP *bb);
// A name from the table as the score screen shows it, in out (64 characters): every byte
// the fonts have no picture for (control bytes, bytes past '~') as '?', cut to its longest
// start at most max_width pixels wide in font f. The table keeps the name's own bytes.
void shown_score_name(const char *name, FONT *f, int max_width, char *out);
