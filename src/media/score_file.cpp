// Where the high-score table is kept, and the fall-through from one place to the next.
#include "score_file.h"

#include <allegro.h>

#include <sys/stat.h>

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
// A damaged table is kept under this name beside the new one.
constexpr const char *kDamagedSuffix = ".bad";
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

// path with suffix after it in out; false when it does not fit.
bool with_suffix(char *out, size_t size, const char *path, const char *suffix)
{
    const int n = std::snprintf(out, size, "%s%s", path, suffix);
    return n >= 0 && static_cast<size_t>(n) < size;
}

// The lock file takes the table's own mode, so that every player who may write the table
// may take its lock too; a new one the mode of a new table.
unsigned lock_mode_of(const char *table)
{
    struct stat st;
    if (stat(table, &st) == 0 && S_ISREG(st.st_mode))
        return static_cast<unsigned>(st.st_mode) & 0777;
    return kTableFileMode;
}

// Reads the table at each path in order ("" for none) and merges them into one: the first
// table read, with the rows of the others that it lacks. reads says what each path held;
// false (and the starting table) when none was read.
bool read_places(HighScoreTable *merged, const char *const paths[2], TableRead reads[2])
{
    fill_starting_scores(merged);
    bool any = false;
    for (int i = 0; i < 2; i++) {
        reads[i] = TableRead{TableFile::Missing, 0};
        if (!paths[i][0])
            continue;
        HighScoreTable table;
        fill_starting_scores(&table);
        reads[i] = read_high_scores(&table, paths[i]);
        if (reads[i].found != TableFile::Read)
            continue;
        if (any)
            merge_tables(merged, &table);
        else
            *merged = table;
        any = true;
    }
    return any;
}

// One save attempt at path under its lock: the tables on disk there and at other merged
// (else the default one) with the new entries, through the table's writer. A table there
// that cannot be read is left as it is (the save fails); a damaged one is kept as PATH.bad.
// The reason is filled when it fails.
bool save_at(HighScoreTable *merged, const NewScores *fresh, const char *path, const char *other, bool *unlocked_said,
             char *reason, size_t size)
{
    char lock_path[kPathBufferSize + 8], bad_path[kPathBufferSize + 8];
    if (!with_suffix(lock_path, sizeof lock_path, path, kLockSuffix) ||
        !with_suffix(bad_path, sizeof bad_path, path, kDamagedSuffix)) {
        std::snprintf(reason, size, "the path is too long");
        return false;
    }
    const intptr_t lock = lock_file(lock_path, lock_mode_of(path));
    if (lock < 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            std::snprintf(reason, size, "another game has held the lock %s for %d seconds", lock_path,
                          kLockWaitMilliseconds / 1000);
            return false;
        }
        if (!lock_is_unsupported(why)) {
            std::snprintf(reason, size, "cannot lock %s: %s", lock_path, std::strerror(why));
            return false;
        }
        if (!*unlocked_said)
            std::fprintf(stderr,
                         "zixa: %s cannot be locked (%s): the high-score table is saved without waiting "
                         "for other games\n",
                         lock_path, std::strerror(why));
        *unlocked_said = true;
    }
    const char *paths[2] = {path, other};
    TableRead reads[2];
    read_places(merged, paths, reads);
    bool ok = false;
    if (reads[0].found == TableFile::Unreadable) {
        std::snprintf(reason, size, "the table there cannot be read (%s) and is left as it is",
                      table_read_text(reads[0]));
    } else {
        merge_new_scores(merged, fresh);
        const bool damaged = reads[0].found == TableFile::Damaged;
        if (damaged && std::rename(path, bad_path) != 0) {
            std::snprintf(reason, size, "the damaged table cannot be kept as %s: %s", bad_path, std::strerror(errno));
        } else {
            const HighScoreSave saved = save_high_scores(merged, path);
            ok = saved.ok;
            if (!ok) {
                std::snprintf(reason, size, "%s", saved.reason);
                // The damaged file goes back where it was: nothing took its place.
                if (damaged)
                    std::rename(bad_path, path);
            } else if (damaged) {
                std::fprintf(stderr, "zixa: the damaged high-score table %s is kept as %s\n", path, bad_path);
            }
        }
    }
    if (lock >= 0)
        unlock_file(lock);
    return ok;
}

// The player's file needs its folder first (never the player's home folder itself).
bool make_player_folder(const char *path, char *reason, size_t size)
{
    char dir[kPathBufferSize];
    std::snprintf(dir, sizeof dir, "%s", path);
    *file_name_part(dir) = '\0';
    if (make_player_folders(dir, kPlayerFolderMode) == 0)
        return true;
    std::snprintf(reason, size, "cannot make the folder %s: %s", dir, std::strerror(errno));
    return false;
}

// The file a place names: a link's final target, so that the table is written beside it
// (and locked there), the link kept.
void take_place(char *place, const char *path)
{
    char target[kPathBufferSize];
    std::snprintf(place, kPathBufferSize, "%s", link_target(path, target, sizeof target) ? target : path);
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
    places->unlocked_said = false;
    // A distribution's game keeps the table in the player's folder only.
    if (installed_files_only()) {
        take_place(places->first, player);
        places->second[0] = '\0';
        return 0;
    }
    char beside_file[kPathBufferSize];
    take_place(beside_file, beside);
    // Where the player's table always goes first, one beside the game is taken over by the
    // first save (the save merges the table found at the other place).
    const bool beside_first = !player[0] || (!kPlayerFilesInPlayerFolder && folder_writable(beside_file));
    take_place(places->first, beside_first ? beside : player);
    if (beside_first && !player[0])
        places->second[0] = '\0';
    else
        take_place(places->second, beside_first ? player : beside);
    return 0;
}

const char *load_scores_from_places(HighScoreTable *table, const ScorePlaces *places)
{
    const char *paths[2] = {places->first, places->second};
    TableRead reads[2];
    HighScoreTable merged;
    const bool any = read_places(&merged, paths, reads);
    // No file is the usual first start; anything else standing there is worth a word.
    for (int i = 0; i < 2; i++)
        if (reads[i].found == TableFile::Unreadable || reads[i].found == TableFile::Damaged)
            std::fprintf(stderr, "zixa: the high-score table %s is not read: %s\n", paths[i],
                         table_read_text(reads[i]));
    if (!any)
        return nullptr;
    *table = merged;
    for (int i = 0; i < 2; i++)
        if (reads[i].found == TableFile::Read)
            return paths[i];
    return nullptr;
}

void merge_tables(HighScoreTable *table, const HighScoreTable *other)
{
    // The rows of other that table lacks: an entry held n times there and m < n times here
    // is entered n - m times, in other's order.
    auto same = [](const HighScoreEntry &a, const HighScoreEntry &b) {
        return a.score == b.score && std::strncmp(a.name, b.name, sizeof a.name) == 0;
    };
    NewScores lacking{};
    for (int i = 0; i < 10; i++) {
        const HighScoreEntry &e = other->rows[i];
        int there = 0, here = 0;
        for (int j = 0; j <= i; j++)
            there += same(other->rows[j], e);
        for (const HighScoreEntry &row : table->rows)
            here += same(row, e);
        if (there > here)
            add_new_score(&lacking, e);
    }
    merge_new_scores(table, &lacking);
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

int save_scores_to_places(HighScoreTable *shown, NewScores *fresh, ScorePlaces *places)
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
        if (!save_at(&merged, fresh, paths[i], paths[1 - i], &places->unlocked_said, reasons[i], sizeof reasons[i]))
            continue;
        *shown = merged;
        fresh->count = 0;
        if (i > 0)
            std::fprintf(stderr, "zixa: the high-score table is kept in %s (%s: %s)\n", paths[i], paths[0], reasons[0]);
        return 1;
    }
    if (!paths[0][0])
        std::fprintf(stderr, "zixa: the high-score table could not be saved: neither XDG_DATA_HOME nor HOME names "
                             "the player's folder");
    else
        std::fprintf(stderr, "zixa: the high-score table could not be saved: %s: %s", paths[0], reasons[0]);
    if (paths[1][0])
        std::fprintf(stderr, "; %s: %s", paths[1], reasons[1]);
    std::fprintf(stderr, "\n");
    return 0;
}
