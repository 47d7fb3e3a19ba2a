// Key tables: the rows a screen looks at in order, each a group of keys and what it does,
// acting once per press through the world's key latch.
#pragma once

#include "keys.h"
#include "world.h"

// For a key that is down: true when it is a fresh press (the latch was clear). Sets the latch.
bool press_once(World &w);

// One row of a screen's key table. A latched row acts once per fresh press and holds the
// latch; an unlatched row acts in every frame its keys are held and leaves the latch alone.
struct KeyAction {
    KeyGroup keys;
    int latched;
    void (*act)(World &w);
};

// Looks at the rows in order; the first row with a key down decides and the rest are not
// looked at. With no key down the latch is cleared. Returns the deciding row, or -1.
int read_key_table(World &w, const Keys &keys, const KeyAction *rows, int count);

template <int N>
int read_key_table(World &w, const Keys &keys, const KeyAction (&rows)[N])
{
    return read_key_table(w, keys, rows, N);
}

// A screen that a dismiss key ends begins with no dismissal pending, and with the latch
// holding whatever key opened it.
void open_dismissable(World &w);

// Sets the dismiss flag on a fresh press of a dismiss key.
void poll_dismiss_keys(World &w, const Keys &keys);
