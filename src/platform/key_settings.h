// The player's keys and gamepad buttons from the settings: a [keys] section gives a game
// key (by its script name) another keyboard key (by Allegro's name), a [gamepad] section
// gives it a button:
//
//   [keys]
//   A = Q          # Q kicks as A does
//   [gamepad]
//   SPACE = 5      # button 5 fires the special
#pragma once

#include <cstddef>

// Reads both sections of the settings in use through Allegro's config routines, so the
// player's file counts over the shipped one, line by line. Returns 0, or -1 with a message
// in err naming the line's key, value and file.
int read_key_settings(char *err, size_t errlen);
