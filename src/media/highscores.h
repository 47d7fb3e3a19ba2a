// The top-ten table, its file, name entry and the high-score screen.
#pragma once

#include <cstdint>

struct HighScoreEntry {
    char name[64];   // zero-terminated; bytes after the terminator carry no meaning
    int32_t score;   // compared as unsigned; little-endian in the file
};
static_assert(sizeof(HighScoreEntry) == 68);

struct HighScoreTable {
    HighScoreEntry rows[10];
};
static_assert(sizeof(HighScoreTable) == 680);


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
