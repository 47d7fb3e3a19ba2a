// The demo player (--autoplay, and attract mode's game): a deterministic player that reads
// a world's records before each frame and sets keys: for --autoplay in the same key states
// a person's keys reach, for attract mode in the keys of the demo's own world. It sits
// above the game and takes the game's own tables and constants, so it follows every change
// of the rules.
#pragma once

#include <cstdint>

#include "keys.h"
#include "platform.h"
#include "world.h"

// Installs the demo player as the input source (the frame hook of the platform layer).
void start_autoplay(const World &w);

// The demo player from the start of its run: the game not yet begun, nothing foreseen.
void start_demo_player();
// The demo player's keys for the next frame of world w, whose last frame `ran` presented,
// into keys (only the keys it plays with are changed), instead of the platform's key states.
void demo_player_keys(const World &w, Screen ran, Keys *keys);
// Whether the demo player's game is over and its world back at the menu.
bool demo_game_done(const World &w);

// The street player alone: sets the keys for the next street frame from the records.
void autoplay_street_keys(const World &w);
