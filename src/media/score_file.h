// Where the high-score table is kept: data/zixa.hi beside the executable when that folder
// can be written (a game run from its build or its own folder), else the player's own
// $XDG_DATA_HOME/zixa/zixa.hi (~/.local/share/zixa/zixa.hi when unset), as for an
// installed game (a distribution's game keeps it there only). The table is read from that
// home first and saved there first; the other place is the fall-back of both.
#pragma once

#include "data_files.h"
#include "highscores.h"

struct ScorePlaces {
    char first[kPathBufferSize];    // read and saved first
    char second[kPathBufferSize];   // "" when there is none
};

// The player's score file from XDG_DATA_HOME (used only when it is an absolute path) or
// HOME, in buffer (kPathBufferSize characters); "" when neither gives one.
const char *player_score_path(char *buffer);

// Orders the two places (program_dir must be set). Returns 0, or -1 when the path beside
// the executable does not fit.
int choose_score_places(ScorePlaces *places);

// Reads the table from the first place that has the file; returns its path, or nullptr
// when neither has one (the table is left as it was).
const char *load_scores_from_places(HighScoreTable *table, const ScorePlaces *places);

// This game's entries that are not saved yet, in the order they were entered.
constexpr int kMaxNewScores = 32;
struct NewScores {
    HighScoreEntry entries[kMaxNewScores];
    int count;
};
// Notes an entry to save (when full, the oldest gives way).
void add_new_score(NewScores *fresh, const HighScoreEntry &entry);
// Enters each new entry into table in order, as one game enters its own: only one that
// qualifies, in the place of the lowest row, the table sorted again (equal scores keep
// their order).
void merge_new_scores(HighScoreTable *table, const NewScores *fresh);

// The table in its default state, as a first start has it.
void fill_starting_scores(HighScoreTable *table);

// Saves to the first place, else the second (making the player's folder), each under an
// exclusive lock on PATH.lock beside the table: the table on disk there is read again (else
// the other place's, else the default table), the new entries are merged into it, and that
// is written, read back and renamed into place. Another game's entries saved meanwhile are
// kept. On success shown becomes the saved table, fresh is emptied and 1 is returned; else
// 0 after a message on standard error naming each file and why it could not be written.
int save_scores_to_places(HighScoreTable *shown, NewScores *fresh, const ScorePlaces *places);
