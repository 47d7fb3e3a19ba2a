// The head-up display and the banner layer: messages, the level banner and the
// special power's flashes.
#include "hud.h"

#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "drawing.h"
#include "hero.h"


namespace {

constexpr int32_t kScoreRollStep = 10;
constexpr int32_t kBlinkFrames = 5;
constexpr int32_t kFlashGap = 10;
constexpr int32_t kSpawnDelayAfterFlash = 100;

// Place values of the six score digits, most significant first.
constexpr int32_t digit_modulus[6] = {1000000, 100000, 10000, 1000, 100, 10};

void count_down_banner(World &w)
{
    w.banner.countdown -= 1;
    if (w.banner.countdown < 0)
        w.game.phase = StreetPhase::Normal;
}

void step_flash(World &w)
{
    solid_mode();
    w.game.flash_countdown -= 1;
    if (w.game.flash_countdown >= 0)
        return;
    if (w.flash_style == FlashStyle::Soft) {
        set_trans_blender(0, 0, 0, kSoftFlashAlpha);
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        rectfill(assets.back_buffer, 0, 0, 320, 240, makecol(255, 255, 0));
        set_trans_blender(0, 0, 0, kTranslucentAlpha);
        solid_mode();
    } else {
        rectfill(assets.back_buffer, 0, 0, 320, 240, makecol(255, 255, 0));
    }
    w.game.flash_countdown = kFlashGap;
    w.game.flashes_left -= 1;
    if (w.game.flashes_left < 0) {
        w.game.phase = StreetPhase::Normal;
        w.actors.spawn_countdown = kSpawnDelayAfterFlash;
    }
}

}  // namespace

void draw_hud(World &w)
{
    BITMAP *bb = assets.back_buffer;

    if (w.hud.shown_score < w.game.score)
        w.hud.shown_score += kScoreRollStep;
    for (int k = 0; k < 6; k++)
        w.hud.score_digits[k] = (w.hud.shown_score % digit_modulus[k]) / (digit_modulus[k] / 10);

    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    fill_rect(bb, 85, 2, 235, 62, makecol(40, 40, 40));

    for (int i = 0; i < 3; i++)
        textout_ex(bb, assets.large_font, "#", 115 + 30 * i, 2, -1, -1);
    for (int i = 0; i < w.game.lives; i++)
        textout_ex(bb, assets.large_font, "$", 115 + 30 * i, 2, -1, -1);

    textout_ex(bb, assets.small_font, "score:", 104, 28, -1, -1);
    for (int k = 0; k < 6; k++)
        text_printf(bb, assets.small_font, 155 + 10 * k, 28, -1, -1, "%d", w.hud.score_digits[k]);

    if (w.hero.energy > w.hud.gauge_blink_threshold) {
        w.hud.gauge_blink_frames += 1;
        if (w.hud.gauge_blink_frames > kBlinkFrames) {
            w.hud.gauge_blink_frames = 0;
            w.hud.gauge_blink_on = !w.hud.gauge_blink_on;
        }
        w.hud.gauge_colour = w.hud.gauge_blink_on == 1 ? makecol(175, 175, 0) : makecol(255, 255, 0);
    } else {
        w.hud.gauge_colour = makecol(255, 255, 0);
    }

    textout_ex(bb, assets.small_font, "energy:", 94, 40, -1, -1);
    if (w.hero.energy > 0)
        fill_rect(bb, 155, 43, 155 + w.hero.energy, 54, w.hud.gauge_colour);
}

void draw_banner(World &w)
{
    BITMAP *bb = assets.back_buffer;
    switch (w.game.phase) {
    case StreetPhase::SpecialFlash:
        step_flash(w);
        break;
    case StreetPhase::Message:
        text_printf_centre(bb, assets.large_font, 160, 67, -1, -1, "%s", w.banner.text);
        count_down_banner(w);
        break;
    case StreetPhase::LevelBanner:
        text_printf_centre(bb, assets.large_font, 160, 67, -1, -1, "%s%d", w.banner.text, w.game.level_index + 1);
        count_down_banner(w);
        break;
    default:  // Normal: nothing
        break;
    }
}
