// Where the game's files are found: the build's places first, then the installed folder.
#include "data_files.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "files.h"
#include "folders.h"

#ifndef ZIXA_DATA_FROM_BIN
#define ZIXA_DATA_FROM_BIN "../share/zixa"
#endif

char installed_data_dir[kPathBufferSize];

namespace {

constexpr const char *kDataFolder = "data/";
constexpr const char *kSettingsFile = "zixa.cfg";
// What a build folder holds beside the program, and no player's copy of the game does.
constexpr const char *kBuildFolderMark = "CMakeCache.txt";
constexpr const char *kBuildRepair = "build the game again (make build, see README)";
#ifdef _WIN32
constexpr const char *kPlayerRepair = "unzip the whole zip again, into a new folder, and start zixa.exe there";
#else
constexpr const char *kPlayerRepair = "install the game again";
#endif
// A distribution's shipped settings, when its build keeps them outside the data folder.
#ifdef ZIXA_FIXED_SETTINGS_FILE
constexpr const char *kInstalledSettingsFile = ZIXA_FIXED_SETTINGS_FILE;
#else
constexpr const char *kInstalledSettingsFile = nullptr;
#endif

// The installed data folder seen from the program's folder: the build's own layout first,
// then make install's (bin/ and share/zixa/) and a Debian game's (games/ and share/games/zixa/).
const char *const kDataFromBin[] = {ZIXA_DATA_FROM_BIN "/", "../share/zixa/", "../share/games/zixa/"};

// Whether the files of the installed folder were announced on standard error.
bool installed_announced;

// A distribution's game, started from the folder its build installs it in, reads only its
// own installed files: never data/ in the working folder, nor settings or scores beside the
// program. The same program run from its build folder (its tests) keeps the build's places.
bool installed_files_alone;

bool join(char *buffer, const char *a, const char *b)
{
    int n = std::snprintf(buffer, kPathBufferSize, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) >= kPathBufferSize) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}

// The installed folder's copy of name in buffer when it exists, announced once; else nullptr
// with buffer untouched.
const char *installed_copy(char *buffer, const char *name)
{
    char installed[kPathBufferSize];
    if (!installed_data_dir[0] || !join(installed, installed_data_dir, name) || !exists(installed))
        return nullptr;
    if (!installed_announced)
        std::fprintf(stderr, "zixa: using the installed data folder %s\n", installed_data_dir);
    installed_announced = true;
    std::memcpy(buffer, installed, std::strlen(installed) + 1);
    return buffer;
}

// The first of two places that exists; the second is announced once when it is taken.
const char *first_existing(char *buffer, const char *first, const char *name)
{
    if (!exists(first) && installed_copy(buffer, name))
        return buffer;
    std::memcpy(buffer, first, std::strlen(first) + 1);
    return buffer;
}

}  // namespace

int find_installed_data_dir(const char *program_folder, char *out)
{
    out[0] = '\0';
    for (const char *from_bin : kDataFromBin) {
        char joined[kPathBufferSize];
        if (!join(joined, program_folder, from_bin))
            return -1;
        // Named without "bin/../" when the folder is there.
        char resolved[kPathBufferSize];
        if (absolute_path(joined, resolved, sizeof resolved) && std::strlen(resolved) + 2 <= kPathBufferSize) {
            std::snprintf(out, kPathBufferSize, "%s/", resolved);
            return 0;
        }
        if (!out[0])
            std::memcpy(out, joined, std::strlen(joined) + 1);
    }
    return 0;
}

#ifdef ZIXA_FIXED_DATA_DIR
namespace {

// Whether the program's own file lies in the folder the build installs it in (links resolved).
bool in_installed_program_folder(const char *self)
{
    char dir[kPathBufferSize], own_folder[kPathBufferSize], installed[kPathBufferSize];
    std::memcpy(dir, self, std::strlen(self) + 1);
    *file_name_part(dir) = '\0';
    return absolute_path(dir, own_folder, sizeof own_folder) &&
           absolute_path(ZIXA_INSTALLED_PROGRAM_DIR, installed, sizeof installed) &&
           std::strcmp(own_folder, installed) == 0;
}

}  // namespace
#endif

int find_program_folders(const char *argv0)
{
    char own[kPathBufferSize];
    const char *self = own_program_file(own, sizeof own);
    bool has_folder = false;
    for (const char *c = argv0; c && *c; c++)
        has_folder = has_folder || is_path_separator(*c);
    if (set_program_dir(has_folder || !self ? argv0 : self) != 0)
        return -1;

    installed_data_dir[0] = '\0';
    installed_files_alone = false;
#ifdef ZIXA_FIXED_DATA_DIR
    // A distribution's build fixes the folder of its installed program (one that cannot name
    // its own file takes itself for that); run from anywhere else, it is a build's program.
    installed_files_alone = !self || in_installed_program_folder(self);
    if (installed_files_alone)
        return join(installed_data_dir, ZIXA_FIXED_DATA_DIR, "/") ? 0 : -1;
#endif
    const char *from = self ? self : argv0;
    if (!from)
        return 0;
    char dir[kPathBufferSize];
    std::memcpy(dir, from, std::strlen(from) + 1);
    *file_name_part(dir) = '\0';
    return find_installed_data_dir(dir, installed_data_dir);
}

const char *working_data_path(char *buffer, const char *name)
{
    join(buffer, kDataFolder, name);
    return buffer;
}

bool installed_files_only() { return installed_files_alone; }

const char *data_file_path(char *buffer, const char *name)
{
    if (installed_files_alone) {
        if (!installed_copy(buffer, name))
            join(buffer, installed_data_dir, name);
        return buffer;
    }
    char first[kPathBufferSize];
    return first_existing(buffer, working_data_path(first, name), name);
}

const char *settings_file_path(char *buffer)
{
    if (installed_files_alone) {
        const bool fits = kInstalledSettingsFile ? join(buffer, kInstalledSettingsFile, "")
                                                 : join(buffer, installed_data_dir, kSettingsFile);
        return fits ? buffer : nullptr;
    }
    char first[kPathBufferSize];
    if (!join_program_path(first, kSettingsFile))
        return nullptr;
    return first_existing(buffer, first, kSettingsFile);
}

const char *player_settings_path(char *buffer)
{
    char beside[kPathBufferSize];
    if (!kPlayerFilesInPlayerFolder && !installed_files_alone && join_program_path(beside, kSettingsFile) &&
        exists(beside) && folder_takes_new_files(program_dir)) {
        std::memcpy(buffer, beside, std::strlen(beside) + 1);
        return buffer;
    }
    char folder[kPathBufferSize];
    player_config_folder(folder, sizeof folder);
    if (!folder[0] || !join(buffer, folder, kSettingsFile))
        buffer[0] = '\0';
    return buffer;
}

char program_dir[kPathBufferSize];

int set_program_dir(const char *argv0)
{
    program_dir[0] = '\0';
    if (!argv0)
        return 0;
    size_t len = std::strlen(argv0);
    if (len >= kPathBufferSize)
        return -1;
    std::memcpy(program_dir, argv0, len + 1);
    // Cut where the file name begins: what is left keeps its trailing separator.
    *file_name_part(program_dir) = '\0';
    return 0;
}

char *file_name_part(char *path)
{
    char *name = path;
    for (char *c = path; *c; c++)
        if (is_path_separator(*c))
            name = c + 1;
    return name;
}

char *join_program_path(char *buffer, const char *name)
{
    size_t dir = std::strlen(program_dir);
    size_t rel = std::strlen(name);
    if (dir + rel + 1 > kPathBufferSize) {
        buffer[0] = '\0';
        return nullptr;
    }
    std::memcpy(buffer, program_dir, dir);
    std::memcpy(buffer + dir, name, rel + 1);
    return buffer;
}

// A plain stat, not Allegro's exists(): the repair advice is also asked for by checks that
// run before (or without) the library being installed, as the manifest check in the fuzzer.
bool runs_from_build_folder()
{
    char mark[kPathBufferSize];
    return join_program_path(mark, kBuildFolderMark) && !nothing_at(mark);
}

const char *data_repair_advice() { return runs_from_build_folder() ? kBuildRepair : kPlayerRepair; }
