// The running game: its record, the level table, and the street stage loop.
#pragma once

#include <cstdint>

// What a game starts with.
constexpr int32_t kStartLives = 3;
constexpr int32_t kStartEnergy = 65;

enum class GameOutcome : int32_t { Running = 0, Lost = 1, Quit = 2 };
enum class StreetPhase : int32_t { Normal = 0, SpecialFlash = 1, Message = 2, LevelBanner = 3 };

struct GameState {
    int32_t level_index;
    int32_t highest_level;
    int32_t level_frame;
    int32_t score;
    int32_t lives;
    GameOutcome outcome;
    StreetPhase phase;
    int32_t finale;
    int32_t finale_frame;
    int32_t flash_countdown;
    int32_t flashes_left;
};
extern GameState game;

struct LevelRow {
    int32_t length;          // frames
    int32_t spawn_interval;  // frames between releases
    int32_t kind_count;      // actor kinds that may be chosen, counted from Walker
};
constexpr int kLevelCount = 5;
extern const LevelRow level_table[kLevelCount];

void reset_game();
void run_street_stage();
// One frame of the street loop: progression or finale, drawing, contacts, present.
void run_street_frame();
void advance_level();
// One step of the finale (the hero shakes, rises, then the boss stage runs).
void step_finale();
// The end of a game: the high-score check for a lost game.
void end_game();
