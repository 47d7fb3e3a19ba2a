// Platform keys, pause, volume and the gamepad of a live game.
#include "controls.h"
#include "settings_file.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "display.h"
#include "keys.h"
#include "platform.h"
#include "platform_internal.h"
#include "window_system.h"

// clang-format off
const PadDirection kPadDirections[] = {
    {KEY_LEFT, 0, 1}, {KEY_RIGHT, 0, 2}, {KEY_UP, 1, 1}, {KEY_DOWN, 1, 2},
};
// clang-format on
const int kPadButtonDefaults[] = {KEY_CTRL, KEY_SPACE, KEY_ENTER, KEY_ESC};

namespace {

// The game key each button presses (0: none), from the defaults and the settings.
using PadButtons = InputKeys<kMaxPadButtons>;
PadButtons default_pad_buttons()
{
    PadButtons b{};
    for (size_t i = 0; i < sizeof kPadButtonDefaults / sizeof kPadButtonDefaults[0]; i++)
        b.key[i] = kPadButtonDefaults[i];
    return b;
}
PadButtons pad_buttons = default_pad_buttons();

int volume = kMaxVolume;
bool muted;
bool have_pad;

// Edges of the platform's keys, from the keyboard's key array.
bool p_was_down, m_was_down, enter_was_down;
// Enter went to Alt+Enter: the game does not see it until it has been up for this many
// polls in a row. A new mode moves the focus, and the keyboard driver may then see the
// still-held Enter go up and down again.
constexpr int kEnterSettlePolls = 30;
int enter_taken;

// Pause: by P, and by the focus leaving the window.
bool paused_by_key;
std::atomic<int> paused_by_focus;  // set by the library's X thread
BITMAP *pause_picture;             // the frozen frame with "PAUSED" over it
BITMAP *pause_label;               // the word, drawn once, stretched over the picture

// M shows "MUTED" over the picture for a while, as the pause shows its word.
constexpr int kMuteSignFrames = 150;
constexpr int kPauseZoom = 3, kMuteZoom = 2;
int mute_sign_left;
BITMAP *mute_picture;
BITMAP *mute_label;

// The voices the mute keeps track of.
constexpr int kMaxHeldVoices = 256;

// Scripted, recorded and autoplayed runs never pause: their frames must follow the input.
bool may_pause()
{
    const PlatformOptions &o = platform_options;
    return !o.headless && !o.script && !o.record && !o.autoplay;
}

bool keyboard_keys() { return !platform_options.headless && !platform_options.script; }

// Whether the mode forgets the screen while the game is in the background (read by the
// library's X thread in the switch-in callback).
std::atomic<bool> screen_forgotten;

void on_switch_out() { paused_by_focus.store(1); }
void on_switch_in()
{
    if (screen_forgotten.load())
        forget_screen();
    paused_by_focus.store(0);
}

// The volume each voice had when the sound was muted, or was started with while muted
// (-1: none). Allegro's global volume cannot be used for muting: at 0 it forgets every
// voice's own volume.
int voice_volume[kMaxHeldVoices];

void set_mute(bool on)
{
    if (!sound_is_live() || !digi_driver || on == muted)
        return;
    const int voices = digi_driver->voices < kMaxHeldVoices ? digi_driver->voices : kMaxHeldVoices;
    for (int v = 0; v < voices; v++) {
        if (on) {
            voice_volume[v] = voice_check(v) ? voice_get_volume(v) : -1;
            if (voice_volume[v] >= 0)
                voice_set_volume(v, 0);
        } else if (voice_volume[v] >= 0) {
            if (voice_check(v))
                voice_set_volume(v, voice_volume[v]);
            voice_volume[v] = -1;
        }
    }
    muted = on;
}

// A copy of the picture, darkened behind the label, with the label zoom times its size
// across its middle.
void draw_sign(BITMAP *out, BITMAP *picture, BITMAP *label, int zoom)
{
    blit(picture, out, 0, 0, 0, 0, kGameScreenW, kGameScreenH);
    const int band_h = label->h * (zoom + 1);
    const int band_y = (kGameScreenH - band_h) / 2;
    for (int y = band_y; y < band_y + band_h; y++) {
        uint16_t *row = reinterpret_cast<uint16_t *>(out->line[y]);
        for (int x = 0; x < kGameScreenW; x++)
            row[x] = static_cast<uint16_t>((row[x] >> 1) & 0x7BEF);  // half brightness, 5-6-5
    }
    const int saved_mode = _drawing_mode;
    solid_mode();
    const int w = label->w * zoom, h = label->h * zoom;
    stretch_sprite(out, label, (kGameScreenW - w) / 2, (kGameScreenH - h) / 2, w, h);
    drawing_mode(saved_mode, _drawing_pattern, _drawing_x_anchor, _drawing_y_anchor);
}

// A word in the label's yellow with a dark shadow, on the mask colour; null without memory.
BITMAP *make_label(const char *word)
{
    BITMAP *label = create_bitmap_ex(16, text_length(font, word) + 2, text_height(font) + 2);
    if (!label)
        return nullptr;
    clear_to_color(label, bitmap_mask_color(label));
    textout_ex(label, font, word, 2, 2, makecol16(0, 0, 0), -1);
    textout_ex(label, font, word, 0, 0, makecol16(255, 236, 120), -1);
    return label;
}

bool pressed(int k, bool *was_down)
{
    const bool down = keyboard_holds(k);
    const bool edge = down && !*was_down;
    *was_down = down;
    return edge;
}

// Whether a failed switch was said on standard error (once: the player may try again).
bool switch_failure_said;

// Alt+Enter: the other mode, written back to the settings file. When the other mode cannot
// be had, the game goes back to the mode it had and plays on.
void toggle_full_screen()
{
    const int was_windowed = display_is_windowed();
    if (set_display_mode(!was_windowed, display_scale_cap()) != 0) {
        char why[ALLEGRO_ERROR_SIZE];
        std::snprintf(why, sizeof why, "%s", allegro_error);
        if (set_display_mode(was_windowed, display_scale_cap()) != 0) {
            platform_message("Cannot set a graphics mode: %s (and back: %s)\n", why, allegro_error);
            std::exit(platform_finish(kExitFailure));
        }
        if (!switch_failure_said)
            std::fprintf(stderr, "zixa: Alt+Enter could not switch to %s (%s): the game goes on as it was\n",
                         was_windowed ? "full screen" : "a window", why);
        switch_failure_said = true;
        watch_focus();
        return;
    }
    watch_focus();
    keep_setting("zixa", "windowed", display_is_windowed() ? "1" : "0");
}

// P, M and Alt+Enter from the keyboard; true when the screen was set again.
bool act_on_keys()
{
    keep_keyboard();
    bool new_mode = false;
    const bool alt = key[KEY_ALT] || key[KEY_ALTGR];
    if (pressed(KEY_ENTER, &enter_was_down) && alt && enter_taken == 0) {
        toggle_full_screen();
        new_mode = true;
        enter_taken = kEnterSettlePolls;
    } else if (keyboard_holds(KEY_ENTER) && enter_taken > 0) {
        enter_taken = kEnterSettlePolls;
    } else if (enter_taken > 0) {
        enter_taken--;
    }
    if (pressed(KEY_M, &m_was_down)) {
        set_mute(!muted);
        mute_sign_left = muted ? kMuteSignFrames : 0;
    }
    if (pressed(KEY_P, &p_was_down) && may_pause())
        paused_by_key = !paused_by_key;
    return new_mode;
}

}  // namespace

bool pad_holds_key(const JOYSTICK_INFO &j, int k)
{
    for (const PadDirection &p : kPadDirections) {
        if (p.key != k)
            continue;
        for (int s = 0; s < j.num_sticks; s++) {
            const JOYSTICK_AXIS_INFO &a = j.stick[s].axis[p.axis];
            if (p.axis < j.stick[s].num_axis && (p.side == 1 ? a.d1 : a.d2))
                return true;
        }
    }
    for (int b = 0; b < j.num_buttons && b < kMaxPadButtons; b++)
        if (pad_buttons.key[b] == k && j.button[b].b)
            return true;
    return false;
}

void reset_pad_buttons() { pad_buttons = default_pad_buttons(); }

bool give_pad_button(int game_key, int button) { return pad_buttons.give(button - 1, game_key); }

int pad_button_key(int button) { return pad_buttons.at(button - 1); }

int start_controls()
{
    have_pad = install_joystick(JOY_TYPE_AUTODETECT) == 0 && num_joysticks > 0;
    pause_picture = create_bitmap_ex(16, kGameScreenW, kGameScreenH);
    pause_label = make_label("PAUSED");
    mute_picture = create_bitmap_ex(16, kGameScreenW, kGameScreenH);
    mute_label = make_label("MUTED");
    if (!pause_picture || !pause_label || !mute_picture || !mute_label) {
        platform_message("No memory for the pause picture\n");
        return -1;
    }
    return 0;
}

void set_sound_volume(int v)
{
    volume = v < 0 ? 0 : v > kMaxVolume ? kMaxVolume : v;
    apply_volume();
}

void apply_volume()
{
    if (sound_is_live())
        set_volume(volume, -1);
}

bool sound_is_muted() { return muted; }

void note_muted_voice(int voice, int vol)
{
    if (voice >= 0 && voice < kMaxHeldVoices)
        voice_volume[voice] = vol;
}

void watch_focus()
{
    paused_by_focus.store(0);
    if (!may_pause())
        return;
    // The game pauses through the callbacks, in a mode that keeps running in the background:
    // one that keeps the picture where the mode has it; in DirectDraw's full screen, which
    // keeps none, the one that forgets it, so that the screen is cleared and drawn again on
    // the way back (the other modes there would block the drawing thread, and the game).
    screen_forgotten.store(false);
    if (set_display_switch_mode(SWITCH_BACKGROUND) != 0) {
        if (set_display_switch_mode(SWITCH_BACKAMNESIA) != 0)
            return;
        screen_forgotten.store(true);
    }
    set_display_switch_callback(SWITCH_OUT, on_switch_out);
    set_display_switch_callback(SWITCH_IN, on_switch_in);
}

void poll_platform_keys(BITMAP *picture)
{
    if (!keyboard_keys())
        return;
    act_on_keys();
    if (!paused_by_key && !paused_by_focus)
        return;
    hold_sounds();
    draw_sign(pause_picture, picture, pause_label, kPauseZoom);
    display_picture(pause_picture);
    while ((paused_by_key || paused_by_focus) && !close_is_requested()) {
        rest(10);
        if (act_on_keys())
            display_picture(pause_picture);
    }
    paused_by_key = false;
    release_sounds();
    display_picture(picture);
}

BITMAP *picture_with_signs(BITMAP *picture)
{
    if (mute_sign_left <= 0)
        return picture;
    mute_sign_left--;
    draw_sign(mute_picture, picture, mute_label, kMuteZoom);
    return mute_picture;
}

void adjust_frame_keys()
{
    if (!keyboard_keys())
        return;
    set_frame_key(KEY_P, false);
    set_frame_key(KEY_M, false);
    if (enter_taken > 0)
        set_frame_key(KEY_ENTER, false);
    if (!have_pad)
        return;
    poll_joystick();
    for (const PadDirection &p : kPadDirections)
        if (pad_holds_key(joy[0], p.key))
            set_frame_key(p.key, true);
    for (int b = 0; b < joy[0].num_buttons && b < kMaxPadButtons; b++)
        if (joy[0].button[b].b)
            set_frame_key(pad_buttons.key[b], true);
}
