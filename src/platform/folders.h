// The program's folders: making folders on the way to a file, the program's own file, the
// player's own folder, and the separators of a path. The system's side of each is here.
#pragma once

#include <cstddef>
#include <cstdio>

// Creates path and every missing folder above it with the given mode. Returns 0, or -1 with
// errno telling why a part could not be made (a file in the way, no permission, ...).
int make_folders(const char *path, unsigned mode);

// make_folders for a folder of the player's own: a missing home folder ($HOME) is never
// made (-1 with ENOENT), only the folders below an existing one.
int make_player_folders(const char *path, unsigned mode);

// The file that path names once every link on its last part is followed (path itself when
// it is no link; a link's target need not exist yet), in buffer; nullptr when it does not fit
// or the links do not end.
const char *link_target(const char *path, char *buffer, size_t size);

// The characters that separate the folders of a path: '/', and on Windows '\' too.
#ifdef _WIN32
constexpr const char *kPathSeparators = "/\\";
#else
constexpr const char *kPathSeparators = "/";
#endif

// Whether c separates the folders of a path (one of kPathSeparators).
bool is_path_separator(char c);

// The path of the running program's own file (links resolved) in buffer, or nullptr.
const char *own_program_file(char *buffer, size_t size);

// The absolute form of path (links resolved where the system has them) in buffer, or nullptr
// when it cannot be had or does not fit.
const char *absolute_path(const char *path, char *buffer, size_t size);

// Whether the folder dir ("" for the working folder) can take a new file.
bool folder_takes_new_files(const char *dir);

// Whether the player's files (the high-score table, the settings written back) live in the
// player's own folder even where the game's folder can be written. On Windows they do: a
// game unzipped anywhere is replaced by the next version's folder, and they must survive.
#ifdef _WIN32
constexpr bool kPlayerFilesInPlayerFolder = true;
#else
constexpr bool kPlayerFilesInPlayerFolder = false;
#endif

// The player's own folder for the game's data, with its trailing separator, in buffer:
// $XDG_DATA_HOME/zixa/ (an absolute XDG_DATA_HOME), else ~/.local/share/zixa/ (an absolute
// HOME); on Windows
// %APPDATA%\zixa\. "" when none can be named or it does not fit.
const char *player_data_folder(char *buffer, size_t size);
// The same for the player's settings: $XDG_CONFIG_HOME/zixa/, else ~/.config/zixa/; on
// Windows %APPDATA%\zixa\ as well.
const char *player_config_folder(char *buffer, size_t size);

// Standard output switched to binary mode (Windows adds no CR before each newline then).
std::FILE *binary_stdout();
