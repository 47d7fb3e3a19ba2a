// The one frame loop. Every frame, of the player's game and of attract mode's demo alike,
// is built here, in this order:
//
//   1. keys    the frame's key states, taken right after the frame before was shown (the
//              script, the demo player or the keyboard), or the demo player's own keys;
//   2. tick    the screen in w.screen runs its tick on the world: it only decides, and
//              leaves what is to be heard or saved as frame events in the world;
//   3. events  carried out at once, in order, so that a sound falls in the tick's frame;
//   4. draw    the screen draws the world it was left (const World&) into the back buffer;
//   5. hand-over  a tick that opened another screen set w.screen: that screen's tick,
//              events and draw follow in the same frame, over the same picture;
//   6. present the picture is shown and traced under the screen the frame ended on;
//   7. input   the next frame's keys are taken.
//
// A screen hands over only by its opener (open_street, open_scores, ...),
// which sets the screen's own records and w.screen; the next screen's tick does the rest.
#include "frame_loop.h"

#include "assets.h"
#include "boss.h"
#include "help.h"
#include "menu.h"
#include "name_entry.h"
#include "program.h"
#include "score_screen.h"
#include "screens.h"
#include "sound.h"
#include "street.h"

namespace {

struct ScreenRow {
    Screen screen;
    void (*tick)(World &w, const Keys &keys);
    void (*draw)(const World &w, BITMAP *bb);
};

// Every screen's tick and draw, by Screen (the title and the menu are one screen).
constexpr ScreenRow screen_rows[] = {
    {Screen::Title, tick_title_menu, draw_title_menu},
    {Screen::Menu, tick_title_menu, draw_title_menu},
    {Screen::Help, tick_help, draw_help},
    {Screen::Scores, tick_scores, draw_scores},
    {Screen::Name, tick_name_entry, draw_name_entry},
    {Screen::GetReady, tick_wait, draw_wait},
    {Screen::GameOver, tick_wait, draw_wait},
    {Screen::Street, tick_street, draw_street},
    {Screen::Boss, tick_boss, draw_boss},
};

constexpr bool rows_in_screen_order()
{
    int i = 0;
    for (const ScreenRow &row : screen_rows)
        if (static_cast<int>(row.screen) != i++)
            return false;
    return i == static_cast<int>(Screen::None);
}
static_assert(rows_in_screen_order());

const ScreenRow &row_of(Screen s) { return screen_rows[static_cast<int>(s)]; }

}  // namespace

// Sounds are also trace records of the frame being built.
void carry_out_events(World &w, const FrameRole &role)
{
    for (int i = 0; i < w.events.count; i++) {
        const FrameEvent &e = w.events.list[i];
        switch (e.kind) {
        case FrameEventKind::PlaySound:
            start_sound(e.sample, e.pan);
            break;
        case FrameEventKind::StopSound:
            stop_sound(e.sample);
            break;
        case FrameEventKind::KeepScore:
            if (role.keeps_scores)
                keep_new_score(w, w.name_entry.entry);
            break;
        case FrameEventKind::ClearKeyBuffer:
            clear_key_buffer();
            break;
        }
    }
    w.events.count = 0;
}

namespace {

}  // namespace

Screen presented_screen(const World &w)
{
    if (w.screen == Screen::Title || w.screen == Screen::Menu)
        return w.menu.title_phase == TitlePhase::Menu ? Screen::Menu : Screen::Title;
    return w.screen;
}

void tick_and_draw(World &w, const Keys &keys, BITMAP *bb, const FrameRole &role)
{
    for (;;) {
        const Screen s = w.screen;
        row_of(s).tick(w, keys);
        carry_out_events(w, role);
        row_of(s).draw(w, bb);
        if (w.screen == s)
            return;
    }
}

Screen build_frame(World &w, const Keys &keys, const FrameRole &role)
{
    tick_and_draw(w, keys, assets.back_buffer, role);
    if (role.overlay)
        role.overlay(assets.back_buffer);
    const Screen shown = presented_screen(w);
    present_frame(shown);
    take_frame_input(shown);
    return shown;
}

void run_frame(World &w)
{
    const Keys keys = frame_keys();
    build_frame(w, keys, kPlayersGame);
}
