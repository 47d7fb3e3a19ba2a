// The head-up display and the banner layer: messages, the level banner and the
// special power's flashes.
#include "hud.h"

#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "drawing.h"
#include "hero.h"

BannerMessage banner;
HudState hud;
FlashStyle flash_style = FlashStyle::Full;

namespace {

constexpr int32_t kBannerFrames = 200;
constexpr int32_t kScoreRollStep = 10;
constexpr int32_t kBlinkFrames = 5;
constexpr int32_t kFlashGap = 10;
constexpr int32_t kSpawnDelayAfterFlash = 100;

// Place values of the six score digits, most significant first.
constexpr int32_t digit_modulus[6] = {1000000, 100000, 10000, 1000, 100, 10};

void count_down_banner()
{
    banner.countdown -= 1;
    if (banner.countdown < 0)
        game.phase = StreetPhase::Normal;
}

void step_flash()
{
    solid_mode();
    game.flash_countdown -= 1;
    if (game.flash_countdown >= 0)
        return;
    if (flash_style == FlashStyle::Soft) {
        set_trans_blender(0, 0, 0, kSoftFlashAlpha);
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        rectfill(assets.back_buffer, 0, 0, 320, 240, makecol(255, 255, 0));
        set_trans_blender(0, 0, 0, kTranslucentAlpha);
        solid_mode();
    } else {
        rectfill(assets.back_buffer, 0, 0, 320, 240, makecol(255, 255, 0));
    }
    game.flash_countdown = kFlashGap;
    game.flashes_left -= 1;
    if (game.flashes_left < 0) {
        game.phase = StreetPhase::Normal;
        actors.spawn_countdown = kSpawnDelayAfterFlash;
    }
}

}  // namespace

void set_banner(StreetPhase phase, const char *text)
{
    game.phase = phase;
    banner.text = text;
    banner.countdown = kBannerFrames;
}

void draw_hud()
{
    BITMAP *bb = assets.back_buffer;

    if (hud.shown_score < game.score)
        hud.shown_score += kScoreRollStep;
    for (int k = 0; k < 6; k++)
        hud.score_digits[k] = (hud.shown_score % digit_modulus[k]) / (digit_modulus[k] / 10);

    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    fill_rect(bb, 85, 2, 235, 62, makecol(40, 40, 40));

    for (int i = 0; i < 3; i++)
        textout_ex(bb, assets.large_font, "#", 115 + 30 * i, 2, -1, -1);
    for (int i = 0; i < game.lives; i++)
        textout_ex(bb, assets.large_font, "$", 115 + 30 * i, 2, -1, -1);

    textout_ex(bb, assets.small_font, "score:", 104, 28, -1, -1);
    for (int k = 0; k < 6; k++)
        text_printf(bb, assets.small_font, 155 + 10 * k, 28, -1, -1, "%d", hud.score_digits[k]);

    if (hero.energy > hud.gauge_blink_threshold) {
        hud.gauge_blink_frames += 1;
        if (hud.gauge_blink_frames > kBlinkFrames) {
            hud.gauge_blink_frames = 0;
            hud.gauge_blink_on = !hud.gauge_blink_on;
        }
        hud.gauge_colour = hud.gauge_blink_on == 1 ? makecol(175, 175, 0) : makecol(255, 255, 0);
    } else {
        hud.gauge_colour = makecol(255, 255, 0);
    }

    textout_ex(bb, assets.small_font, "energy:", 94, 40, -1, -1);
    if (hero.energy > 0)
        fill_rect(bb, 155, 43, 155 + hero.energy, 54, hud.gauge_colour);
}

void draw_banner()
{
    BITMAP *bb = assets.back_buffer;
    switch (game.phase) {
    case StreetPhase::SpecialFlash:
        step_flash();
        break;
    case StreetPhase::Message:
        text_printf_centre(bb, assets.large_font, 160, 67, -1, -1, "%s", banner.text);
        count_down_banner();
        break;
    case StreetPhase::LevelBanner:
        text_printf_centre(bb, assets.large_font, 160, 67, -1, -1, "%s%d", banner.text, game.level_index + 1);
        count_down_banner();
        break;
    default:  // Normal: nothing
        break;
    }
}
