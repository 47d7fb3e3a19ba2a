// The five street levels as the game is meant to have them, written out here rather than
// read from the game's own level table, so that a changed row shows in the tests.
#pragma once

struct LevelCase {
    int level;           // level index
    int length;          // frames before the level ends
    int spawn_interval;  // frames between releases
    int kind_count;      // actor kinds that can be chosen, counted from Walker
    int heart_percent;   // chance of a Walker being a heart
};

inline constexpr LevelCase kLevelCases[] = {
    {0, 4000, 80, 1, 20}, {1, 5000, 120, 3, 18}, {2, 5000, 100, 4, 16}, {3, 3500, 50, 3, 14}, {4, 4500, 50, 5, 12},
};
