// The keys the platform layer keeps for itself in a live game (P pause, M mute, Alt+Enter
// full screen / window), pause on focus loss, the volume, and the gamepad, which presses
// the game's own keys.
#pragma once

#include <allegro.h>

struct BITMAP;

// The game keys a gamepad presses: its directions are the arrows; buttons 1 to 4 are
// Ctrl, Space, Enter and Esc unless the settings give a button another key.
struct PadDirection {
    int key;   // KEY_...
    int axis;  // 0 horizontal, 1 vertical
    int side;  // 1: d1 (left / up), 2: d2 (right / down)
};
extern const PadDirection kPadDirections[4];
extern const int kPadButtonDefaults[4];
constexpr int kMaxPadButtons = MAX_JOYSTICK_BUTTONS;

// Whether the gamepad j holds key k down (any of its sticks or pads for a direction, any
// button that presses it).
bool pad_holds_key(const JOYSTICK_INFO &j, int k);

// Button `button` (1 to kMaxPadButtons) presses game key game_key from now on, instead of
// its default; false for a button out of range or one already given another key.
bool give_pad_button(int game_key, int button);
// Every button back to its default key.
void reset_pad_buttons();
// The game key button `button` presses (0: none).
int pad_button_key(int button);

// Starts the gamepad (silently absent when there is none) and makes the pause label.
// Live only. Returns 0, or -1 after a message.
int start_controls();

// Sets the sound driver's volume from the setting (after install_sound).
void apply_volume();

// Called every live frame before its keys are taken: acts on P, M and Alt+Enter, and
// holds the program in the pause (the frozen picture with "PAUSED" over it, sounds held)
// until it ends. picture is the frame on the screen.
void poll_platform_keys(BITMAP *picture);

// The picture to show for a live frame: picture itself, or for a while after M has muted
// the sound, a copy of it with "MUTED" over it (the game's picture is left alone).
BITMAP *picture_with_signs(BITMAP *picture);

// Called right after the frame's keys are taken: removes the platform's keys from them and
// adds the gamepad's presses.
void adjust_frame_keys();

// Sets up the display-switch callbacks of the mode just set (focus loss pauses).
void watch_focus();
