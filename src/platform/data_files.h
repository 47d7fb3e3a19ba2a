// Where the game's files are found. First the places a game run from its build folder
// uses: the archives and masks in data/ under the working directory, the settings beside
// the executable. Then the installed data folder, share/zixa/ beside the executable's bin/
// folder (share/games/zixa/ beside games/ for a Debian game), found from the program's own
// file so that a moved installation still works.
#pragma once

#include <cstddef>

constexpr size_t kPathBufferSize = 1024;

// The program directory: the first argument up to and including its last separator.
extern char program_dir[kPathBufferSize];

// Sets program_dir from the first argument; returns 0, or -1 when it does not fit.
int set_program_dir(const char *argv0);
// Where the file name begins in path (after its last separator, else path itself). Found
// byte by byte: the library's own path functions read the text as UTF-8, and a folder name
// that is not valid UTF-8 would lose its separator.
char *file_name_part(char *path);

// Writes program_dir followed by name into buffer (kPathBufferSize characters) and returns
// it; returns nullptr (and leaves an empty string) when the result would not fit.
char *join_program_path(char *buffer, const char *name);

// The installed data folder with its trailing separator ("" when unknown).
extern char installed_data_dir[kPathBufferSize];

// Sets program_dir from the first argument, or from the program's own file when the
// first argument holds no folder (started through PATH), and installed_data_dir from the
// program's own file; the build option ZIXA_FIXED_DATA_DIR fixes installed_data_dir instead
// for the program in the folder the build installs it in.
// Returns 0, or -1 when a path does not fit.
int find_program_folders(const char *argv0);

// The installed data folder for a program in program_folder (with its trailing separator):
// the first of the known layouts beside it that exists (links resolved), else the first
// layout's path.
// Returns 0, or -1 when a path does not fit.
int find_installed_data_dir(const char *program_folder, char *out);

// Whether this is a distribution's game (its data folder fixed by the build option
// ZIXA_FIXED_DATA_DIR) started from the folder the build installs it in: it reads its
// archives, masks and shipped settings from its own installed files only, and keeps the
// player's settings and scores in the player's folders. Set by find_program_folders.
bool installed_files_only();

// data/name under the working directory, in buffer (kPathBufferSize characters): where the
// build writes its archives and masks.
const char *working_data_path(char *buffer, const char *name);

// The path of the archive or mask file `name` (e.g. "zixa.dat", "mask3") in buffer
// (kPathBufferSize characters): data/name when that exists, else the installed folder's
// copy when that exists, else data/name (so that a message names the first place). A
// distribution's game takes the installed folder's copy only.
const char *data_file_path(char *buffer, const char *name);

// The path of the settings file zixa.cfg: beside the executable, else in the installed
// folder, else beside the executable; a distribution's game takes its installed copy only,
// or the file the build option ZIXA_FIXED_SETTINGS_FILE names (/etc/zixa/zixa.cfg for the
// Debian package). nullptr when the path does not fit.
const char *settings_file_path(char *buffer);

// The player's own settings file, read over the shipped one and written back: zixa.cfg
// beside the executable when the player can write it there (a game run from its build or
// its own folder, never for a distribution's game), else $XDG_CONFIG_HOME/zixa/zixa.cfg
// (~/.config/zixa/zixa.cfg when unset); on Windows always %APPDATA%\zixa\zixa.cfg, over the
// zip's. "" when there is none.
const char *player_settings_path(char *buffer);

// Whether the game runs from its build folder (CMake's cache beside the program): its
// messages then give a developer's advice (make build), elsewhere a player's.
bool runs_from_build_folder();

// What to do about a data file that is missing or damaged: build again in the build folder;
// for a player, unzip the whole zip again (Windows) or install the game again.
const char *data_repair_advice();
