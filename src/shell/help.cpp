// Help pages: three pages of text, turned with Left and Right, left with Esc, Enter or Space.
#include "help.h"

#include <allegro.h>

#include "assets.h"
#include "catalogue.h"
#include "drawing.h"
#include "key_table.h"
#include "keys.h"

namespace {

constexpr int kPages = 3;
// Slots a page does not fill are null pointers, so they must stay out of reach of the drawing
// loop.
constexpr int kSlots = 40;
// Every page must fill slots 0 to 9, with " " for a blank line, since each one is passed to a %s
// without a null check.
constexpr int kLines = 9;  // slots 1 to 9 are drawn; the rest hold no text

// Slot 0 is the page's title; " " is an empty line.
const char *const help_pages[kPages][kSlots] = {
    {
        "the story",
        "You are ZIXA, lonewolf and",
        "only survivor after an alien",
        "attack.",
        " ",
        "If you want to live on, you",
        "must resist the aliens. If you",
        "can reach the mutant HQ there's",
        "a chance that you can restore",
        "life on earth as we know it...",
    },
    {
        "keys",
        "jump - up",
        "kick - CTRL + left & right (or A & S)",
        "punch - left & right",
        "dblhit - down",
        "special - space (when charged!)",
        " ",
        "Avoid or destroy approaching enemies.",
        "Charge special power & energy with",
        "pounding hearts. Key ESC exits.",
    },
    {
        "credits",
        "ZIXA - made by the ZIXA team",
        " ",
        "The hero's graphics are drawn",
        "by the game's own asset forge",
        "and may be shared with the game.",
        " ",
        "Made with the Allegro 4 library",
        " ",
        "(c) 2026 the ZIXA team",
    },
};

// Wraps, so Left on page 0 gives page 2; the result is a valid index into help_pages as long as p
// is one.
int previous_page(int p) { return p == 0 ? kPages - 1 : p - 1; }
int next_page(int p) { return p == kPages - 1 ? 0 : p + 1; }

// The sound is only queued in the world here; the frame loop starts it after the tick, before the
// page is drawn.
void turn_to(World &w, int page, int sound)
{
    w.help.page = page;
    emit_sound(w, sound);
}

// Help's own leave keys: Ctrl does not leave it.
constexpr KeyGroup kLeaveKeys{{KEY_ESC, KEY_ENTER, KEY_SPACE}};

// clang-format off
const KeyAction help_keys[] = {
    {kLeaveKeys, 1, [](World &w) { w.dismiss_flag = 1; emit_sound(w, SndConfirm); }},
    {{{KEY_LEFT}}, 1, [](World &w) { turn_to(w, previous_page(w.help.page), SndBlipDown); }},
    {{{KEY_RIGHT}}, 1, [](World &w) { turn_to(w, next_page(w.help.page), SndBlipUp); }},
};
// clang-format on

}  // namespace

void tick_help(World &w, const Keys &keys)
{
    HelpState &h = w.help;
    if (h.entering) {
        h.entering = 0;
        h.page = 0;
        open_dismissable(w);
    }
    // Cleared before the dismiss test because the frame loop still calls draw_help after a tick
    // that leaves; with shown at 0 it draws nothing and the menu follows in the same frame.
    h.shown = 0;
    if (w.dismiss_flag) {
        open_menu_again(w);
        return;
    }
    h.shown = 1;
    // Read after the dismiss test, so a leave key still shows the page for this frame and the menu
    // opens on the next tick. A page turn is drawn at once, as the draw follows this tick.
    read_help_keys(w, keys);
}

void draw_help(const World &w, BITMAP *bb)
{
    if (!w.help.shown)
        return;
    clear_to_color(bb, 0);
    draw_help_page(w, w.help.page, bb);
}

void read_help_keys(World &w, const Keys &keys) { read_key_table(w, keys, help_keys); }

// p indexes help_pages unchecked and must be 0 to 2.
void draw_help_page(const World &w, int p, BITMAP *bb)
{
    FONT *small = assets.small_font;
    const char *const *page = help_pages[p];
    textout_centre_ex(bb, assets.large_font, "HELP!", 160, 22, -1, -1);
    text_printf_centre(bb, small, 160, 59, -1, -1, "%s", page[0]);
    // Starts at 1 because slot 0 is the title drawn above; the lines run from y 84 to y 180, clear
    // of the footer at 220.
    for (int i = 1; i <= kLines; i++)
        text_printf_centre(bb, small, 160, 72 + 12 * i, -1, -1, "%s", page[i]);
    // The footer names the neighbouring pages by their titles: page 0 shows "credits" on the left
    // and "keys" on the right.
    text_printf(bb, small, 0, 220, -1, -1, "<- %s", help_pages[previous_page(p)][0]);
    text_printf_right(bb, small, 320, 220, -1, -1, "%s ->", help_pages[next_page(p)][0]);
    text_printf(bb, small, 150, 220, -1, -1, "p. %d", w.help.page + 1);
}
