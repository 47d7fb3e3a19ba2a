/*
 * Scans key tables against one latch in the World: a latched row's press sets it, a scan finding
 * no row's keys down clears it.
 */
#include "key_table.h"

bool press_once(World &w)
{
    const bool fresh = w.key_latch == 0;
    w.key_latch = 1;
    return fresh;
}

int read_key_table(World &w, const Keys &keys, const KeyAction *rows, int count)
{
    for (int i = 0; i < count; i++) {
        const KeyAction &row = rows[i];
        if (!group_down(keys, row.keys))
            continue;
        if (!row.latched || press_once(w))
            row.act(w);
        return i;
    }
    // A held key that is in none of these rows does not keep the latch set.
    w.key_latch = 0;
    return -1;
}

namespace {
const KeyAction dismiss_table[] = {{kDismissKeys, 1, [](World &w) { w.dismiss_flag = 1; }}};
}

void open_dismissable(World &w)
{
    // A dismiss key already down at opening must be released before it can set the flag.
    w.key_latch = 1;
    w.dismiss_flag = 0;
}

void poll_dismiss_keys(World &w, const Keys &keys) { read_key_table(w, keys, dismiss_table); }
