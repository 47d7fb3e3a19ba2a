// The high-score screen: the ten rows over the title picture and the bouncing backdrop,
// until a dismiss key is pressed.
#include "score_screen.h"

#include <allegro.h>

#include <cstdio>

#include "assets.h"
#include "drawing.h"
#include "highscores.h"
#include "key_table.h"
#include "menu.h"

namespace {

// Rows sit at y = 60 + 12 * i, so the tenth starts at 168, above the best score at 190.
constexpr int kRowTop = 60;
constexpr int kRowPitch = 12;
constexpr int kNumberLeft = 95;
constexpr int kNameLeft = 120;
constexpr int kScoreRight = 225;
constexpr int kColumnGap = 4;        // between a name and its score
constexpr int kBestNameWidth = 300;  // the best's name, centred under the table
constexpr char kFirstShown = ' ', kLastShown = '~', kStandIn = '?';
// Taken from the table's own field, so a full name and its terminator fit the buffer.
constexpr int kShownNameSize = sizeof(HighScoreEntry::name);

}  // namespace

void tick_scores(World &w, const Keys &keys)
{
    ScoresState &s = w.scores;
    if (s.entering) {
        s.entering = 0;
        open_dismissable(w);
    }
    // Cleared before the dismiss check, so on the tick that leaves, draw_scores returns without
    // touching the bitmap.
    s.shown = 0;
    if (w.dismiss_flag) {
        emit_event(w, FrameEventKind::ClearKeyBuffer);
        if (s.from == ScoresFrom::Menu) {
            open_menu_again(w);
        } else {
            open_title_after_game(w, w.name_entry.blink);
        }
        return;
    }
    s.shown = 1;
    // Polled after the check above, so a key noted here closes the screen on the next tick.
    poll_dismiss_keys(w, keys);
    step_menu_backdrop(w);
}

void draw_scores(const World &w, BITMAP *bb)
{
    if (!w.scores.shown)
        return;
    FONT *small = assets.small_font;
    clear_to_color(bb, 0);
    draw_masked(bb, gfx(GfxTitle), 93, 32);
    draw_menu_backdrop(w, bb);
    textout_centre_ex(bb, assets.large_font, "TOP ZIXA", 160, 30, -1, -1);
    char shown[kShownNameSize];
    for (int i = 0; i < 10; i++) {
        const HighScoreEntry &row = w.high_scores.rows[i];
        int y = kRowTop + kRowPitch * i;
        char score[16];
        std::snprintf(score, sizeof score, "%05u", static_cast<unsigned>(row.score));
        text_printf(bb, small, kNumberLeft, y, -1, -1, "%d.", i + 1);
        // The name gets what the score leaves: a score 40 pixels wide allows 225 - 40 - 4 - 120 =
        // 61.
        shown_score_name(row.name, small, kScoreRight - text_length(small, score) - kColumnGap - kNameLeft, shown);
        text_printf(bb, small, kNameLeft, y, -1, -1, "%s", shown);
        text_printf_right(bb, small, kScoreRight, y, -1, -1, "%s", score);
    }
    text_printf_centre(bb, small, 160, 190, -1, -1, "%u", static_cast<unsigned>(w.high_scores.rows[0].score));
    shown_score_name(w.high_scores.rows[0].name, small, kBestNameWidth, shown);
    text_printf_centre(bb, small, 160, 202, -1, -1, "%s", shown);
}

// The caller's out must hold kShownNameSize bytes; a max_width below the first character's width
// gives an empty string.
void shown_score_name(const char *name, FONT *f, int max_width, char *out)
{
    int n = 0, width = 0;
    for (; n < kShownNameSize - 1 && name[n]; n++) {
        // Bytes above 127 fail this test whether char is signed or not.
        const char c = name[n] >= kFirstShown && name[n] <= kLastShown ? name[n] : kStandIn;
        const char one[2] = {c, '\0'};
        width += text_length(f, one);
        // Leaves before storing: with 10-pixel characters and a limit of 25, the third makes 30,
        // so two are kept and the terminator goes to out[2].
        if (width > max_width)
            break;
        out[n] = c;
    }
    out[n] = '\0';
}
