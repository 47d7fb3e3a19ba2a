// Per-frame key states, taken from Allegro's key array or from the keys set by an input
// source.
#include "keys.h"

#include <cstring>

namespace {
char frame_keys[KEY_MAX];
char set_keys[KEY_MAX];       // the states set with set_key
bool from_keyboard = true;
}

bool key_down(int k) { return k > 0 && k < KEY_MAX && frame_keys[k] != 0; }

void set_key(int k, bool down)
{
    if (k <= 0 || k >= KEY_MAX)
        return;
    key[k] = down ? 1 : 0;
    set_keys[k] = down ? 1 : 0;
    frame_keys[k] = down ? 1 : 0;
}

void set_frame_key(int k, bool down)
{
    if (k > 0 && k < KEY_MAX)
        frame_keys[k] = down ? 1 : 0;
}

void release_all_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
    std::memset(set_keys, 0, sizeof set_keys);
    std::memset(frame_keys, 0, sizeof frame_keys);
}

void take_keys_from_keyboard(bool on) { from_keyboard = on; }

void latch_frame_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        frame_keys[k] = (from_keyboard ? key[k] : set_keys[k]) ? 1 : 0;
}

bool group_down(const KeyGroup &g)
{
    for (int k : g.keys)
        if (key_down(k))
            return true;
    return false;
}
