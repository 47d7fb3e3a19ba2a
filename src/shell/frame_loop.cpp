// The one frame loop: the keys of the frame, the current screen's tick and draw (and those
// of any screen it hands over to within the frame), then the frame is presented.
#include "frame_loop.h"

#include "assets.h"
#include "boss.h"
#include "game_state.h"
#include "hud.h"
#include "menu.h"
#include "sound.h"

namespace {

struct ScreenRow {
    Screen screen;
    void (*tick)(World &w, const Keys &keys);
    void (*draw)(const World &w, BITMAP *bb);
};

// Every screen's tick and draw, by Screen (the title and the menu are one screen).
constexpr ScreenRow screen_rows[] = {
    {Screen::Title, step_title_menu, draw_title_menu},
    {Screen::Menu, step_title_menu, draw_title_menu},
    {Screen::Help, step_help, draw_help},
    {Screen::Scores, step_high_scores, draw_high_scores},
    {Screen::Name, step_name_entry, draw_name_entry},
    {Screen::GetReady, tick_wait, draw_wait},
    {Screen::GameOver, tick_wait, draw_wait},
    {Screen::Street, run_street_frame, draw_street_frame},
    {Screen::Boss, run_boss_frame, draw_boss_frame},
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
void carry_out_events(World &w)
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

void tick_and_draw(World &w, const Keys &keys, BITMAP *bb)
{
    for (;;) {
        const Screen s = w.screen;
        row_of(s).tick(w, keys);
        carry_out_events(w);
        row_of(s).draw(w, bb);
        if (w.screen == s)
            return;
    }
}

void run_frame(World &w)
{
    const Keys keys = frame_keys();
    tick_and_draw(w, keys, assets.back_buffer);
    present_frame(presented_screen(w));
}
