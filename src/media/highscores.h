// The top-ten table, its file, name entry and the high-score screen.
#pragma once

#include <cstdint>

struct HighScoreEntry {
    char name[64];  // zero-terminated; bytes after the terminator carry no meaning
    int32_t score;  // compared as unsigned; little-endian in the file
};
static_assert(sizeof(HighScoreEntry) == 68);

struct HighScoreTable {
    HighScoreEntry rows[10];
};
static_assert(sizeof(HighScoreTable) == 680);

// The mode bits of a new table file.
constexpr unsigned kTableFileMode = 0644;

// What reading a table file found.
enum class TableFile {
    Read,        // the table was read
    Missing,     // no file of that name: a first start
    Unreadable,  // a file stands there that cannot be read (no permission, an error, not a
                 // regular file, too large): it is never replaced
    Damaged,     // a file that is not a packed table
};
struct TableRead {
    TableFile found;
    int error;  // errno (or files.h's kError...) for Unreadable
};
// Reads the table at path into table, silently. A short file replaces only the start; the
// table is left as it was when nothing is read.
TableRead read_high_scores(HighScoreTable *table, const char *path);
// Why a table file was not read, in words ("" for Read and Missing).
const char *table_read_text(TableRead r);

// read_high_scores, saying on standard error why a file that stands there is not read.
// Returns 1 when the table was read.
int load_high_scores(HighScoreTable *table, const char *path);

// What a save did: ok = 1 when the table is on disk, else reason says what failed (it names
// the file concerned). A failed save leaves the old file as it was and no new file behind.
struct HighScoreSave {
    int ok;
    char reason[1200];
};
// Writes PATH.new, reads it back and compares it with the table, renames it over PATH only
// when it matches, then flushes the folder, so the rename itself reaches the disk.
HighScoreSave save_high_scores(const HighScoreTable *table, const char *path);
// The save's read-back: 1 when the packed file at path holds exactly the table's bytes,
// no more and no fewer. got is how many of them it held before the first difference.
int high_score_file_holds(const char *path, const HighScoreTable *table, long *got);
void fill_default_scores(HighScoreTable *table, const char *name, int32_t top, int32_t bottom);
int score_qualifies(const HighScoreTable *table, HighScoreEntry entry);
void replace_lowest_score(HighScoreTable *table, HighScoreEntry entry);
void sort_high_scores(HighScoreTable *table);
