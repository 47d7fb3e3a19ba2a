// Title screen and main menu: the zoom, the logo, the menu with its marker and the two
// bouncing backdrop pictures.
#include "menu.h"

#include <allegro.h>

#include "assets.h"
#include "drawing.h"
#include "game_state.h"
#include "highscores.h"
#include "keys.h"
#include "sound.h"

MenuState menu;
MenuBackdrop backdrop;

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

void select_item()
{
    menu.request = menu.cursor;
    int sound = (menu.cursor >= 0 && menu.cursor <= 5) ? select_sound[menu.cursor] : -1;
    if (game.highest_level == 0 && menu.cursor == RequestLevel)
        sound = SndRefusal;
    if (sound >= 0)
        play_sound(sound, 255, 128, 1000, 0);
}

// The menu's keys, in the order they are looked at; each acts once per press.
const KeyAction menu_keys[] = {
    {{{KEY_DOWN}}, 1, [] { menu.cursor += 1; play_sound(SndBlipDown, 255, 128, 1000, 0); }},
    {{{KEY_UP}}, 1, [] { menu.cursor -= 1; play_sound(SndBlipUp, 255, 128, 1000, 0); }},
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

void step_zoom()
{
    // 0.1 is a double: the subtraction is done in double and stored back as float.
    menu.zoom = static_cast<float>(menu.zoom - 0.1);
    int w = static_cast<int>(menu.zoom * kSliceW);
    int h = static_cast<int>(menu.zoom * kSliceH);
    masked_stretch_blit(gfx(GfxTitle), assets.back_buffer, kSliceX, 0, kSliceW, kSliceH,
                        160 - w / 2, 120 - h / 2, w, h);
    if (menu.zoom < 1.0f)
        menu.title_phase = TitlePhase::Landed;
}

void draw_menu_items()
{
    BITMAP *bb = assets.back_buffer;
    for (const MenuLine &line : menu_lines)
        textout_centre_ex(bb, assets.large_font, line.text, 160, line.y, -1, -1);
    text_printf(bb, assets.small_font, 214, menu_lines[1].y, -1, -1, "(%d)", game.level_index + 1);
}

// The help pages and the score table draw their own frames into the back buffer: the
// menu frame that follows them starts again from a clear picture, as every frame does.
void redraw_title_picture()
{
    clear_to_color(assets.back_buffer, 0);
    draw_whole_masked(gfx(GfxTitle), kTitleX, kTitleY);
}

void step_menu()
{
    read_menu_keys();
    if (menu.cursor < 1)
        menu.cursor = 1;
    if (menu.cursor > 5)
        menu.cursor = 5;

    if (menu.request == RequestLevel) {
        menu.request = RequestNone;
        game.level_index += 1;
        if (game.level_index > game.highest_level)
            game.level_index = 0;
    }
    if (menu.request == RequestHelp) {
        menu.request = RequestNone;
        show_help();
        redraw_title_picture();
    }
    if (menu.request == RequestScores) {
        menu.request = RequestNone;
        show_high_scores();
        redraw_title_picture();
    }

    draw_menu_backdrop();

    menu.blink_counter += 1;
    if (menu.blink_counter > kMarkerShownAbove) {
        int top = 111 + kItemSpacing * (menu.cursor - 1);
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        fill_rect(assets.back_buffer, 85, top, 101, top + 17, makecol(255, 255, 255));
        if (menu.blink_counter > kBlinkWrapAbove)
            menu.blink_counter = 0;
    }

    draw_menu_items();
}

}  // namespace

void step_title_menu()
{
    if (menu.title_phase == TitlePhase::Zoom)
        step_zoom();
    if (menu.title_phase == TitlePhase::Zoom)
        return;

    game.level_frame += 1;
    if (game.level_frame == kLogoAt) {
        menu.title_phase = TitlePhase::Logo;
        stop_sound(SndTitleZoom);
        play_sound(SndSpecial, 255, 128, 1000, 0);
    }
    if (game.level_frame == kMenuAt) {
        menu.title_phase = TitlePhase::Menu;
        play_sound(SndMenuMusic, 255, 128, 1000, 1);
    }

    draw_whole_masked(gfx(GfxTitle), kTitleX, kTitleY);
    if (menu.title_phase == TitlePhase::Menu)
        step_menu();
    if (menu.title_phase == TitlePhase::Logo || menu.title_phase == TitlePhase::Menu)
        draw_whole_masked(gfx(GfxLogo), kLogoX, kLogoY);
}

void read_menu_keys() { read_key_table(menu_keys); }

void draw_menu_backdrop()
{
    move_picture(&backdrop.first);
    move_picture(&backdrop.second);
    bounce_picture(&backdrop.first, first_bounds);
    bounce_picture(&backdrop.second, second_bounds);
    draw_whole_masked(gfx(GfxBackdropA), backdrop.first.x, backdrop.first.y);
    draw_whole_masked(gfx(GfxBackdropB), backdrop.second.x, backdrop.second.y);
}
