// The get-ready and game-over screens.
#include "screens.h"

#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "catalogue.h"
#include "drawing.h"
#include "hero.h"
#include "hud.h"
#include "key_table.h"
#include "street.h"

namespace {

constexpr int32_t kWaitFrames = 500;
constexpr int32_t kWipeStart = 320;
constexpr int32_t kWipeStep = 20;
// The wipe's right part has passed the text once its left edge is this far off screen.
constexpr int32_t kWipeUncovers = -46;

enum WipeStage { WipeIn = 0, WipeOut = 1, Waiting = 2 };

// The screen's first frame: what the cause leaves to it, then the wipe from the right.
void set_up_wait(World &w)
{
    WaitState &s = w.wait;
    s.entering = 0;
    if (s.cause == WaitCause::NewGame) {
        emit_stop(w, SndMenuMusic);
        reset_game(w);
    }
    if (s.cause == WaitCause::StreetLife) {
        clear_actor_table(w);
        place_hero_standing(w);
    }
    if (w.screen == Screen::GetReady)
        emit_sound(w, SndGetReady);
    open_dismissable(w);
    s.wipe_x = kWipeStart;
    s.stage = WipeIn;
    s.waited = 0;
}

// The screen has ended: the game goes on where the screen was opened.
void leave_wait(World &w)
{
    if (w.screen == Screen::GameOver)
        w.key_latch = 1;  // the key that dismissed this screen does not act on the next one
    switch (w.wait.cause) {
    case WaitCause::NewGame:
        open_street(w);
        break;
    case WaitCause::StreetLife:
        resume_street(w);
        break;
    case WaitCause::BossLife:
        resume_boss(w);
        break;
    }
}

}  // namespace

void tick_wait(World &w, const Keys &keys)
{
    WaitState &s = w.wait;
    if (s.entering)
        set_up_wait(w);
    s.shown = 0;
    if (s.waited >= kWaitFrames || w.dismiss_flag != 0) {
        leave_wait(w);
        return;
    }
    s.shown = 1;
    s.text_shown = s.stage > WipeIn;
    s.wipe_shown = s.stage != Waiting;
    if (s.text_shown && w.screen == Screen::GetReady)
        step_hud(w);
    if (s.stage == Waiting) {
        s.waited += 1;
        poll_dismiss_keys(w, keys);
    } else {
        s.wipe_x -= kWipeStep;
        if (s.wipe_x < kWipeUncovers)
            s.stage = WipeOut;
        if (s.wipe_x < -kWipeW)
            s.stage = Waiting;
    }
}

void draw_wait(const World &w, BITMAP *bb)
{
    const WaitState &s = w.wait;
    if (!s.shown)
        return;
    if (s.text_shown) {
        clear_to_color(bb, 0);
        if (w.screen == Screen::GetReady) {
            draw_hud(w, bb);
            textout_centre_ex(bb, assets.large_font, "GET READY!", 160, 92, -1, -1);
            if (stage_level(w) <= kLastLevel)
                text_printf_centre(bb, assets.large_font, 160, 121, -1, -1, "level %d", w.game.level_index + 1);
            else
                textout_centre_ex(bb, assets.large_font, "Blast 'em hard", 160, 121, -1, -1);
        } else {
            textout_centre_ex(bb, assets.large_font, "GAME OVER", 160, 60, -1, -1);
            text_printf_centre(bb, assets.large_font, 160, 100, -1, -1, "score: %u",
                               static_cast<unsigned>(w.game.score));
        }
    }
    if (s.wipe_shown)
        draw_masked(bb, gfx(GfxWipe), s.wipe_x, 0);
}
