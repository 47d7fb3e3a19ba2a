// Game state and the street stage loop (stub).
#include "game_state.h"
GameState game;
const LevelRow level_table[kLevelCount] = {
    {4000, 80, 1}, {5000, 120, 3}, {5000, 100, 4}, {3500, 50, 3}, {4500, 50, 5},
};
void reset_game() {}
void run_street_stage() {}
void advance_level() {}
void step_finale() {}
void end_game() {}
