// Shared set-up of the benchmark binary: Allegro headless with the forged data loaded.
#pragma once

#include "world.h"

// Starts Allegro headless once and loads archives and masks (from the working directory,
// which must be the build folder). Safe to call from every benchmark.
void bench_setup();

// The benchmarks' game, put back to its start-up state.
World &bench_world();

// One floor frame: clear, background copy, present. Every report is a ratio against it.
void bench_floor_frame();
