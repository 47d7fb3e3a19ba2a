// Title screen and main menu: the zoom, the logo, the menu with its marker and the two
// bouncing backdrop pictures.
#include "menu.h"

#include <allegro.h>

#include "assets.h"
#include "catalogue.h"
#include "drawing.h"
#include "key_table.h"
#include "keys.h"
#include "street.h"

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
        emit_sound(w, sound);
}

// The menu's keys, in the order they are looked at; each acts once per press.
// clang-format off
const KeyAction menu_keys[] = {
    {{{KEY_DOWN}}, 1, [](World &w) { w.menu.cursor += 1; emit_sound(w, SndBlipDown); }},
    {{{KEY_UP}}, 1, [](World &w) { w.menu.cursor -= 1; emit_sound(w, SndBlipUp); }},
    {kSelectKeys, 1, select_item},
};
// clang-format on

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

void draw_whole_masked(BITMAP *bb, BITMAP *src, int x, int y) { draw_masked(bb, src, x, y); }

void step_zoom(World &w)
{
    // 0.1 is a double: the subtraction is done in double and stored back as float.
    w.menu.zoom = static_cast<float>(w.menu.zoom - 0.1);
    w.menu.zoom_shown = 1;
    if (w.menu.zoom < 1.0f)
        w.menu.title_phase = TitlePhase::Landed;
}

void draw_zoom(const World &w, BITMAP *bb)
{
    int zw = static_cast<int>(w.menu.zoom * kSliceW);
    int zh = static_cast<int>(w.menu.zoom * kSliceH);
    masked_stretch_blit(gfx(GfxTitle), bb, kSliceX, 0, kSliceW, kSliceH, 160 - zw / 2, 120 - zh / 2, zw, zh);
}

void draw_menu_items(const World &w, BITMAP *bb)
{
    for (const MenuLine &line : menu_lines)
        textout_centre_ex(bb, assets.large_font, line.text, 160, line.y, -1, -1);
    text_printf(bb, assets.small_font, 214, menu_lines[1].y, -1, -1, "(%d)", w.game.level_index + 1);
}

// The menu's frame after its keys (and after help or the score screen): the backdrop
// moves and the marker blinks.
void end_menu_frame(World &w)
{
    step_menu_backdrop(w);
    w.menu.blink_counter += 1;
    w.menu.marker_shown = w.menu.blink_counter > kMarkerShownAbove;
    if (w.menu.marker_shown && w.menu.blink_counter > kBlinkWrapAbove)
        w.menu.blink_counter = 0;
}

// Returns true when the menu hands over to help or the score screen.
bool step_menu(World &w, const Keys &keys)
{
    read_menu_keys(w, keys);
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
        open_help(w);
        return true;
    }
    if (w.menu.request == RequestScores) {
        w.menu.request = RequestNone;
        open_scores(w, ScoresFrom::Menu);
        return true;
    }
    end_menu_frame(w);
    return false;
}

// The frame after a game: the title timer starts again past its cues, the menu music
// plays; the picture the game left stays for this frame.
void restart_after_game(World &w)
{
    w.menu.after_game = 0;
    if (w.game.highest_level < w.game.level_index)
        w.game.highest_level = w.game.level_index;
    w.game.level_frame = kTitleTimerAfterGame;
    w.menu.title_phase = TitlePhase::Menu;
    emit_sound(w, SndMenuMusic);
}

}  // namespace

void tick_title_menu(World &w, const Keys &keys)
{
    MenuState &m = w.menu;
    m.shown = 0;
    m.zoom_shown = 0;
    m.marker_shown = 0;
    if (m.after_game) {
        restart_after_game(w);
        return;
    }
    m.shown = 1;
    if (m.resume) {
        m.resume = 0;
        end_menu_frame(w);
        return;
    }
    if (m.title_phase == TitlePhase::Zoom)
        step_zoom(w);
    if (m.title_phase == TitlePhase::Zoom)
        return;

    w.game.level_frame += 1;
    if (w.game.level_frame == kLogoAt) {
        m.title_phase = TitlePhase::Logo;
        emit_stop(w, SndTitleZoom);
        emit_sound(w, SndSpecial);
    }
    if (w.game.level_frame == kMenuAt) {
        m.title_phase = TitlePhase::Menu;
        emit_sound(w, SndMenuMusic);
    }
    if (m.title_phase == TitlePhase::Menu && step_menu(w, keys)) {
        m.shown = 0;  // help and the score screen draw their own pictures from this frame on
        return;
    }
    if (m.request == RequestStart) {
        m.request = RequestNone;
        open_get_ready(w, WaitCause::NewGame);
    }
}

void draw_title_menu(const World &w, BITMAP *bb)
{
    const MenuState &m = w.menu;
    if (!m.shown)
        return;
    clear_to_color(bb, 0);
    if (m.zoom_shown)
        draw_zoom(w, bb);
    if (m.title_phase == TitlePhase::Zoom)
        return;
    draw_whole_masked(bb, gfx(GfxTitle), kTitleX, kTitleY);
    if (m.title_phase == TitlePhase::Menu) {
        draw_menu_backdrop(w, bb);
        if (m.marker_shown) {
            int top = 111 + kItemSpacing * (m.cursor - 1);
            fill_translucent(bb, 85, top, 101, top + 17, makecol(255, 255, 255));
        }
        draw_menu_items(w, bb);
    }
    if (m.title_phase == TitlePhase::Logo || m.title_phase == TitlePhase::Menu)
        draw_whole_masked(bb, gfx(GfxLogo), kLogoX, kLogoY);
}

void read_menu_keys(World &w, const Keys &keys) { read_key_table(w, keys, menu_keys); }

void step_menu_backdrop(World &w)
{
    move_picture(&w.backdrop.first);
    move_picture(&w.backdrop.second);
    bounce_picture(&w.backdrop.first, first_bounds);
    bounce_picture(&w.backdrop.second, second_bounds);
}

void draw_menu_backdrop(const World &w, BITMAP *bb)
{
    draw_whole_masked(bb, gfx(GfxBackdropA), w.backdrop.first.x, w.backdrop.first.y);
    draw_whole_masked(bb, gfx(GfxBackdropB), w.backdrop.second.x, w.backdrop.second.y);
}
