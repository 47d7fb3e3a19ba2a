// Title screen and main menu: the zoom, the logo, the menu with its marker and the two
// bouncing backdrop pictures.
#include "menu.h"

#include <allegro.h>

#include "assets.h"
#include "drawing.h"
#include "game_state.h"
#include "highscores.h"
#include "key_table.h"
#include "keys.h"
#include "sound.h"


namespace {

// The zoomed slice of the title picture: 64 x 196 from (36, 0).
constexpr int kSliceX = 36;
constexpr int kSliceW = 64;
constexpr int kSliceH = kPictureH;

// Title timer values that change the phase.
constexpr int32_t kLogoAt = 2;
constexpr int32_t kMenuAt = 50;
static_assert(kTitleTimerAfterGame > kMenuAt);

constexpr int kTitleX = 93, kTitleY = 32;
constexpr int kLogoX = 7, kLogoY = 12;

// Marker: shown while the blink counter is above 16, counter wraps after 30.
constexpr int32_t kMarkerShownAbove = 16;
constexpr int32_t kBlinkWrapAbove = 30;
constexpr int kItemSpacing = 22;

struct MenuLine {
    const char *text;
    int y;
};
const MenuLine menu_lines[] = {
    {"START", 110}, {"LEVEL", 132}, {"HELP", 154}, {"SCORES", 176}, {"QUIT", 198},
};

// Sound of a select key, by cursor value (LEVEL refused with only level 1 open is apart).
const int select_sound[6] = {-1, -1, SndConfirm, SndConfirm, SndConfirm, -1};

// Bounds of one backdrop picture; each is tested after the move.
struct BackdropBounds {
    int32_t max_x, min_x, min_y, max_y;
};
constexpr BackdropBounds first_bounds{221, -35, -69, 44};
constexpr BackdropBounds second_bounds{186, 0, -63, 44};

void select_item(World &w)
{
    w.menu.request = w.menu.cursor;
    int sound = (w.menu.cursor >= 0 && w.menu.cursor <= 5) ? select_sound[w.menu.cursor] : -1;
    if (w.game.highest_level == 0 && w.menu.cursor == RequestLevel)
        sound = SndRefusal;
    if (sound >= 0)
        play_sound(sound, 255, 128, 1000, 0);
}

// The menu's keys, in the order they are looked at; each acts once per press.
const KeyAction menu_keys[] = {
    {{{KEY_DOWN}}, 1, [](World &w) { w.menu.cursor += 1; play_sound(SndBlipDown, 255, 128, 1000, 0); }},
    {{{KEY_UP}}, 1, [](World &w) { w.menu.cursor -= 1; play_sound(SndBlipUp, 255, 128, 1000, 0); }},
    {kSelectKeys, 1, select_item},
};

void move_picture(BackdropPicture *p)
{
    p->x += p->dx;
    p->y += p->dy;
}

void bounce_picture(BackdropPicture *p, const BackdropBounds &b)
{
    if (p->x > b.max_x)
        p->dx = -p->dx;
    if (p->x < b.min_x)
        p->dx = -p->dx;
    if (p->y < b.min_y)
        p->dy = -p->dy;
    if (p->y > b.max_y)
        p->dy = -p->dy;
}

void draw_whole_masked(BITMAP *src, int x, int y)
{
    draw_masked(assets.back_buffer, src, x, y);
}

void step_zoom(World &w)
{
    // 0.1 is a double: the subtraction is done in double and stored back as float.
    w.menu.zoom = static_cast<float>(w.menu.zoom - 0.1);
    int zw = static_cast<int>(w.menu.zoom * kSliceW);
    int zh = static_cast<int>(w.menu.zoom * kSliceH);
    masked_stretch_blit(gfx(GfxTitle), assets.back_buffer, kSliceX, 0, kSliceW, kSliceH,
                        160 - zw / 2, 120 - zh / 2, zw, zh);
    if (w.menu.zoom < 1.0f)
        w.menu.title_phase = TitlePhase::Landed;
}

void draw_menu_items(World &w)
{
    BITMAP *bb = assets.back_buffer;
    for (const MenuLine &line : menu_lines)
        textout_centre_ex(bb, assets.large_font, line.text, 160, line.y, -1, -1);
    text_printf(bb, assets.small_font, 214, menu_lines[1].y, -1, -1, "(%d)", w.game.level_index + 1);
}

// The help pages and the score table draw their own frames into the back buffer: the
// menu frame that follows them starts again from a clear picture, as every frame does.
void redraw_title_picture()
{
    clear_to_color(assets.back_buffer, 0);
    draw_whole_masked(gfx(GfxTitle), kTitleX, kTitleY);
}

void step_menu(World &w)
{
    read_menu_keys(w);
    if (w.menu.cursor < 1)
        w.menu.cursor = 1;
    if (w.menu.cursor > 5)
        w.menu.cursor = 5;

    if (w.menu.request == RequestLevel) {
        w.menu.request = RequestNone;
        w.game.level_index += 1;
        if (w.game.level_index > w.game.highest_level)
            w.game.level_index = 0;
    }
    if (w.menu.request == RequestHelp) {
        w.menu.request = RequestNone;
        show_help(w);
        redraw_title_picture();
    }
    if (w.menu.request == RequestScores) {
        w.menu.request = RequestNone;
        show_high_scores(w);
        redraw_title_picture();
    }

    draw_menu_backdrop(w);

    w.menu.blink_counter += 1;
    if (w.menu.blink_counter > kMarkerShownAbove) {
        int top = 111 + kItemSpacing * (w.menu.cursor - 1);
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        fill_rect(assets.back_buffer, 85, top, 101, top + 17, makecol(255, 255, 255));
        if (w.menu.blink_counter > kBlinkWrapAbove)
            w.menu.blink_counter = 0;
    }

    draw_menu_items(w);
}

}  // namespace

void step_title_menu(World &w)
{
    if (w.menu.title_phase == TitlePhase::Zoom)
        step_zoom(w);
    if (w.menu.title_phase == TitlePhase::Zoom)
        return;

    w.game.level_frame += 1;
    if (w.game.level_frame == kLogoAt) {
        w.menu.title_phase = TitlePhase::Logo;
        stop_sound(SndTitleZoom);
        play_sound(SndSpecial, 255, 128, 1000, 0);
    }
    if (w.game.level_frame == kMenuAt) {
        w.menu.title_phase = TitlePhase::Menu;
        play_sound(SndMenuMusic, 255, 128, 1000, 1);
    }

    draw_whole_masked(gfx(GfxTitle), kTitleX, kTitleY);
    if (w.menu.title_phase == TitlePhase::Menu)
        step_menu(w);
    if (w.menu.title_phase == TitlePhase::Logo || w.menu.title_phase == TitlePhase::Menu)
        draw_whole_masked(gfx(GfxLogo), kLogoX, kLogoY);
}

void read_menu_keys(World &w) { read_key_table(w, menu_keys); }

void draw_menu_backdrop(World &w)
{
    move_picture(&w.backdrop.first);
    move_picture(&w.backdrop.second);
    bounce_picture(&w.backdrop.first, first_bounds);
    bounce_picture(&w.backdrop.second, second_bounds);
    draw_whole_masked(gfx(GfxBackdropA), w.backdrop.first.x, w.backdrop.first.y);
    draw_whole_masked(gfx(GfxBackdropB), w.backdrop.second.x, w.backdrop.second.y);
}
