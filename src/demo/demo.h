// The demo player (--autoplay): a deterministic player that reads the game's records
// before each frame and sets keys in the same key array a person's keys reach. It sits
// above the game and takes the game's own tables and constants, so it follows every change
// of the rules.
#pragma once

#include <cstdint>

#include "world.h"

// Installs the demo player as the input source (the frame hook of the platform layer).
void start_autoplay(const World &w);

// The street player alone: sets the keys for the next street frame from the records.
void autoplay_street_keys(const World &w);
