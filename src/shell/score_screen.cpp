// The high-score screen: the ten rows over the title picture and the bouncing backdrop,
// until a dismiss key is pressed.
#include <allegro.h>

#include "assets.h"
#include "drawing.h"
#include "highscores.h"
#include "key_table.h"
#include "keys.h"
#include "menu.h"
#include "platform.h"

namespace {

constexpr int kRowTop = 60;
constexpr int kRowPitch = 12;

void draw_score_screen(World &w)
{
    BITMAP *bb = assets.back_buffer;
    FONT *small = assets.small_font;
    BITMAP *title = gfx(GfxTitle);
    draw_masked(bb, title, 93, 32);
    draw_menu_backdrop(w);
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

}  // namespace

void show_high_scores(World &w)
{
    w.key_latch = 1;
    w.dismiss_flag = 0;
    while (!w.dismiss_flag) {
        clear_to_color(assets.back_buffer, 0);
        poll_dismiss_keys(w);
        draw_score_screen(w);
        present_frame(Screen::Scores);
    }
    // Only a live keyboard has a buffer to empty.
    if (keyboard_driver)
        clear_keybuf();
}
