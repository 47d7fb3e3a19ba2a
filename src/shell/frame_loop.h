// The one frame loop.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

// The screen the trace names for the frame: the title until its menu phase, then the menu.
Screen presented_screen(const World &w);

// The screen's tick and draw for one frame's keys: when a tick hands over to another
// screen, that screen's tick and draw follow in the same frame.
void tick_and_draw(World &w, const Keys &keys, BITMAP *bb);

// Carries out what the tick that ran last asked for (sounds, the score to keep, the key
// buffer to empty), in order, and empties the world's frame events.
void carry_out_events(World &w);

// One whole frame: the keys taken for it, tick and draw, and the frame presented.
void run_frame(World &w);
