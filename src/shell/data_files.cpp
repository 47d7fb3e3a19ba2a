// Where the game's files are found: the build's places first, then the installed folder.
#include "data_files.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "folders.h"
#include "program.h"

#ifndef ZIXA_DATA_FROM_BIN
// Relative to the folder of the program's own file; a build may define another. It has no trailing
// separator, as find_program_folders adds one.
#define ZIXA_DATA_FROM_BIN "../share/zixa"
#endif

// Set by find_program_folders, which must run before the lookups below can fall back on it. While
// it is empty they give only the first place.
char installed_data_dir[kPathBufferSize];

namespace {

constexpr const char *kDataFolder = "data/";
constexpr const char *kSettingsFile = "zixa.cfg";

// Whether the files of the installed folder were announced on standard error.
bool installed_announced;

// snprintf returns the length the whole path needs, so a cut path is noticed and replaced by an
// empty string, never used shortened.
bool join(char *buffer, const char *a, const char *b)
{
    int n = std::snprintf(buffer, kPathBufferSize, "%s%s", a, b);
    if (n < 0 || static_cast<size_t>(n) >= kPathBufferSize) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}

// The first of two places that exists; the second is announced once when it is taken.
const char *first_existing(char *buffer, const char *first, const char *name)
{
    char installed[kPathBufferSize];
    // The empty-folder test matters: joined to "", the bare name would be looked up in the working
    // directory.
    if (!exists(first) && installed_data_dir[0] && join(installed, installed_data_dir, name) &&
        exists(installed)) {
        if (!installed_announced)
            std::fprintf(stderr, "zixa: using the installed data folder %s\n", installed_data_dir);
        installed_announced = true;
        std::memcpy(buffer, installed, std::strlen(installed) + 1);
        return buffer;
    }
    std::memcpy(buffer, first, std::strlen(first) + 1);
    return buffer;
}

}  // namespace

int find_program_folders(const char *argv0)
{
    char own[kPathBufferSize];
    const char *self = own_program_file(own, sizeof own);
    bool has_folder = false;
    // "bin/zixa" holds a folder and is used as typed; plain "zixa" was found through PATH and says
    // nothing of where, so the program's own file is used.
    for (const char *c = argv0; c && *c; c++)
        has_folder = has_folder || is_path_separator(*c);
    if (set_program_dir(has_folder || !self ? argv0 : self) != 0)
        return -1;

    installed_data_dir[0] = '\0';
    // Unlike program_dir, this prefers the program's own file even when argv0 holds a folder.
    const char *from = self ? self : argv0;
    if (!from)
        return 0;
    char dir[kPathBufferSize];
    std::memcpy(dir, from, std::strlen(from) + 1);
    *file_name_part(dir) = '\0';
    // For /opt/game/bin/zixa, dir is /opt/game/bin/ and joined becomes
    // /opt/game/bin/../share/zixa/.
    char joined[kPathBufferSize];
    if (!join(joined, dir, ZIXA_DATA_FROM_BIN "/"))
        return -1;
    // Named without "bin/../" when the folder is there.
    char resolved[kPathBufferSize];
    // The 2 leaves room for the separator added below and the terminator. Otherwise the joined
    // form is kept, which names the same folder.
    if (absolute_path(joined, resolved, sizeof resolved) && std::strlen(resolved) + 2 <= kPathBufferSize)
        std::snprintf(installed_data_dir, kPathBufferSize, "%s/", resolved);
    else
        std::memcpy(installed_data_dir, joined, std::strlen(joined) + 1);
    return 0;
}

const char *working_data_path(char *buffer, const char *name)
{
    join(buffer, kDataFolder, name);
    return buffer;
}

const char *data_file_path(char *buffer, const char *name)
{
    char first[kPathBufferSize];
    // The first place is built in a buffer of its own because first_existing copies it into the
    // caller's.
    return first_existing(buffer, working_data_path(first, name), name);
}

const char *settings_file_path(char *buffer)
{
    char first[kPathBufferSize];
    if (!join_program_path(first, kSettingsFile))
        return nullptr;
    return first_existing(buffer, first, kSettingsFile);
}
