// The head-up display and the banner layer: messages, the level banner and the
// special power's flashes.
#include "hud.h"

#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "drawing.h"

namespace {

// Each frame is split in two: the steps advance counters and copy what is to be seen into the HUD
// and banner records, and the draws paint from those copies. A change made to lives or energy
// after the step therefore appears one step later. The banner step acts on the street phase and
// also ends it, putting the street back to Normal when a message or the flashes run out. The HUD
// is drawn before the banner, which relies on resetting the drawing mode the HUD leaves behind.
constexpr int32_t kScoreRollStep = 10;
constexpr int32_t kBlinkFrames = 5;
constexpr int32_t kFlashGap = 10;
constexpr int32_t kSpawnDelayAfterFlash = 100;

// Place values of the six score digits, most significant first.
constexpr int32_t digit_modulus[6] = {1000000, 100000, 10000, 1000, 100, 10};

// The phase ends when the countdown passes below zero, so a countdown of 2 gives three steps: 1,
// 0, -1. The caller still shows the banner in that last step.
void count_down_banner(World &w)
{
    w.banner.countdown -= 1;
    if (w.banner.countdown < 0)
        w.game.phase = StreetPhase::Normal;
}

// One frame of the special's flashes: a flash every kFlashGap + 1 frames after the first
// delay; after the last the street goes on and the next release waits.
BannerLayer step_flash(World &w)
{
    w.game.flash_countdown -= 1;
    if (w.game.flash_countdown >= 0)
        return BannerLayer::FlashWait;
    w.game.flash_countdown = kFlashGap;
    w.game.flashes_left -= 1;
    // With the values fire_special sets, 15 and 3, flashes fall on steps 16, 27, 38 and 49; the
    // fourth takes flashes_left to -1 and ends the phase, yet is still drawn.
    if (w.game.flashes_left < 0) {
        w.game.phase = StreetPhase::Normal;
        w.actors.spawn_countdown = kSpawnDelayAfterFlash;
    }
    return BannerLayer::Flash;
}

}  // namespace

void step_hud(World &w)
{
    HudState &hud = w.hud;
    if (hud.shown_score < w.game.score)
        hud.shown_score += kScoreRollStep;
    for (int k = 0; k < 6; k++)
        hud.score_digits[k] = (hud.shown_score % digit_modulus[k]) / (digit_modulus[k] / 10);

    if (w.hero.energy > hud.gauge_blink_threshold) {
        hud.gauge_blink_frames += 1;
        if (hud.gauge_blink_frames > kBlinkFrames) {
            hud.gauge_blink_frames = 0;
            hud.gauge_blink_on = !hud.gauge_blink_on;
        }
        hud.gauge_dim = hud.gauge_blink_on == 1;
    } else {
        hud.gauge_dim = 0;
    }
    hud.shown_lives = w.game.lives;
    hud.shown_energy = w.hero.energy;
}

void draw_hud(const World &w, BITMAP *bb)
{
    const HudState &hud = w.hud;
    fill_translucent(bb, 85, 2, 235, 62, makecol(40, 40, 40));

    for (int i = 0; i < 3; i++)
        textout_ex(bb, assets.large_font, "#", 115 + 30 * i, 2, -1, -1);
    for (int i = 0; i < hud.shown_lives; i++)
        textout_ex(bb, assets.large_font, "$", 115 + 30 * i, 2, -1, -1);

    textout_ex(bb, assets.small_font, "score:", 104, 28, -1, -1);
    for (int k = 0; k < 6; k++)
        text_printf(bb, assets.small_font, 155 + 10 * k, 28, -1, -1, "%d", hud.score_digits[k]);

    textout_ex(bb, assets.small_font, "energy:", 94, 40, -1, -1);
    if (hud.shown_energy > 0)
        fill_translucent(bb, 155, 43, 155 + hud.shown_energy, 54,
                         hud.gauge_dim ? makecol(175, 175, 0) : makecol(255, 255, 0));
}

namespace {

BannerLayer banner_layer_step(World &w)
{
    switch (w.game.phase) {
    case StreetPhase::SpecialFlash:
        return step_flash(w);
    case StreetPhase::Message:
        count_down_banner(w);
        return BannerLayer::Message;
    case StreetPhase::LevelBanner:
        count_down_banner(w);
        return BannerLayer::Level;
    default:  // Normal: nothing
        return BannerLayer::None;
    }
}

}  // namespace

void step_banner(World &w)
{
    // What the layer shows is taken before the step: its text and level as they are now.
    w.banner.shown_text = w.banner.text;
    w.banner.shown_level = stage_level(w);
    w.banner.shown = banner_layer_step(w);
}

void draw_banner(const World &w, BITMAP *bb)
{
    switch (w.banner.shown) {
    case BannerLayer::FlashWait:
        break;
    case BannerLayer::Flash:
        if (w.flash_style == FlashStyle::Soft)
            fill_soft(bb, 0, 0, 320, 240, makecol(255, 255, 0));
        else
            fill_solid(bb, 0, 0, 320, 240, makecol(255, 255, 0));
        break;
    case BannerLayer::Message:
        text_printf_centre(bb, assets.large_font, 160, 67, -1, -1, "%s", w.banner.shown_text);
        break;
    case BannerLayer::Level:
        text_printf_centre(bb, assets.large_font, 160, 67, -1, -1, "%s%d", w.banner.shown_text,
                           w.banner.shown_level + 1);
        break;
    case BannerLayer::None:
        break;
    }
}
