// The head-up display, the banner messages, and the get-ready and game-over screens.
#pragma once

#include <cstdint>

#include "game_state.h"

struct BannerMessage {
    const char *text;   // a constant string, never copied
    int32_t countdown;
};
extern BannerMessage banner;

struct HudState {
    int32_t shown_score;
    int32_t score_digits[6];
    int32_t gauge_blink_frames;
    int32_t gauge_blink_on;
    int32_t gauge_colour;
    int32_t gauge_blink_threshold;
};
extern HudState hud;

void draw_hud();
void draw_banner();

// Sets the street phase, the banner text and a countdown of 200 together.
void set_banner(StreetPhase phase, const char *text);

// Waiting screens (their dismiss keys are read by poll_dismiss_keys, keys.h).
void show_get_ready();
void show_game_over();
