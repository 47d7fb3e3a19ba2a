// Where the high-score table is kept, and the fall-through from one place to the next.
#include "score_file.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "data_files.h"
#include "file_lock.h"
#include "folders.h"

namespace {

constexpr const char *kBesideFile = "data/zixa.hi";
constexpr const char *kPlayerFile = "zixa.hi";
// The lock file beside the table that saving games take turns on.
constexpr const char *kLockSuffix = ".lock";
// Folders made for the player's data are the player's alone.
constexpr unsigned kPlayerFolderMode = 0700;

// Whether the folder that holds path can take a new file (the writer renames into it).
bool folder_writable(const char *path)
{
    char dir[kPathBufferSize];
    std::snprintf(dir, sizeof dir, "%s", path);
    *file_name_part(dir) = '\0';
    return folder_takes_new_files(dir);
}

// One save attempt at path under its lock: the table on disk there (else at other, else the
// default one) with the new entries merged, through the table's writer. The reason is
// filled when it fails.
bool save_at(HighScoreTable *merged, const NewScores *fresh, const char *path, const char *other, char *reason,
             size_t size)
{
    char lock_path[kPathBufferSize + 8];
    std::snprintf(lock_path, sizeof lock_path, "%s%s", path, kLockSuffix);
    const intptr_t lock = lock_file(lock_path);
    if (lock < 0) {
        std::snprintf(reason, size, "cannot lock %s: %s", lock_path, std::strerror(errno));
        return false;
    }
    fill_starting_scores(merged);
    if (!load_high_scores(merged, path) && other[0])
        load_high_scores(merged, other);
    merge_new_scores(merged, fresh);
    HighScoreSave saved = save_high_scores(merged, path);
    unlock_file(lock);
    if (saved.ok)
        return true;
    std::snprintf(reason, size, "%s", saved.reason);
    return false;
}

// The player's file needs its folder first.
bool make_player_folder(const char *path, char *reason, size_t size)
{
    char dir[kPathBufferSize];
    std::snprintf(dir, sizeof dir, "%s", path);
    *file_name_part(dir) = '\0';
    if (make_folders(dir, kPlayerFolderMode) == 0)
        return true;
    std::snprintf(reason, size, "cannot make the folder %s: %s", dir, std::strerror(errno));
    return false;
}

}  // namespace

const char *player_score_path(char *buffer)
{
    char folder[kPathBufferSize];
    player_data_folder(folder, sizeof folder);
    const int n = folder[0] ? std::snprintf(buffer, kPathBufferSize, "%s%s", folder, kPlayerFile) : -1;
    if (n < 0 || static_cast<size_t>(n) >= kPathBufferSize)
        buffer[0] = '\0';
    return buffer;
}

int choose_score_places(ScorePlaces *places)
{
    char beside[kPathBufferSize], player[kPathBufferSize];
    if (!join_program_path(beside, kBesideFile))
        return -1;
    player_score_path(player);
    // Where the player's table always goes first, one beside the game is taken over by the
    // first save (the save merges the table found at the other place).
    const bool beside_first = !player[0] || (!kPlayerFilesInPlayerFolder && folder_writable(beside));
    std::snprintf(places->first, sizeof places->first, "%s", beside_first ? beside : player);
    std::snprintf(places->second, sizeof places->second, "%s", beside_first ? player : beside);
    return 0;
}

const char *load_scores_from_places(HighScoreTable *table, const ScorePlaces *places)
{
    for (const char *path : {places->first, places->second})
        if (path[0] && load_high_scores(table, path))
            return path;
    return nullptr;
}

void add_new_score(NewScores *fresh, const HighScoreEntry &entry)
{
    if (fresh->count == kMaxNewScores) {
        std::memmove(fresh->entries, fresh->entries + 1, sizeof fresh->entries - sizeof fresh->entries[0]);
        fresh->count--;
    }
    fresh->entries[fresh->count++] = entry;
}

void merge_new_scores(HighScoreTable *table, const NewScores *fresh)
{
    for (int i = 0; i < fresh->count; i++) {
        if (score_qualifies(table, fresh->entries[i]) != 1)
            continue;
        replace_lowest_score(table, fresh->entries[i]);
        sort_high_scores(table);
    }
}

void fill_starting_scores(HighScoreTable *table) { fill_default_scores(table, "ZIXA", 0, 0); }

int save_scores_to_places(HighScoreTable *shown, NewScores *fresh, const ScorePlaces *places)
{
    char player[kPathBufferSize];
    player_score_path(player);
    char reasons[2][kPathBufferSize + 256] = {};
    const char *paths[2] = {places->first, places->second};
    for (int i = 0; i < 2; i++) {
        if (!paths[i][0])
            continue;
        if (!std::strcmp(paths[i], player) && !make_player_folder(paths[i], reasons[i], sizeof reasons[i]))
            continue;
        HighScoreTable merged;
        if (!save_at(&merged, fresh, paths[i], paths[1 - i], reasons[i], sizeof reasons[i]))
            continue;
        *shown = merged;
        fresh->count = 0;
        if (i > 0)
            std::fprintf(stderr, "zixa: the high-score table is kept in %s (%s: %s)\n", paths[i], paths[0],
                         reasons[0]);
        return 1;
    }
    std::fprintf(stderr, "zixa: the high-score table could not be saved: %s: %s", paths[0], reasons[0]);
    if (paths[1][0])
        std::fprintf(stderr, "; %s: %s", paths[1], reasons[1]);
    std::fprintf(stderr, "\n");
    return 0;
}
