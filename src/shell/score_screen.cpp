// The high-score screen: the ten rows over the title picture and the bouncing backdrop,
// until a dismiss key is pressed.
#include <allegro.h>

#include "assets.h"
#include "drawing.h"
#include "highscores.h"
#include "key_table.h"
#include "menu.h"

namespace {

constexpr int kRowTop = 60;
constexpr int kRowPitch = 12;

}  // namespace

void show_high_scores(World &w, ScoresFrom from)
{
    w.scores.from = from;
    w.scores.entering = 1;
    w.screen = Screen::Scores;
}

void step_high_scores(World &w, const Keys &keys)
{
    ScoresState &s = w.scores;
    if (s.entering) {
        s.entering = 0;
        w.key_latch = 1;
        w.dismiss_flag = 0;
    }
    s.shown = 0;
    if (w.dismiss_flag) {
        // Only a live keyboard has a buffer to empty.
        if (keyboard_driver)
            clear_keybuf();
        if (s.from == ScoresFrom::Menu) {
            return_to_menu(w);
        } else {
            w.menu.after_game = 1;
            w.screen = Screen::Title;
        }
        return;
    }
    s.shown = 1;
    poll_dismiss_keys(w, keys);
    step_menu_backdrop(w);
}

void draw_high_scores(const World &w, BITMAP *bb)
{
    if (!w.scores.shown)
        return;
    FONT *small = assets.small_font;
    clear_to_color(bb, 0);
    draw_masked(bb, gfx(GfxTitle), 93, 32);
    draw_menu_backdrop(w, bb);
    textout_centre_ex(bb, assets.large_font, "TOP ZIXA", 160, 30, -1, -1);
    for (int i = 0; i < 10; i++) {
        const HighScoreEntry &row = w.high_scores.rows[i];
        int y = kRowTop + kRowPitch * i;
        text_printf(bb, small, 95, y, -1, -1, "%d.", i + 1);
        text_printf(bb, small, 120, y, -1, -1, "%s", row.name);
        text_printf_right(bb, small, 225, y, -1, -1, "%05u", static_cast<unsigned>(row.score));
    }
    text_printf_centre(bb, small, 160, 190, -1, -1, "%u", static_cast<unsigned>(w.high_scores.rows[0].score));
    text_printf_centre(bb, small, 160, 202, -1, -1, "%s", w.high_scores.rows[0].name);
}
