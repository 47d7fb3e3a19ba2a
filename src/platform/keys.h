// Key names for the game's handlers.
//
// The game's key numbers come from the 3.9 key table; in 4.4 they are the same indices
// except for the two Ctrl codes: the old 102 is KEY_LCONTROL and the old 101 is
// KEY_RCONTROL. Handlers read keys only through key_down(), which answers from the key
// states taken once per frame by present_frame, so that every handler of a frame sees
// the same keys, whether they come from the keyboard, a script or the demo player.
#pragma once

#include <allegro.h>

#include <cstdint>

constexpr int KEY_CTRL = KEY_LCONTROL;        // old index 102, the kick modifier
constexpr int KEY_CTRL_OTHER = KEY_RCONTROL;  // old index 101

// Is key k (a KEY_... constant) down in the frame being built?
bool key_down(int k);

// Sets key k's state at once, in Allegro's key array and in the frame's key states.
// For tests and input sources; game code never calls it.
void set_key(int k, bool down);

// Changes only the frame's state of key k, after latch_frame_keys: the platform layer
// takes its own keys (P, M, Alt+Enter) out and adds the gamepad's.
void set_frame_key(int k, bool down);

// Releases every key (the key array and the frame's key states).
void release_all_keys();

// Takes the frame's key states (done by present_frame): from Allegro's key array, which
// the keyboard driver fills, or, once the keyboard is switched off, only from the keys
// set with set_key.
void latch_frame_keys();

// Whether latch_frame_keys reads the keyboard (the default). A scripted run switches it
// off, so that its input comes from the script alone.
void take_keys_from_keyboard(bool on);

// A group of keys that act alike; unused places are 0, which is never down.
constexpr int kMaxGroupKeys = 5;
struct KeyGroup {
    int keys[kMaxGroupKeys];
};

// The keys that pick a menu item, a letter, or fire.
constexpr KeyGroup kSelectKeys{{KEY_SPACE, KEY_ENTER, KEY_CTRL, KEY_CTRL_OTHER}};
// The keys that leave a waiting screen.
constexpr KeyGroup kDismissKeys{{KEY_ESC, KEY_ENTER, KEY_SPACE, KEY_CTRL, KEY_CTRL_OTHER}};

// Is any key of the group down?
bool group_down(const KeyGroup &g);
