// Key names for the game's handlers.
//
// The game's key numbers come from the 3.9 key table; in 4.4 they are the same indices
// except for the two Ctrl codes: the old 102 is KEY_LCONTROL and the old 101 is
// KEY_RCONTROL. Handlers read keys only through key_down(), which answers from the key
// states taken once per frame by take_frame_input, so that every handler of a frame sees
// the same keys, whether they come from the keyboard, a script or the demo player.
#pragma once

#include <allegro.h>

#include <cstdint>

constexpr int KEY_CTRL = KEY_LCONTROL;        // old index 102, the kick modifier
constexpr int KEY_CTRL_OTHER = KEY_RCONTROL;  // old index 101

// The states of every key in one frame (1: down), as the game's ticks read them.
struct Keys {
    char down[KEY_MAX];
};
// Is key k (a KEY_... constant) down in these key states?
bool key_down(const Keys &keys, int k);
// The key states of the frame being built, and key k among them.
const Keys &frame_keys();
bool key_down(int k);

// Sets game key k's state at once (for the frame's key states; a set key stays down until
// it is set up again). For tests and input sources; game code never calls it.
void set_key(int k, bool down);

// Changes only the frame's state of key k, after latch_frame_keys: the platform layer
// takes its own keys (P, M, Alt+Enter) out and adds the gamepad's.
void set_frame_key(int k, bool down);

// Releases every key (the key array and the frame's key states).
void release_all_keys();

// Takes the frame's key states (done by take_frame_input): the keys set with set_key and,
// unless the keyboard is switched off, the game keys that the keyboard's keys down in
// Allegro's key array press.
void latch_frame_keys();

// Empties the keyboard's buffer of typed keys (live only), so that keys typed on a screen
// do not reach the next.
void clear_key_buffer();

// Which game key each of N inputs (keyboard keys, gamepad buttons) presses, and which of
// them the settings gave one: such an input cannot be given a second.
template <int N>
struct InputKeys {
    int key[N];
    bool given[N];

    // Input i presses game_key from now on; false when i is out of range or already taken.
    bool give(int i, int game_key)
    {
        if (i < 0 || i >= N || (given[i] && key[i] != game_key))
            return false;
        key[i] = game_key;
        given[i] = true;
        return true;
    }
    int at(int i) const { return i >= 0 && i < N ? key[i] : 0; }
};

// The player's keys: every keyboard key presses one game key, its own unless it has been
// given another. give_key makes keyboard key `player_key` press game key `game_key` (and
// no longer its own); false when that keyboard key already presses another game key.
// Scripts, recordings and the game only ever see game keys.
void reset_key_targets();
bool give_key(int game_key, int player_key);
// The game key that keyboard key player_key presses (0 for a code that is no key).
int key_target(int player_key);
// Whether a keyboard key that presses game key k is down in Allegro's key array (for the
// platform's own keys, which are read before the frame's keys are taken).
bool keyboard_holds(int game_key);
// The key of one of Allegro's key names, the KEY_ constants' names with or without the
// prefix, in any case ("Q", "LEFT", "LCONTROL", "0_PAD", "KEY_F1"); 0 for any other text.
int allegro_key_code(const char *name);

// Whether latch_frame_keys reads the keyboard (the default). A scripted run switches it
// off, so that its input comes from the script alone.
void take_keys_from_keyboard(bool on);

// A group of keys that act alike: its keys first, then 0 in the unused places.
constexpr int kMaxGroupKeys = 5;
struct KeyGroup {
    int keys[kMaxGroupKeys];
};

// The keys that pick a menu item, a letter, or fire.
constexpr KeyGroup kSelectKeys{{KEY_SPACE, KEY_ENTER, KEY_CTRL, KEY_CTRL_OTHER}};
// The keys that leave a waiting screen. The player's keys keep a keyboard key for each:
// without one a screen (or the game, or full screen) could not be left.
constexpr KeyGroup kDismissKeys{{KEY_ESC, KEY_ENTER, KEY_SPACE, KEY_CTRL, KEY_CTRL_OTHER}};

// Is any key of the group down? (Inline: the demo player's foresight asks it in every
// frame it plays out.)
inline bool group_down(const Keys &keys, const KeyGroup &g)
{
    for (int k : g.keys) {
        if (k <= 0)
            break;
        if (k < KEY_MAX && keys.down[k] != 0)
            return true;
    }
    return false;
}
