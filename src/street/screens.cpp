// The get-ready and game-over screens.
#include <allegro.h>

#include "assets.h"
#include "drawing.h"
#include "game_state.h"
#include "hero.h"
#include "hud.h"
#include "key_table.h"
#include "keys.h"
#include "platform.h"
#include "sound.h"

namespace {

constexpr int32_t kWaitFrames = 500;
constexpr int32_t kWipeStart = 320;
constexpr int32_t kWipeStep = 20;
// The wipe's right part has passed the text once its left edge is this far off screen.
constexpr int32_t kWipeUncovers = -46;

enum WipeStage { WipeIn = 0, WipeOut = 1, Waiting = 2 };

void draw_get_ready_text(World &w)
{
    BITMAP *bb = assets.back_buffer;
    clear_to_color(bb, 0);
    draw_hud(w);
    textout_centre_ex(bb, assets.large_font, "GET READY!", 160, 92, -1, -1);
    if (w.game.level_index <= 4)
        text_printf_centre(bb, assets.large_font, 160, 121, -1, -1, "level %d", w.game.level_index + 1);
    else
        textout_centre_ex(bb, assets.large_font, "Blast 'em hard", 160, 121, -1, -1);
}

void draw_game_over_text(World &w)
{
    BITMAP *bb = assets.back_buffer;
    clear_to_color(bb, 0);
    textout_centre_ex(bb, assets.large_font, "GAME OVER", 160, 60, -1, -1);
    text_printf_centre(bb, assets.large_font, 160, 100, -1, -1, "score: %u", static_cast<unsigned>(w.game.score));
}

// The wipe slides in over the last picture, out over the text, and then the screen waits
// for a dismiss key or kWaitFrames frames.
void run_wipe_screen(World &w, Screen screen, void (*draw_text)(World &w))
{
    w.key_latch = 1;
    w.dismiss_flag = 0;
    int32_t wipe_x = kWipeStart;
    int32_t stage = WipeIn;
    int32_t waited = 0;

    while (waited < kWaitFrames && w.dismiss_flag == 0) {
        if (stage > WipeIn)
            draw_text(w);
        if (stage == Waiting) {
            waited += 1;
            poll_dismiss_keys(w);
        } else {
            wipe_x -= kWipeStep;
            if (wipe_x < kWipeUncovers)
                stage = WipeOut;
            if (wipe_x < -kWipeW)
                stage = Waiting;
            draw_masked(assets.back_buffer, gfx(GfxWipe), wipe_x, 0);
        }
        present_frame(screen);
    }
}

}  // namespace

void show_get_ready(World &w)
{
    play_sound(SndGetReady, 255, 128, 1000, 0);
    run_wipe_screen(w, Screen::GetReady, draw_get_ready_text);
}

void show_game_over(World &w)
{
    run_wipe_screen(w, Screen::GameOver, draw_game_over_text);
    w.key_latch = 1;  // the key that dismissed this screen does not act on the next one
}
