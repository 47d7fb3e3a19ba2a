// Per-frame key states, taken from Allegro's key array.
#include "keys.h"

#include <cstring>

namespace {
char frame_keys[KEY_MAX];
}

bool key_down(int k) { return k > 0 && k < KEY_MAX && frame_keys[k] != 0; }

void set_key(int k, bool down)
{
    if (k <= 0 || k >= KEY_MAX)
        return;
    key[k] = down ? 1 : 0;
    frame_keys[k] = down ? 1 : 0;
}

void release_all_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
    std::memset(frame_keys, 0, sizeof frame_keys);
}

void latch_frame_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        frame_keys[k] = key[k] ? 1 : 0;
}
