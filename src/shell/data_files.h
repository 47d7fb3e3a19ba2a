// Where the game's files are found. First the places a game run from its build folder
// uses: the archives and masks in data/ under the working directory, the settings beside
// the executable. Then the installed data folder, share/zixa/ beside the executable's bin/
// folder (share/games/zixa/ beside games/ for a Debian game), found from the program's own
// file so that a moved installation still works.
#pragma once

#include <cstddef>

#include "program.h"

// The installed data folder with its trailing separator ("" when unknown).
extern char installed_data_dir[kPathBufferSize];

// Sets program_dir from the first argument, or from the program's own file when the
// first argument holds no folder (started through PATH), and installed_data_dir from the
// program's own file. Returns 0, or -1 when a path does not fit.
int find_program_folders(const char *argv0);

// The installed data folder for a program in program_folder (with its trailing separator):
// the first of the known layouts beside it that exists (links resolved), else the first
// layout's path; the build option ZIXA_FIXED_DATA_DIR replaces the search by that folder.
// Returns 0, or -1 when a path does not fit.
int find_installed_data_dir(const char *program_folder, char *out);

// data/name under the working directory, in buffer (kPathBufferSize characters): where the
// build writes its archives and masks.
const char *working_data_path(char *buffer, const char *name);

// The path of the archive or mask file `name` (e.g. "zixa.dat", "mask3") in buffer
// (kPathBufferSize characters): data/name when that exists, else the installed folder's
// copy when that exists, else data/name (so that a message names the first place).
const char *data_file_path(char *buffer, const char *name);

// The path of the settings file zixa.cfg: beside the executable, else in the installed
// folder, else beside the executable. nullptr when the path does not fit.
const char *settings_file_path(char *buffer);

// The player's own settings file, read over the shipped one and written back: zixa.cfg
// beside the executable when the player can write it there (a game run from its build or
// its own folder), else $XDG_CONFIG_HOME/zixa/zixa.cfg (~/.config/zixa/zixa.cfg when unset);
// "" when there is none.
const char *player_settings_path(char *buffer);
