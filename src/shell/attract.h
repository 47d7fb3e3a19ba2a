// Attract mode: the menu left alone plays the demo.
#pragma once

#include "world.h"

// The menu left alone this many frames (about 30 s) plays the demo.
constexpr long kAttractIdleFrames = 2900;

// One frame of the program (the frame loop's step): world w's own, or, in attract mode, the
// demo's game on a world of its own with its own generator, "DEMO" over its picture. Any
// key ends the demo at once (and does not act on the menu), as does the demo's game ending;
// the menu then goes on as it was. What the demo's game does stays in its world: w's table,
// generator and records are never touched. Not in --autoplay runs.
void run_frame_with_attract(World &w);
