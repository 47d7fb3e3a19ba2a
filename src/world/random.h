// The game's random generator: the additive feedback generator of the GNU C library's
// rand() (r[i] = r[i-3] + r[i-31], output r[i] >> 1), written here so that the game draws
// the same numbers with every C library and compiler.
#pragma once

#include <cstdint>

constexpr int kRandomDegree = 31;  // words of state
constexpr int kRandomSeparation = 3;
constexpr unsigned kGameSeed = 10;  // every game, recording and replay starts from this seed

struct Random {
    uint32_t ring[kRandomDegree];  // the last 31 values, ring[pos] the oldest
    int pos;
};

// Seeds as srand(seed) does: a Lehmer sequence fills the state, then 310 outputs are dropped.
void seed_random(Random &r, unsigned seed);
// The next number, 0 to 2^31 - 1.
int next_random(Random &r);
