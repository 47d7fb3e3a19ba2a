// Making folders on the way to a file.
#pragma once

#include <cstddef>

// Creates path and every missing folder above it with the given mode. Returns 0, or -1 with
// errno telling why a part could not be made (a file in the way, no permission, ...).
int make_folders(const char *path, unsigned mode);

// A file of the player's in the XDG base directory named by xdg_variable (used only when it
// holds an absolute path), else in home_folder under HOME (e.g. XDG_CONFIG_HOME, "/.config/"):
// DIR/name in buffer (size characters). "" when neither gives one or it does not fit.
const char *player_file_path(char *buffer, size_t size, const char *xdg_variable, const char *home_folder,
                             const char *name);
